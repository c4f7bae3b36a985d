#include "AdvertBanner.h"

#include "Adverts.h"
#include "api/AnswerLimits.h"
#include "core/AppConfig.h"
#include "core/Ground.h"
#include "catalogue/PhotoCacher.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/TilePicture.h"
#include "core/Accessibility.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlEngine>

AdvertBanner::AdvertBanner(QQuickItem *parent)
    : QQuickItem(parent)
{
    setAcceptedMouseButtons(Qt::LeftButton);
}

QString AdvertBanner::cacheFile(const QString &storageDir, const QString &resolution, const QString &fileName)
{
    const QString name = resolution + fileName;
    // The file name is tested by itself because the joined name would not be empty when only the
    // resolution is set.
    if (fileName.isEmpty() || !PhotoCacher::isCacheableName(name))
        return {};
    return QDir(storageDir).filePath(name);
}

void AdvertBanner::show(const Ground &ground, Adverts &adverts)
{
    m_adverts = &adverts;
    const QString file = cacheFile(ground.config.dataDir, resolution, adsImage);
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        QImageReader reader(file);
        reader.setAllocationLimit(256);
        const QImage cached = reader.read();
        if (!cached.isNull()) {
            put(cached);
            return;
        }
    }
    if (!AnswerLimits::isWebAddress(adsImageUrl))
        return;
    if (!file.isEmpty())
        QFile::remove(file);
    PictureFetch *fetch = PictureFetch::get(&ground.pictureNetwork, adsImageUrl, file);
    connect(fetch, &PictureFetch::finished, this, [this](const QImage &picture) {
        if (!picture.isNull())
            put(picture);
    });
}

void AdvertBanner::put(const QImage &image)
{
    if (m_picture)
        m_picture->deleteLater();
    auto *shown = new TilePicture(this);
    shown->setPosition({0, 0});
    // Shown at its own size, or fitted into the banner when it is larger.
    QSizeF size = image.size();
    if (width() > 0 && height() > 0 && (size.width() > width() || size.height() > height()))
        size.scale(this->size(), Qt::KeepAspectRatio);
    shown->setSize(size);
    shown->setImage(image);
    m_picture = shown;
    tellScreenReaders();
    emit pictureShown();
}

// A screen reader is told of the picture once it shows, as an advert. The
// banner is made here rather than by a layout, so it first takes its area's
// layout context, through which its Accessible properties are found.
void AdvertBanner::tellScreenReaders()
{
    if (!qmlContext(this) && parentItem())
        if (QQmlContext *context = qmlContext(parentItem()))
            QQmlEngine::setContextForObject(this, context);
    Accessibility::setRole(this, QAccessible::Graphic);
    Accessibility::setName(this, QStringLiteral("Advert"));
}

void AdvertBanner::mousePressEvent(QMouseEvent *event)
{
    // Qt delivers the release only to an item that accepted the press.
    event->accept();
}

void AdvertBanner::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (m_adverts && !click_url.isEmpty())
        m_adverts->openAdsClickUrl(click_url);
}
