#pragma once

#include "PlayerBase.h"
#include "StreamReport.h"

#include <QUrl>

// The in-app player of the live channel: the RTMP stream streamPath of the
// application at serverUrl, full screen until the user closes it. A live
// stream has no position, no pause and no end; the bar offers only closing.
//
// Qt Multimedia opens the connection and the stream in one go, so "the
// connection succeeded" is the stream's first data (StreamReport::Connected):
// a server that takes the connection and sends nothing never counts as
// connected, and ends in the Error panel once the source gives up on it.
class RTMPPlayer : public PlayerBase
{
    Q_OBJECT
public:
    static inline const QString streamPath = QStringLiteral("myStream.sdp");
    static constexpr int loBuffer = 2;    // seconds, at start and after running empty
    static constexpr int hiBuffer = 15;   // seconds, once the buffer has filled

    RTMPPlayer(const Ground &ground, QQuickItem *container, const QString &serverUrl);

    void start();
    void _onStatus(StreamReport report);
    void _loadStream();
    void onAvail(bool available);
    void ResizePlayer() override;
    void ClosePlayer();
    // Ends the stream and lets the device sleep; ClosePlayer then restores
    // the stage.
    void shutDown();

    // serverUrl + "/" + streamPath.
    static QUrl streamAddress(const QString &serverUrl);

    bool isConnected() const { return m_connected; }
    bool hasFailed() const { return m_failed; }

    QString serverUrl;
    bool stageVideoAvail = false;
    int bufferTime = loBuffer;

signals:
    // After ClosePlayer has ended the stream; the controller restores the
    // stage and drops the player.
    void closed();

private:
    void logMetadata();
    void showError();

    bool m_connected = false;
    bool m_failed = false;
};
