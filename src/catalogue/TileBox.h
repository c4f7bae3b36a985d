#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class Catalogue;
struct Ground;
#include "PhotoCacher.h"

// A movie or trailer tile: its picture, its title and a kind badge. A tap
// opens the item's details; a tile of type 2 (a video that plays directly)
// plays it instead. The creator sets the fields, then calls build() once.
// A screen reader hears it as a button named by its title; it is a stop of
// the keyboard's focus route.
class TileBox : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr int videoType = 2;

    explicit TileBox(QQuickItem *parent = nullptr);

    int id = 0;
    QString title;
    QString artwork;
    QString url;
    QString w;
    QString h;
    int type = 0;
    QString video;
    bool isOmbrel = false;

    // Set by its creator before build(): the tile opens its details and
    // plays its video through the catalogue.
    void setGround(const Ground *ground, Catalogue *catalogue)
    {
        m_ground = ground;
        m_catalogue = catalogue;
    }
    // First show: texts, badge and the picture loader.
    void build();
    PhotoCacher *thumb() const { return m_thumb; }

    // The tap, delivered by the list's scroller, by a screen reader's press
    // and by Space or Enter on the focused tile.
    Q_INVOKABLE virtual void DoAction();
    virtual void setShareParameters() {}

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent *event) override;
    // The picture height asked for; movie tiles always ask 240.
    virtual QString pictureHeight() const { return QStringLiteral("240"); }
    virtual void fillTexts();
    virtual void setKindBadge();
    // Plays video, or says that this platform has no version of it.
    void playOrAlert();
    // Sets the share fields with an empty description and shows the share
    // control.
    void share(const QString &caption, const QString &address, const QString &image);
    const Ground *ground() const { return m_ground; }
    Catalogue *catalogue() const { return m_catalogue; }

private:
    const Ground *m_ground = nullptr;
    Catalogue *m_catalogue = nullptr;
    QPointer<PhotoCacher> m_thumb;
};
