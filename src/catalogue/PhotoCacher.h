#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

struct Ground;
class QNetworkAccessManager;
class QQuickItem;
#include "TilePicture.h"

// Puts a tile's picture into the tile, from the picture cache when it is
// there, otherwise fetched once from the image script and written to the
// cache. The cache is one file per picture directly in the storage directory,
// named as the picture; it is never refreshed, expired or trimmed, so each
// picture is fetched at most once per installation, and the size of that
// first fetch is the one kept.
//
// The loader works on its tile: the picture becomes the tile's bottom-most
// element, fitted into the tile's "Mask" (the whole tile when it has none);
// the tile's "ring" goes once the picture is shown; a tile whose boolean
// property isDownloading is true gets a picture from the cache at 30 per cent
// opacity.
//
// A picture name that is not one plain file name (empty, ".", "..", a path)
// or lacks a picture's extension is never read from or written to the
// storage directory: its picture is
// fetched and shown from the fetched bytes. Bytes that are not a picture are
// never cached, so a bad answer is tried again by the next tile.
class PhotoCacher : public QObject
{
    Q_OBJECT
public:
    // The usual entry: a loader owned by tile, started at once. url is the
    // image base (it ends in the script's source parameter), image the file
    // name, w and h the size to ask for.
    static PhotoCacher *show(const Ground &ground, QQuickItem *tile, const QString &url, const QString &image,
                             const QString &w, const QString &h);

    PhotoCacher(QQuickItem *tile, QNetworkAccessManager *network, const QString &storageDir);

    QString image;
    QString url;
    QString w;
    QString h;

    QString size() const { return QStringLiteral("&w=") + w + QStringLiteral("&h=") + h; }
    // The cache file of image; empty when image may not be cached.
    QString file() const;
    static bool isPlainFileName(const QString &name);
    // A plain file name with a picture's extension: the storage directory
    // also holds the store, the settings, the database and the downloaded
    // media, and a picture must never take the place of any of them.
    static bool isCacheableName(const QString &name);

    // First show: looks the picture up and shows it, or fetches it.
    void start();
    // Writes bytes to the file name in the storage directory, replacing it
    // whole; false when name is not a plain file name or the write failed.
    bool SaveCache(const QString &name, const QByteArray &bytes) const;
    // Writes bytes to path, replacing it whole; false when the write failed.
    static bool writeFile(const QString &path, const QByteArray &bytes);

    // The picture, once it is shown (the download tiles change its opacity).
    TilePicture *picture() const { return m_picture; }
    bool fromCache() const { return m_fromCache; }

signals:
    // The picture is in the tile.
    void shown();
    // The fetch failed or did not bring a picture; the ring stays.
    void failed();

private:
    void SaveImage(const QImage &picture);
    void StatusIO();
    void put(const QImage &picture, bool dimmed);
    void putFile(const QString &path, bool dimmed);
    TilePicture *addPicture(bool dimmed);
    void pictureIn();
    void placeInTile(TilePicture *shown) const;

    QPointer<QQuickItem> m_tile;
    QNetworkAccessManager *m_network;
    QString m_storageDir;
    QPointer<TilePicture> m_picture;
    bool m_fromCache = false;
    bool m_started = false;
};
