#pragma once

#include "catalogue/TilePicture.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Adverts;
class Catalogue;
struct Ground;

// One entry of the home banner area: a movie's banner picture that opens its
// details, or an advert's picture that opens the advert's address. An
// advert's picture and click addresses are used only when they are http or
// https.
//
// The picture is kept in the storage directory once fetched, so that an
// offline start shows the banners it showed before. A banner whose picture
// cannot be had (offline and never kept, a failed fetch, a file that is no
// picture) hides, so that the area shows the others, or its own neutral
// face when none has a picture.
class Banner : public QQuickItem
{
    Q_OBJECT
    QML_NAMED_ELEMENT(HomeBanner)
public:
    explicit Banner(QQuickItem *parent = nullptr) : QQuickItem(parent) {}

    QString id;
    QString type;
    QString artwork;
    bool is_advert = false;
    QString advert_banner_url;
    QString click_url;
    static inline const QString size = QStringLiteral("&w=660&h=300");

    // Loads the picture and connects the tap: a movie's details come from the
    // catalogue, an advert's address is opened by the adverts.
    void show(const Ground &ground, Catalogue &catalogue, Adverts &adverts);
    // The address the picture comes from; empty when there is none to load.
    QString pictureUrl(const Ground &ground) const;
    // The file the picture is kept in; empty when it cannot be kept.
    QString cacheFile(const Ground &ground) const;
    // What a tap does.
    void open(Catalogue &catalogue, Adverts &adverts) const;
    // Whether a tap does anything (an advert without a web address does not).
    bool opensSomething() const;
    // The picture, once it has arrived.
    TilePicture *picture() const { return m_picture; }

signals:
    void pictureShown();
    // No picture will be shown; the banner has hidden.
    void pictureMissing();

private:
    void fetch();
    void describeTap();
    void showFile(const QString &path);
    void showFetched(const QImage &picture);
    void hideForWantOfPicture();
    TilePicture *newPicture();

    QPointer<TilePicture> m_picture;
    const Ground *m_ground = nullptr;
};
