#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A live RTMP channel on loopback for one test suite: nginx with Debian's
// RTMP module on a free port, with its own prefix and configuration in a
// temporary folder, and ffmpeg publishing a video to it in a loop, in real
// time. Both processes are this object's own children and end with it.
class RtmpServer
{
public:
    static QString modulePath() { return QStringLiteral("/usr/lib/nginx/modules/ngx_rtmp_module.so"); }
    // Why the server cannot run here, or empty.
    static QString missing();

    // Starts nginx and the publisher of video as application/stream.
    bool start(const QString &video, const QString &application, const QString &stream);
    // The publisher stops (the channel goes quiet, nginx stays) and starts again.
    void stopPublishing();
    bool publish();
    ~RtmpServer();

    int port() const { return m_port; }
    QString application() const;   // rtmp://127.0.0.1:port/application
    QString log() const;

private:
    bool waitForListening(int timeoutMs) const;
    static void end(QProcess &process);

    QTemporaryDir m_dir;
    QProcess m_nginx;
    QProcess m_publisher;
    QString m_application;
    QString m_video;
    QString m_stream;
    int m_port = 0;
};
