#pragma once

#include "StreamReport.h"

#include <QMediaPlayer>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>

class AppRoot;
class PlayerSurface;
class QAudioOutput;
class StreamReporter;

// The in-app player of the live channel: the RTMP stream streamPath of the
// application at serverUrl, full screen until the user closes it. A live
// stream has no position, no pause and no end; the bar offers only closing.
//
// Qt Multimedia opens the connection and the stream in one go, so "the
// connection succeeded" is the stream's first data (StreamReport::Connected).
class RTMPPlayer : public QObject
{
    Q_OBJECT
public:
    static inline const QString streamPath = QStringLiteral("myStream.sdp");
    static constexpr int loBuffer = 2;    // seconds, at start and after running empty
    static constexpr int hiBuffer = 15;   // seconds, once the buffer has filled

    RTMPPlayer(AppRoot &root, QQuickItem *container, const QString &serverUrl);
    ~RTMPPlayer() override;

    void start();
    void _onStatus(StreamReport report);
    void _loadStream();
    void onAvail(bool available);
    void ResizePlayer();
    void ClosePlayer();
    // Ends the stream and lets the device sleep; ClosePlayer then restores
    // the stage.
    void shutDown();

    // serverUrl + "/" + streamPath.
    static QUrl streamAddress(const QString &serverUrl);

    QQuickItem *item() const { return m_item; }
    QMediaPlayer &stream() { return m_stream; }
    bool isConnected() const { return m_connected; }
    bool hasFailed() const { return m_failed; }
    bool isClosed() const { return m_closed; }

    QString serverUrl;
    bool stageVideoAvail = false;
    int bufferTime = loBuffer;

signals:
    void closed();

private:
    QQuickItem *part(const QString &name) const;
    void logMetadata();
    void showError();

    AppRoot &m_root;
    QPointer<QQuickItem> m_item;
    QMediaPlayer m_stream;
    QAudioOutput *m_audio = nullptr;
    StreamReporter *m_reports = nullptr;
    PlayerSurface *m_surface = nullptr;
    bool m_connected = false;
    bool m_failed = false;
    bool m_closed = false;
};
