/*
 * Runs the development service as a child process and talks to it over loopback HTTP. The
 * constructor starts it at once; start() reads the child's output until it names its address, and
 * each request is built on that address, so requests need a successful start first. get() and
 * post() block in a local event loop, and the fault, login and rental helpers go through post().
 * stop() forgets the address but keeps the port, arguments and state folder for a later start().
 */
#include "DevService.h"

#include "api/ServiceAnswer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

DevService::DevService(const QStringList &extraArguments)
    : m_arguments(extraArguments)
{
    // The result is dropped here: after a failed start m_base stays empty, so isRunning() tells
    // the caller.
    start();
}

DevService::~DevService()
{
    stop();
}

bool DevService::start()
{
    // m_port is 0 on the first start; the announced port replaces it below, so a restart asks for
    // the same one.
    QStringList arguments{QStringLiteral("--port"), QString::number(m_port),
                          QStringLiteral("--state-dir"), m_stateDir.path()};
    arguments += m_arguments;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
#ifdef Q_OS_LINUX
    // The service ends with the suite that started it, even when the suite is
    // killed (a timeout, a crash) before it can stop it: a service left
    // behind would keep its port, its folder and whatever the suite inherited.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
#endif
    m_process.start(QStringLiteral(NORVI_DEVSERVICE_PATH), arguments);
    if (!m_process.waitForStarted(10000))
        return false;

    static const QRegularExpression baseLine(QStringLiteral("(http://127\\.0\\.0\\.1:(\\d+)/)"));
    QElapsedTimer clock;
    clock.start();
    QByteArray seen;
    // Output may arrive in pieces, so it is gathered in seen and matched as a whole. The loop also
    // ends as soon as the process exits, without sitting out the 60 seconds.
    while (clock.elapsed() < 60000 && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(200);
        seen += m_process.readAllStandardOutput();
        const auto match = baseLine.match(QString::fromUtf8(seen));
        if (match.hasMatch()) {
            m_base = match.captured(1);
            m_port = match.captured(2).toInt();
            return true;
        }
    }
    qWarning("norvi-devservice did not announce its address: %s", seen.constData());
    return false;
}

void DevService::stop()
{
    // Does nothing when the process has already ended, so the destructor may follow an explicit
    // stop().
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    m_base.clear();
}

static DevService::Reply waitFor(QNetworkReply *reply)
{
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    // A reply that is already finished will not emit finished() again; entering the loop then
    // would block until the 30-second timer.
    if (!reply->isFinished())
        loop.exec();
    DevService::Reply result;
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    // Names are stored in lower case, so look them up as "content-type".
    for (const auto &pair : reply->rawHeaderPairs())
        result.headers.insert(pair.first.toLower(), pair.second);
    // Qt reports HTTP errors as reply errors too; a 404 therefore has failed false and httpStatus
    // 404, while a refused connection has status 0 and failed true.
    result.failed = reply->error() != QNetworkReply::NoError && result.httpStatus == 0;
    reply->deleteLater();
    return result;
}

static QNetworkAccessManager &network()
{
    // Built on the first request, once the application object exists, and shared by all instances.
    static QNetworkAccessManager manager;
    return manager;
}

DevService::Reply DevService::get(const QString &path, const QMap<QByteArray, QByteArray> &headers)
{
    QNetworkRequest request(QUrl(m_base + path));
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key(), it.value());
    return waitFor(network().get(request));
}

DevService::Reply DevService::post(const QString &path, const QList<QPair<QString, QString>> &form)
{
    // Encoded beforehand because QUrlQuery leaves a plus sign alone, which a form reader takes for
    // a space: "a+b" goes out as "a%2Bb".
    QUrlQuery body;
    for (const auto &[name, value] : form)
        body.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(name)),
                          QString::fromUtf8(QUrl::toPercentEncoding(value)));
    QNetworkRequest request(QUrl(m_base + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    return waitFor(network().post(request, body.query(QUrl::FullyEncoded).toUtf8()));
}

QByteArray DevService::control(const QString &command, const QList<QPair<QString, QString>> &form)
{
    return post(QStringLiteral("_control/") + command, form).body;
}

void DevService::setFault(const QString &pathPrefix, const QString &kind, const QString &value)
{
    control(QStringLiteral("fault"), {{QStringLiteral("path"), pathPrefix},
                                      {QStringLiteral("kind"), kind},
                                      {QStringLiteral("value"), value}});
}

void DevService::clearFaults()
{
    control(QStringLiteral("clear"));
}

QString DevService::rentElsewhere(const Login &login, int movieId)
{
    // Movie 7 for user 12 posts to purchase/71/12.xml, with the plain 7 as the form's id.
    const auto rent = ServiceAnswer::parse(
        post(QStringLiteral("api/zarnel/purchase/%1/%2.xml?api=1.1").arg(movieId * 10 + 1).arg(login.uid),
             {{QStringLiteral("id"), QString::number(movieId)}, {QStringLiteral("type"), QStringLiteral("0")},
              {QStringLiteral("fileType"), QStringLiteral("mp4")},
              {QStringLiteral("spaceAvailable"), QStringLiteral("100000000000")}, {QStringLiteral("token"), login.token},
              {QStringLiteral("version"), QStringLiteral("1.1.58")}, {QStringLiteral("platform"), QStringLiteral("Android")}})
            .body);
    return rent && rent->isSuccess() ? rent->text(QStringLiteral("movie/Movie/download_filename")) : QString();
}

DevService::Login DevService::logIn(const QString &email, const QString &password)
{
    const auto answer = ServiceAnswer::parse(post(QStringLiteral("api/users/login.xml?api=1.1"),
        {{QStringLiteral("email"), email}, {QStringLiteral("password"), password},
         {QStringLiteral("version"), QStringLiteral("1.1.58")}, {QStringLiteral("platform"), QStringLiteral("Android")},
         {QStringLiteral("imei"), QString()}}).body);
    // An answer that does not parse and one that reports no success both give an empty Login,
    // whose isValid() is false.
    if (!answer || !answer->isSuccess())
        return {};
    return {answer->text(QStringLiteral("user/User/token")), answer->text(QStringLiteral("user/User/user_id"))};
}
