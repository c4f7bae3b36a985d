#pragma once

#include <QPointer>
#include <QQuickItem>

class Adverts;
class TilePicture;
struct Ground;

// One advert shown as a picture at the banner's top left, from the advert
// picture cache (a file named resolution + adsImage in the storage directory,
// of any age) or fetched from adsImageUrl and cached. A tap opens click_url.
// Once its picture shows, an advert that opens a page is a link to a screen
// reader, named for where it goes, and a stop of the keyboard's route that
// Space or Enter press; one that opens nothing is a picture and no stop.
class AdvertBanner : public QQuickItem
{
    Q_OBJECT
public:
    explicit AdvertBanner(QQuickItem *parent = nullptr);

    QString adsImage;
    QString adsImageUrl;
    QString click_url;
    QString resolution;

    // Loads the picture and connects the tap, which the adverts open.
    void show(const Ground &ground, Adverts &adverts);
    TilePicture *picture() const { return m_picture; }

    // The cache file of an advert picture; empty when the name may not be
    // stored (a path, a hidden name, not a picture's extension).
    static QString cacheFile(const QString &storageDir, const QString &resolution, const QString &fileName);
    // Whether a tap opens a page.
    bool opensPage() const;

signals:
    void pictureShown();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void put(const QImage &image);
    void tellScreenReaders();
    void open();

    Adverts *m_adverts = nullptr;
    QPointer<TilePicture> m_picture;
    bool m_pressable = false;
};
