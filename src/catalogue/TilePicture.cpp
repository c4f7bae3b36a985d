#include "TilePicture.h"

#include "core/Logging.h"
#include "widgets/ScrollUI.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QQuickWindow>
#include <QRunnable>
#include <QSGImageNode>
#include <QSGTexture>
#include <QThreadPool>
#include <cmath>

namespace {

// The centred part of a picture that has the proportions of target.
QRectF croppedSource(const QSize &picture, const QSizeF &target)
{
    if (target.isEmpty() || picture.isEmpty())
        return QRectF(QPointF(0, 0), picture);
    const qreal scale = qMax(target.width() / picture.width(), target.height() / picture.height());
    const QSizeF shown(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2), shown);
}

// Decoders of the pictures; one thread keeps the machine's other cores for
// the rest of the app. The pool belongs to the application object, whose end
// waits for the pool's thread: left to itself, an idle thread ends when its
// expiry runs out, which may fall in the middle of the process's exit (and
// of the leak checker's look at every thread there).
QThreadPool &decoders()
{
    static QPointer<QThreadPool> pool;
    if (!pool) {
        pool = new QThreadPool(QCoreApplication::instance());
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(5000);
    }
    return *pool;
}

// The picture at path, decoded to cover drawn (pixels) without enlarging it,
// and its own size; a null picture when the file holds none.
struct Decoded
{
    QImage image;
    QSize pictureSize;
};

Decoded readPicture(const QString &path, const QSizeF &drawn)
{
    QImageReader reader(path);
    const QSize own = reader.size();
    if (own.isEmpty())
        return {};
    const qreal scale = drawn.isEmpty() ? 1.0 : std::max(drawn.width() / own.width(), drawn.height() / own.height());
    if (scale < 1.0)
        reader.setScaledSize(QSize(std::max(1, int(std::ceil(own.width() * scale))),
                                   std::max(1, int(std::ceil(own.height() * scale)))));
    return {reader.read(), own};
}

} // namespace

TilePicture::TilePicture(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

TilePicture::~TilePicture()
{
    // A decode still under way finds the generation moved on.
    ++m_generation;
}

void TilePicture::setImage(const QImage &image)
{
    m_source.clear();
    ++m_generation;
    m_decoding = false;
    m_image = image;
    m_pictureSize = image.size();
    m_imageChanged = true;
    update();
    emit decodedChanged();
}

void TilePicture::setSource(const QString &path)
{
    ++m_generation;
    m_decoding = false;
    m_image = QImage();
    m_imageChanged = true;
    m_source = path;
    m_pictureSize = QSize();
    update();
    followList();
    revisit();
}

QImage TilePicture::image() const
{
    if (m_source.isEmpty())
        return m_image;
    return readPicture(m_source, {}).image;
}

// The nearest scrolling list above the picture: its moves decide what is near
// its window.
void TilePicture::followList()
{
    ScrollUI *list = nullptr;
    for (QQuickItem *above = parentItem(); above && !list; above = above->parentItem())
        list = qobject_cast<ScrollUI *>(above);
    if (list == m_list)
        return;
    stopFollowingList();
    m_list = list;
    if (!list)
        return;
    m_content = list->container();
    if (m_content)
        m_listMoved = connect(m_content, &QQuickItem::yChanged, this, &TilePicture::onListMoved);
    m_listResized = connect(list, &ScrollUI::scrollHeightChanged, this, &TilePicture::revisit);
}

void TilePicture::stopFollowingList()
{
    disconnect(m_listMoved);
    disconnect(m_listResized);
    m_list = nullptr;
    m_content = nullptr;
}

qreal TilePicture::band() const
{
    return m_list->hasScrollHeight() ? m_list->scrollHeight() : m_list->height();
}

// Every frame of a scroll moves the list; a picture looks again only once the
// list has moved a quarter of its window since it last looked, which the band
// of one window either side leaves ample room for.
void TilePicture::onListMoved()
{
    if (m_list && m_content && !std::isnan(m_checkedAt) && std::abs(m_content->y() - m_checkedAt) < band() / 4)
        return;
    revisit();
}

bool TilePicture::isWanted() const
{
    if (!isVisible() || !window() || width() <= 0 || height() <= 0)
        return false;
    if (!m_list)
        return true;
    // Within one window's height above or below the list's window.
    const QRectF inList = mapRectToItem(m_list, boundingRect());
    const qreal window = band();
    return inList.bottom() >= -window && inList.top() <= 2 * window;
}

void TilePicture::revisit()
{
    if (m_source.isEmpty())
        return;
    m_checkedAt = m_content ? m_content->y() : qQNaN();
    if (!isWanted())
        release();
    else if (m_image.isNull() && !m_decoding)
        decode();
}

// The drawn size in pixels.
QSizeF TilePicture::drawnSize() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return mapRectToScene(boundingRect()).size() * ratio;
}

void TilePicture::decode()
{
    m_decoding = true;
    const int generation = m_generation;
    const QString path = m_source;
    const QSizeF drawn = drawnSize();
    QPointer<TilePicture> self(this);
    decoders().start(QRunnable::create([self, path, drawn, generation] {
        Decoded decoded = readPicture(path, drawn);
        // Handed back to the item's thread; a picture gone meanwhile is
        // simply dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, decoded = std::move(decoded), generation] {
                if (self)
                    self->onDecoded(decoded.image, decoded.pictureSize, generation);
            },
            Qt::QueuedConnection);
    }));
}

void TilePicture::onDecoded(const QImage &image, const QSize &pictureSize, int generation)
{
    if (generation != m_generation)
        return;
    m_decoding = false;
    if (image.isNull()) {
        // Not a picture: nothing to show, now or later.
        qCWarning(lcCatalogue) << "cached picture cannot be read:" << QFileInfo(m_source).fileName();
        m_source.clear();
        m_pictureSize = QSize();
        emit decodedChanged();
        return;
    }
    m_pictureSize = pictureSize;
    if (!isWanted()) {
        // Out of sight meanwhile: decoded again when it comes back.
        emit decodedChanged();
        return;
    }
    m_image = image;
    m_imageChanged = true;
    update();
    emit decodedChanged();
}

void TilePicture::release()
{
    if (m_decoding) {
        ++m_generation;
        m_decoding = false;
    }
    if (m_image.isNull())
        return;
    m_image = QImage();
    m_imageChanged = true;
    update();
    emit decodedChanged();
}

void TilePicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // Taken out of the scene, the picture may be under a list that is being
    // destroyed: it lets go of the list rather than look at it.
    if (change == ItemSceneChange && !value.window)
        stopFollowingList();
    else if (change == ItemParentHasChanged || change == ItemSceneChange)
        followList();
    if (change == ItemVisibleHasChanged || change == ItemParentHasChanged || change == ItemSceneChange)
        revisit();
}

void TilePicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        revisit();
}

QSGNode *TilePicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(old);
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        node->setOwnsTexture(true);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    node->setFiltering(QSGTexture::Linear);
    node->setRect(boundingRect());
    node->setSourceRect(croppedSource(m_image.size(), size()));
    return node;
}
