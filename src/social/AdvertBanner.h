#pragma once

#include <QPointer>
#include <QQuickItem>

class Adverts;
class TilePicture;
struct Ground;

// One advert shown as a picture at the banner's top left, from the advert
// picture cache (a file named resolution + adsImage in the storage directory,
// of any age) or fetched from adsImageUrl and cached. A tap opens click_url.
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

signals:
    void pictureShown();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void put(const QImage &image);
    void tellScreenReaders();

    Adverts *m_adverts = nullptr;
    QPointer<TilePicture> m_picture;
};
