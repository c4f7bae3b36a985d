#include "PhotoCacher.h"

#include "PictureFetch.h"
#include "TilePicture.h"
#include "core/AppConfig.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QQuickItem>
#include <QSaveFile>
#include <memory>

PhotoCacher *PhotoCacher::show(const Ground &ground, QQuickItem *tile, const QString &url, const QString &image,
                               const QString &w, const QString &h)
{
    auto *loader = new PhotoCacher(tile, &ground.pictureNetwork, ground.config.dataDir);
    loader->url = url;
    loader->image = image;
    loader->w = w;
    loader->h = h;
    loader->start();
    return loader;
}

PhotoCacher::PhotoCacher(QQuickItem *tile, QNetworkAccessManager *network, const QString &storageDir)
    : QObject(tile)
    , m_tile(tile)
    , m_network(network)
    , m_storageDir(storageDir)
{
}

bool PhotoCacher::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0) || c == QLatin1Char(':'))
            return false;
    }
    return QFileInfo(name).fileName() == name;
}

bool PhotoCacher::isCacheableName(const QString &name)
{
    static const QStringList pictures{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                      QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("bmp")};
    return isPlainFileName(name) && pictures.contains(QFileInfo(name).suffix().toLower());
}

QString PhotoCacher::file() const
{
    if (!isCacheableName(image) || m_storageDir.isEmpty())
        return {};
    return QDir(m_storageDir).filePath(image);
}

void PhotoCacher::start()
{
    if (m_started || !m_tile)
        return;
    m_started = true;
    const QString path = file();
    if (!path.isEmpty() && QFileInfo::exists(path)) {
        m_fromCache = true;
        putFile(path, m_tile->property("isDownloading").toBool());
        return;
    }
    if (image.isEmpty()) {
        // Nothing to ask for: the tile keeps its ring.
        emit failed();
        return;
    }
    PictureFetch *fetch = PictureFetch::get(m_network, PictureFetch::address(url, image, size()), path);
    connect(fetch, &PictureFetch::finished, this, &PhotoCacher::SaveImage);
}

// The fetch has already written the cache file (it does so even when no
// tile waits for it any more); what is left is to show the picture.
void PhotoCacher::SaveImage(const QImage &picture)
{
    if (picture.isNull()) {
        StatusIO();
        return;
    }
    // The fetch wrote the cache file: the tile reads it when it is seen, and
    // the decoded copy goes.
    const QString path = file();
    if (!path.isEmpty() && QFileInfo::exists(path))
        putFile(path, false);
    else
        put(picture, false);
}

void PhotoCacher::StatusIO()
{
    emit failed();
}

bool PhotoCacher::SaveCache(const QString &name, const QByteArray &bytes) const
{
    if (!isCacheableName(name) || m_storageDir.isEmpty())
        return false;
    return writeFile(QDir(m_storageDir).filePath(name), bytes);
}

bool PhotoCacher::writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        qCWarning(lcCatalogue) << "picture not cached:" << QFileInfo(path).fileName() << out.errorString();
        return false;
    }
    return true;
}

void PhotoCacher::put(const QImage &picture, bool dimmed)
{
    if (!m_tile)
        return;
    if (!picture.isNull()) {
        TilePicture *shown = addPicture(dimmed);
        shown->setImage(picture);
    }
    pictureIn();
}

// A cached picture is decoded only while its tile can be seen. One that is
// being decoded for the display keeps the ring until it is there; one that
// cannot be seen now has nothing to wait for.
void PhotoCacher::putFile(const QString &path, bool dimmed)
{
    if (!m_tile)
        return;
    TilePicture *shown = addPicture(dimmed);
    shown->setSource(path);
    if (!shown->isDecoding()) {
        pictureIn();
        return;
    }
    auto decoded = std::make_shared<QMetaObject::Connection>();
    *decoded = connect(shown, &TilePicture::decodedChanged, this, [this, decoded] {
        disconnect(*decoded);
        pictureIn();
    });
}

TilePicture *PhotoCacher::addPicture(bool dimmed)
{
    auto *shown = new TilePicture(m_tile);
    placeInTile(shown);
    shown->setOpacity(dimmed ? 0.3 : 1.0);
    m_picture = shown;
    return shown;
}

void PhotoCacher::pictureIn()
{
    if (QQuickItem *ring = Elements::find(m_tile, QStringLiteral("ring")))
        ring->setVisible(false);
    emit shown();
}

// The picture lies in the tile's Mask: above the tile's background, below
// its badges, progress and texts. A Mask inside one of the tile's elements (a
// download tile's artwork) and a tile without a Mask get it at the bottom of
// the tile, or it would be drawn over everything the tile shows.
void PhotoCacher::placeInTile(TilePicture *shown) const
{
    QQuickItem *mask = Elements::find(m_tile, QStringLiteral("Mask"));
    if (mask && mask->parentItem() == m_tile)
        shown->stackAfter(mask);
    else if (QQuickItem *bottom = m_tile->childItems().first(); bottom != shown)
        shown->stackBefore(bottom);
    if (mask) {
        shown->setPosition(mask->mapToItem(m_tile, QPointF(0, 0)));
        shown->setSize(mask->size());
    } else {
        shown->setSize(m_tile->size());
    }
}
