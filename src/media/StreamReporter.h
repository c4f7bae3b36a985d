#pragma once

#include "player/StreamReport.h"

#include "MediaStream.h"

#include <QObject>

// Turns the status, state and error signals of a media stream into the stream
// reports the players react to:
//
//   media status Loaded (first data through), first time    -> Connected
//   media status EndOfMedia                                 -> End
//   media status InvalidMedia, or any error                 -> NotFound (once)
//   media status StalledMedia                               -> BufferEmpty
//   media status BufferedMedia                              -> BufferFull
//   playback state Paused / Playing                         -> Paused / Resumed
//   seek() called                                           -> Seek
//
// Qt reports no status change after a seek within buffered data, so the
// first position that moves on from the seek target while the media is
// buffered counts as BufferFull.
class StreamReporter : public QObject
{
    Q_OBJECT
public:
    explicit StreamReporter(MediaStream &stream, QObject *parent = nullptr);

    void seek(qint64 positionMs);
    // Stops reporting (the player is closing).
    void stop();
    bool hasFailed() const { return m_failed; }

signals:
    void report(StreamReport report);

private:
    void onStatus(QMediaPlayer::MediaStatus status);
    void onState(QMediaPlayer::PlaybackState state);
    void onPosition(qint64 positionMs);
    void fail();

    MediaStream &m_stream;
    bool m_connected = false;
    bool m_failed = false;
    bool m_afterSeek = false;
    qint64 m_seekTarget = 0;
};
