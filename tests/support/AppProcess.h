#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The norvi app started as a process of its own, headless, in local mode
// against a development service, on a storage directory: as a user starts
// it, for what only a whole process shows (a kill, the time to a result).
inline void startAppProcess(QProcess &app, const QString &program, const QString &serviceBase, const QString &dataDir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    app.setProcessEnvironment(env);
    app.start(program, {QStringLiteral("--mode"), QStringLiteral("local"), QStringLiteral("--server"), serviceBase,
                        QStringLiteral("--web"), QStringLiteral("http://web.norvi.test/"), QStringLiteral("--data-dir"),
                        dataDir});
}
