/*
 * Runs a private nginx and an ffmpeg publisher as child processes. start() picks a free port,
 * writes the configuration, launches nginx and waits until the port accepts a connection before it
 * calls publish(). It has to come first, because publish() builds its target from the port,
 * application, video and stream name that start() stored. stopPublishing() ends just ffmpeg, so
 * publish() can run again on the same channel.
 */
#include "RtmpServer.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

QString RtmpServer::missing()
{
    if (QStandardPaths::findExecutable(QStringLiteral("nginx")).isEmpty()
        && !QFile::exists(QStringLiteral("/usr/sbin/nginx")))
        return QStringLiteral("nginx is not installed (Debian package nginx)");
    if (!QFile::exists(modulePath()))
        return QStringLiteral("the RTMP module is not installed (Debian package libnginx-mod-rtmp)");
    if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
        return QStringLiteral("ffmpeg is not installed");
    return {};
}

bool RtmpServer::start(const QString &video, const QString &application, const QString &stream)
{
    {
        // Port 0 lets the system choose a free port. The inner block closes the probe before nginx
        // has to bind the same number.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        m_port = probe.serverPort();
    }
    m_application = application;
    const QString prefix = m_dir.path();
    // With daemon and master_process off, nginx stays one foreground process, so the id QProcess
    // holds is the server's own and end() reaches it. The two-argument arg() fills %1 and %2 in
    // one pass, then %3 and %4 follow.
    const QString config = QStringLiteral(
        "load_module %1;\n"
        "daemon off;\nmaster_process off;\nworker_processes 1;\n"
        "error_log %2/error.log info;\npid %2/nginx.pid;\n"
        "events { worker_connections 64; }\n"
        "rtmp { server { listen 127.0.0.1:%3; application %4 { live on; } } }\n")
        .arg(modulePath(), prefix).arg(m_port).arg(application);
    QFile file(prefix + QStringLiteral("/nginx.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
        return false;
    file.close();

    const QString nginx = QFile::exists(QStringLiteral("/usr/sbin/nginx"))
                              ? QStringLiteral("/usr/sbin/nginx") : QStringLiteral("nginx");
    m_nginx.setProcessChannelMode(QProcess::MergedChannels);
    // -e covers the time before the configuration is read, when nginx would otherwise open its
    // built-in log path.
    m_nginx.start(nginx, {QStringLiteral("-p"), prefix, QStringLiteral("-c"), file.fileName(),
                          QStringLiteral("-e"), prefix + QStringLiteral("/error.log")});
    if (!m_nginx.waitForStarted(5000) || !waitForListening(10000))
        return false;

    m_video = video;
    m_stream = stream;
    return publish();
}

bool RtmpServer::publish()
{
    m_publisher.setProcessChannelMode(QProcess::MergedChannels);
    // The tracks are copied without re-encoding, so the video must hold codecs that FLV can carry.
    m_publisher.start(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-re"),
                       QStringLiteral("-stream_loop"), QStringLiteral("-1"), QStringLiteral("-i"), m_video,
                       QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("flv"),
                       application() + QLatin1Char('/') + m_stream});
    return m_publisher.waitForStarted(5000);
}

void RtmpServer::stopPublishing()
{
    end(m_publisher);
}

bool RtmpServer::waitForListening(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(m_port));
        if (socket.waitForConnected(200))
            return true;
        // A refused connection returns at once, so the pause keeps the loop from spinning.
        QThread::msleep(50);
    }
    return false;
}

QString RtmpServer::application() const
{
    return QStringLiteral("rtmp://127.0.0.1:%1/%2").arg(m_port).arg(m_application);
}

QString RtmpServer::log() const
{
    QFile file(m_dir.path() + QStringLiteral("/error.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// By the process's own id: terminate, then kill if it will not go.
void RtmpServer::end(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

RtmpServer::~RtmpServer()
{
    // Both end here, ahead of m_dir, whose destruction removes the folder nginx logs into.
    end(m_publisher);
    end(m_nginx);
}
