#include "StreamReporter.h"

StreamReporter::StreamReporter(MediaStream &stream, QObject *parent)
    : QObject(parent)
    , m_stream(stream)
{
    connect(&m_stream, &MediaStream::mediaStatusChanged, this, &StreamReporter::onStatus);
    connect(&m_stream, &MediaStream::playbackStateChanged, this, &StreamReporter::onState);
    connect(&m_stream, &MediaStream::positionChanged, this, &StreamReporter::onPosition);
    connect(&m_stream, &MediaStream::errorOccurred, this, [this](QMediaPlayer::Error error) {
        if (error != QMediaPlayer::NoError)
            fail();
    });
}

void StreamReporter::seek(qint64 positionMs)
{
    m_stream.setPosition(positionMs);
    m_afterSeek = true;
    m_seekTarget = positionMs;
    emit report(StreamReport::Seek);
}

void StreamReporter::stop()
{
    disconnect(&m_stream, nullptr, this, nullptr);
}

void StreamReporter::onStatus(QMediaPlayer::MediaStatus status)
{
    switch (status) {
    // Buffering (and even Buffered, from the empty queue) is reported as
    // soon as the pipeline runs, before the server has said a word; Loaded
    // comes once the first data has gone through and the tracks are known.
    case QMediaPlayer::LoadedMedia:
        if (!m_connected && !m_failed) {
            m_connected = true;
            emit report(StreamReport::Connected);
        }
        break;
    case QMediaPlayer::BufferedMedia:
        m_afterSeek = false;
        emit report(StreamReport::BufferFull);
        break;
    case QMediaPlayer::StalledMedia: emit report(StreamReport::BufferEmpty); break;
    case QMediaPlayer::EndOfMedia: emit report(StreamReport::End); break;
    case QMediaPlayer::InvalidMedia: fail(); break;
    default: break;
    }
}

void StreamReporter::onState(QMediaPlayer::PlaybackState state)
{
    if (m_failed)
        return;
    if (state == QMediaPlayer::PausedState)
        emit report(StreamReport::Paused);
    else if (state == QMediaPlayer::PlayingState)
        emit report(StreamReport::Resumed);
}

void StreamReporter::onPosition(qint64 positionMs)
{
    if (!m_afterSeek || positionMs == m_seekTarget || m_stream.mediaStatus() != QMediaPlayer::BufferedMedia)
        return;
    m_afterSeek = false;
    emit report(StreamReport::BufferFull);
}

// Backends report one failure both as an error and as invalid media; the
// player hears of it once.
void StreamReporter::fail()
{
    if (m_failed)
        return;
    m_failed = true;
    emit report(StreamReport::NotFound);
}
