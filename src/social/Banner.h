#pragma once

#include "catalogue/TilePicture.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class AppRoot;

// One entry of the home banner area: a movie's banner picture that opens its
// details, or an advert's picture that opens the advert's address. An
// advert's picture and click addresses are used only when they are http or
// https.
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

    // Loads the picture and connects the tap.
    void show(AppRoot &root);
    // The address the picture comes from; empty when there is none to load.
    QString pictureUrl(const AppRoot &root) const;
    // What a tap does.
    void open(AppRoot &root) const;
    // The picture, once it has arrived.
    TilePicture *picture() const { return m_picture; }

signals:
    void pictureShown();

private:
    QPointer<TilePicture> m_picture;
};
