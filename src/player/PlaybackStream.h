#pragma once

#include "MediaEngine.h"
#include "StreamReport.h"

#include <QObject>
#include <QUrl>
#include <memory>

// A player's stream, made by the media module (see MediaEngine.h); its
// reports come as this object's signals. Without a module every source
// fails as unplayable (StreamReport::NotFound), so the player shows its
// Error panel and never waits.
class PlaybackStream : public QObject, private StreamListener
{
    Q_OBJECT
public:
    explicit PlaybackStream(QObject *parent = nullptr);
    ~PlaybackStream() override;

    void setSource(const QUrl &source);
    QUrl source() const { return m_source; }
    void play();
    void pause();
    // Goes to positionMs and reports StreamReport::Seek.
    void seek(qint64 positionMs);
    void openSound();
    // The frames go to the stream's sink from now on, and to target until
    // hidePicture().
    void showPicture();
    void showPictureIn(PictureTarget &target);
    void hidePicture();

    qint64 position() const;
    double frameRate() const;
    QStringList metaDataLines() const;

    // Lets the stream go: no more reports; it stops on its own threads.
    void shutDown();

    // The module's stream (null without a module), for the tests that look
    // inside it.
    EngineStream *engineStream() const { return m_stream.get(); }

signals:
    void report(StreamReport report);
    void positionChanged(qint64 positionMs);
    void durationChanged(qint64 durationMs);
    void metaDataChanged();

private:
    void streamReported(StreamReport report) override { emit this->report(report); }
    void streamPositionChanged(qint64 positionMs) override { emit positionChanged(positionMs); }
    void streamDurationChanged(qint64 durationMs) override { emit durationChanged(durationMs); }
    void streamMetaDataChanged() override { emit metaDataChanged(); }

    std::unique_ptr<EngineStream> m_stream;
    QUrl m_source;
    bool m_failed = false;   // no module: the source is reported unplayable
};
