/*
 * Turns the command line into a filled ServiceOptions. Qt's parser deals with help and unknown
 * options, the port is checked by hand, and the two folders get a default when none was given.
 * Fault specs are passed on as text, to be checked when the service starts.
 */
#include "ServiceOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

ServiceOptions ServiceOptions::parse(const QCoreApplication &application)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(u"The Norvi service API on loopback, with sample data and faults on demand."_s);
    parser.addHelpOption();
    const QCommandLineOption port(u"port"_s, u"Port on 127.0.0.1; 0 picks a free one."_s, u"N"_s, u"0"_s);
    const QCommandLineOption stateDir(u"state-dir"_s, u"Folder of the service's SQLite state."_s, u"DIR"_s);
    const QCommandLineOption reset(u"reset"_s, u"Start from a clean state."_s);
    const QCommandLineOption fault(u"fault"_s, u"A fault to set at start (repeatable): "
                                               "path=PREFIX,kind=KIND[,value=V][,times=N]."_s, u"SPEC"_s);
    const QCommandLineOption mediaDir(u"media-dir"_s, u"Folder of the media files served below media/."_s, u"DIR"_s);
    const QCommandLineOption seedPassword(u"seed-password"_s, u"Password of the seeded sample users."_s,
                                          u"PASSWORD"_s, u"secret123"_s);
    const QCommandLineOption minimumVersion(u"min-version"_s, u"Oldest app version served."_s,
                                            u"VERSION"_s, u"1.1.58"_s);
    const QCommandLineOption msisdn(u"msisdn"_s, u"Subscriber number that pre-registration reports."_s, u"NUMBER"_s);
    parser.addOptions({port, stateDir, reset, fault, mediaDir, seedPassword, minimumVersion, msisdn});
    // Prints the help or an error and ends the process itself when needed, so the code below sees
    // only known options.
    parser.process(application);

    ServiceOptions options;
    bool ok = false;
    const uint portNumber = parser.value(port).toUInt(&ok);
    // Checked before the cast, which would wrap: 65536 parses as a valid uint but would become
    // port 0, a free port instead of an error. Text such as "abc" or "-1" leaves ok false.
    if (!ok || portNumber > 65535) {
        qCritical("--port takes a number from 0 to 65535");
        ::exit(2);
    }
    options.port = quint16(portNumber);
    options.stateDir = parser.value(stateDir);
    // An empty value counts as not given, so --state-dir= also ends up in the default folder.
    if (options.stateDir.isEmpty())
        options.stateDir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                               .filePath(u"state"_s);
    options.reset = parser.isSet(reset);
    // One entry for each --fault, in command-line order; the list is empty when there was none.
    options.faults = parser.values(fault);
    options.mediaDir = parser.value(mediaDir);
    if (options.mediaDir.isEmpty())
        options.mediaDir = QDir(QCoreApplication::applicationDirPath()).filePath(u"devservice-media"_s);
    options.seedPassword = parser.value(seedPassword);
    options.minimumVersion = parser.value(minimumVersion);
    options.networkNumber = parser.value(msisdn);
    return options;
}
