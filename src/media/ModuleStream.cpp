/*
 * Adapts a MediaStream to the player's EngineStream interface and hands out the engine that makes
 * such streams. Signals from the stream and its reporter are forwarded to one StreamListener,
 * while video frames take their own route from the stream's sink to a PictureTarget. Shutting down
 * cuts these routes before the stream itself is shut down, and a flag keeps a picture from being
 * attached afterwards.
 */
#include "ModuleStream.h"

#include "MediaBackend.h"

#include <QVideoFrame>
#include <QVideoSink>

namespace {

// A frame as the module got it, turned into an image only when drawn.
class SinkFrame final : public PictureFrame
{
public:
    explicit SinkFrame(const QVideoFrame &frame) : m_frame(frame) {}
    QSize size() const override { return m_frame.size(); }
    QImage toImage() const override { return m_frame.toImage(); }

private:
    // A QVideoFrame copy shares its data, so holding one here copies no pixels; the conversion
    // cost falls on toImage().
    QVideoFrame m_frame;
};

class Engine final : public MediaEngine
{
public:
    EngineStream *makeStream(StreamListener &listener) override { return new ModuleStream(listener); }
    bool finishStreams(int limitMs) override { return MediaStream::finishStreams(limitMs); }
};

} // namespace

ModuleStream::ModuleStream(StreamListener &listener)
    : m_reports(m_stream)
{
    // The listener is captured by reference and must outlive these connections. Naming m_stream as
    // the receiver lets shutDown() drop them by sender and receiver.
    QObject::connect(&m_reports, &StreamReporter::report, &m_stream,
                     [&listener](StreamReport report) { listener.streamReported(report); });
    QObject::connect(&m_stream, &MediaStream::positionChanged, &m_stream,
                     [&listener](qint64 at) { listener.streamPositionChanged(at); });
    QObject::connect(&m_stream, &MediaStream::durationChanged, &m_stream,
                     [&listener](qint64 length) { listener.streamDurationChanged(length); });
    QObject::connect(&m_stream, &MediaStream::metaDataChanged, &m_stream,
                     [&listener] { listener.streamMetaDataChanged(); });
}

ModuleStream::~ModuleStream()
{
    shutDown();
}

// The reports stop with the stream: nothing reaches the listener after this.
void ModuleStream::shutDown()
{
    if (m_shutDown)
        return;
    // Set before the teardown, so a second call, such as the destructor's after an explicit
    // shutDown(), returns at once.
    m_shutDown = true;
    hidePicture();
    m_reports.stop();
    QObject::disconnect(&m_reports, nullptr, &m_stream, nullptr);
    QObject::disconnect(&m_stream, nullptr, &m_stream, nullptr);
    m_stream.shutDown();
}

// Frames come from the backend's streaming thread, through the sink's.
void ModuleStream::showPictureIn(PictureTarget &target)
{
    // Detaching first means one target at a time gets frames, and the old one is dropped even when
    // there is no sink to connect to.
    hidePicture();
    QVideoSink *sink = m_stream.videoSink();
    if (!sink || m_shutDown)
        return;
    PictureTarget *shown = &target;
    // The queued connection runs the lambda in the thread of the target's receiver object, and
    // ends by itself if that object is destroyed. The target is held as a bare pointer, so it must
    // live as long as its receiver.
    m_picture = QObject::connect(sink, &QVideoSink::videoFrameChanged, target.frameReceiver(),
                                 [shown](const QVideoFrame &frame) {
                                     if (frame.isValid())
                                         shown->takeFrame(std::make_shared<SinkFrame>(frame));
                                 }, Qt::QueuedConnection);
}

void ModuleStream::hidePicture()
{
    // Disconnecting an empty connection does nothing, so this may be called with no picture shown.
    QObject::disconnect(m_picture);
    m_picture = {};
}

double ModuleStream::frameRate() const
{
    // Without a frame rate in the metadata the empty variant converts to 0.
    return m_stream.metaData().value(QMediaMetaData::VideoFrameRate).toDouble();
}

QStringList ModuleStream::metaDataLines() const
{
    const QMediaMetaData data = m_stream.metaData();
    QStringList lines;
    for (QMediaMetaData::Key key : data.keys())
        lines << QMediaMetaData::metaDataKeyToString(key) + QStringLiteral(": ") + data.stringValue(key);
    return lines;
}

extern "C" Q_DECL_EXPORT MediaEngine *norvi_media_engine()
{
    // The static's initialiser runs once, at the first call, so the backend is chosen before any
    // stream can be made through this engine. The engine is never deleted.
    static Engine *engine = [] {
        MediaBackend::choose();
        return new Engine;
    }();
    return engine;
}
