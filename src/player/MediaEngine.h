#pragma once

#include "StreamReport.h"

#include <QImage>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>
#include <memory>

class QObject;

// The seam between the player and the media module (src/media/, a library
// of its own that the app loads at the first playback, see MediaModule), so
// that a start loads no Qt Multimedia, GStreamer or sound server.
//
// Only pure interfaces cross it, in both directions: the module calls no
// function of the app and the app none of the module but the one entry,
// MEDIA_ENGINE_ENTRY. Everything is on the event thread unless said.

// One decoded picture of the stream, kept as the module got it; turned into
// an image only when it is drawn (on the render thread).
class PictureFrame
{
public:
    virtual ~PictureFrame() = default;
    virtual QSize size() const = 0;
    virtual QImage toImage() const = 0;
};

// Where a stream's frames are shown (the layout's VideoPicture).
class PictureTarget
{
public:
    // The frames are handed to takeFrame() queued, on this object's thread,
    // and stop when it is gone.
    virtual QObject *frameReceiver() = 0;
    virtual void takeFrame(std::shared_ptr<const PictureFrame> frame) = 0;

protected:
    ~PictureTarget() = default;
};

// What a stream tells its owner.
class StreamListener
{
public:
    virtual void streamReported(StreamReport report) = 0;
    virtual void streamPositionChanged(qint64 positionMs) = 0;
    virtual void streamDurationChanged(qint64 durationMs) = 0;
    virtual void streamMetaDataChanged() = 0;

protected:
    ~StreamListener() = default;
};

// One stream of the module.
class EngineStream
{
public:
    // Shuts the stream down if it is still up.
    virtual ~EngineStream() = default;

    // Lets the stream go at once: no more reports; it stops and frees its
    // pipeline on its own threads (see MediaEngine::finishStreams()). What
    // it last knew can still be read.
    virtual void shutDown() = 0;

    virtual void setSource(const QUrl &source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // Goes to positionMs and reports StreamReport::Seek.
    virtual void seek(qint64 positionMs) = 0;
    // Sound to the machine's default output, when it has one.
    virtual void openSound() = 0;
    // Sends the frames to the stream's own sink from now on (best before
    // setSource(); later calls do nothing), and from there to target until
    // hidePicture().
    virtual void showPicture() = 0;
    virtual void showPictureIn(PictureTarget &target) = 0;
    virtual void hidePicture() = 0;

    virtual qint64 position() const = 0;
    // Frames per second as the media says, or 0.
    virtual double frameRate() const = 0;
    // "name: value" of each metadata entry, for the log.
    virtual QStringList metaDataLines() const = 0;
};

// The module's one object.
class MediaEngine
{
public:
    // A new stream that reports to listener for as long as it lives.
    virtual EngineStream *makeStream(StreamListener &listener) = 0;
    // For quitting: gives the streams already let go up to limitMs in all to
    // free their pipelines; returns whether all of them finished.
    virtual bool finishStreams(int limitMs) = 0;

protected:
    ~MediaEngine() = default;
};

// The module's entry: extern "C" MediaEngine *norvi_media_engine(), made
// once; the backend's choice is made before it returns.
#define MEDIA_ENGINE_ENTRY "norvi_media_engine"
using MediaEngineEntry = MediaEngine *(*)();
