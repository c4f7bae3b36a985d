/*
 * Passes the player's calls on to a stream of the media module and turns that stream's callbacks
 * into Qt signals. The engine is asked for once, in the constructor; without one, m_stream stays
 * null for this object's whole life, the controls do nothing and the getters answer 0 or an empty
 * list.
 */
#include "PlaybackStream.h"

#include "MediaModule.h"

#include <QTimer>

PlaybackStream::PlaybackStream(QObject *parent)
    : QObject(parent)
{
    if (MediaEngine *engine = MediaModule::engine())
        m_stream.reset(engine->makeStream(*this));
}

PlaybackStream::~PlaybackStream() = default;

void PlaybackStream::setSource(const QUrl &source)
{
    m_source = source;
    if (m_stream) {
        m_stream->setSource(source);
        return;
    }
    // Told after the caller has finished its own set-up, as a real stream's
    // failure would be.
    if (!m_failed) {
        // Set before the timer fires, so several setSource() calls bring one NotFound and not one
        // each.
        m_failed = true;
        // With this as context, the report is dropped if the object is destroyed first.
        QTimer::singleShot(0, this, [this] { emit report(StreamReport::NotFound); });
    }
}

void PlaybackStream::play()
{
    if (m_stream)
        m_stream->play();
}

void PlaybackStream::pause()
{
    if (m_stream)
        m_stream->pause();
}

void PlaybackStream::seek(qint64 positionMs)
{
    if (m_stream)
        m_stream->seek(positionMs);
}

void PlaybackStream::openSound()
{
    if (m_stream)
        m_stream->openSound();
}

void PlaybackStream::showPicture()
{
    if (m_stream)
        m_stream->showPicture();
}

void PlaybackStream::showPictureIn(PictureTarget &target)
{
    if (m_stream)
        m_stream->showPictureIn(target);
}

void PlaybackStream::hidePicture()
{
    if (m_stream)
        m_stream->hidePicture();
}

qint64 PlaybackStream::position() const
{
    return m_stream ? m_stream->position() : 0;
}

double PlaybackStream::frameRate() const
{
    return m_stream ? m_stream->frameRate() : 0;
}

QStringList PlaybackStream::metaDataLines() const
{
    return m_stream ? m_stream->metaDataLines() : QStringList();
}

void PlaybackStream::shutDown()
{
    if (m_stream)
        m_stream->shutDown();
}
