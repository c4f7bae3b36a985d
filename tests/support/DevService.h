#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

// Runs a private norvi-devservice on a free loopback port for one test suite,
// and drives its faults through the control endpoint.
class DevService
{
public:
    explicit DevService(const QStringList &extraArguments = {});
    ~DevService();

    bool isRunning() const { return !m_base.isEmpty(); }
    // The base address B of "local" mode, e.g. "http://127.0.0.1:4711/".
    QString base() const { return m_base; }
    QString api() const { return m_base + QStringLiteral("api/"); }

    // POST B + "_control/<command>" with the form variables; returns the body.
    QByteArray control(const QString &command, const QList<QPair<QString, QString>> &form = {});
    // Sets a fault on every path that starts with pathPrefix (relative to B).
    void setFault(const QString &pathPrefix, const QString &kind, const QString &value = {});
    void clearFaults();

    // Plain synchronous GET/POST for the service's own tests.
    struct Reply
    {
        int httpStatus = 0;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers;
        bool failed = false;
    };
    Reply get(const QString &path, const QMap<QByteArray, QByteArray> &headers = {});
    Reply post(const QString &path, const QList<QPair<QString, QString>> &form = {});

    // A sample account logged in at the service (the app's own login form is
    // not involved): its token and user id, both empty when the login failed.
    struct Login
    {
        QString token;
        QString uid;
        bool isValid() const { return !token.isEmpty(); }
    };
    Login logIn(const QString &email = QStringLiteral("test@norvi.local"),
                const QString &password = QStringLiteral("secret123"));
    // A rental of movie movieId (its mp4) made on another phone, which the
    // home answer then lists as the account's: its file name, empty when
    // the service refused it.
    QString rentElsewhere(const Login &login, int movieId);

    // Stops and starts the service process on the same port and state folder.
    void stop();
    bool start();

private:
    QStringList m_arguments;
    QTemporaryDir m_stateDir;
    QProcess m_process;
    QString m_base;
    int m_port = 0;
};
