#pragma once

#include "MediaStream.h"
#include "StreamReporter.h"
#include "player/MediaEngine.h"

#include <QMetaObject>

// The module's stream behind the player's EngineStream: a MediaStream with
// its StreamReporter, whose reports go to the listener.
class ModuleStream final : public EngineStream
{
public:
    explicit ModuleStream(StreamListener &listener);
    ~ModuleStream() override;

    void shutDown() override;
    void setSource(const QUrl &source) override { m_stream.setSource(source); }
    void play() override { m_stream.play(); }
    void pause() override { m_stream.pause(); }
    void seek(qint64 positionMs) override { m_reports.seek(positionMs); }
    void openSound() override { m_stream.openSound(); }
    void showPicture() override { m_stream.showPicture(); }
    void showPictureIn(PictureTarget &target) override;
    void hidePicture() override;
    qint64 position() const override { return m_stream.position(); }
    double frameRate() const override;
    QStringList metaDataLines() const override;

    // For the tests that look inside a player's stream.
    static MediaStream &of(EngineStream *stream) { return static_cast<ModuleStream *>(stream)->m_stream; }

private:
    MediaStream m_stream;
    StreamReporter m_reports;
    QMetaObject::Connection m_picture;
    bool m_shutDown = false;
};
