#pragma once

#include <QStringList>

class QCoreApplication;

// The command line of norvi-devservice.
struct ServiceOptions
{
    quint16 port = 0;
    QString stateDir;
    bool reset = false;
    QStringList faults;
    QString mediaDir;
    QString seedPassword;
    QString minimumVersion;
    QString networkNumber;

    // Parses the arguments; exits with a usage message on a bad one.
    static ServiceOptions parse(const QCoreApplication &application);
};
