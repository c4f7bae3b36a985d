/*
 * Gathers the client's start settings and forms the service addresses from them. Values come in
 * layers: the members' initial values, the bundled settings file, then the one in dataDir, while
 * the command line's server and web overrides are held apart and win when read. parseCommandLine()
 * sets dataDir, so it has to run before loadSettings() for that directory's file to count.
 * addresses() works from the current mode on each call and stores nothing.
 */
#include "AppConfig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>

ServiceAddresses ServiceAddresses::fromBase(const QString &base)
{
    // An empty base gives seven empty addresses, which isSet() reports as false.
    if (base.isEmpty())
        return {};
    // Bases "B" and "B/" both give "B/api/" as the first address.
    const QString b = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    const QString script = b + QStringLiteral("image.php?src=");
    // Filled by position: the order here must be the order of the fields in ServiceAddresses.
    return {
        b + QStringLiteral("api/"),
        script + QStringLiteral("files/artwork/"),
        script + QStringLiteral("files/ombrel/"),
        script + QStringLiteral("/files/tamvor/"),
        script + QStringLiteral("files/banners/"),
        b + QStringLiteral("api/Movies/"),
        b + QStringLiteral("api/tamvor/index.xml"),
    };
}

QString AppConfig::serverBase() const
{
    // Tested before the override, so --server does not give an unknown mode an address.
    if (!modes.contains(mode))
        return {};
    if (!serverOverride.isEmpty())
        return serverOverride;
    return serverBases.value(mode);
}

ServiceAddresses AppConfig::addresses() const
{
    return ServiceAddresses::fromBase(serverBase());
}

static void readSettingsFile(AppConfig &config, const QString &path)
{
    if (!QFile::exists(path))
        return;
    // Each read below passes the value held so far as its default, so a key the file lacks keeps
    // it. If the bundled file sets two servers and the second file only one of them, the other
    // stays.
    QSettings settings(path, QSettings::IniFormat);
    for (const QString &mode : AppConfig::modes)
        config.serverBases[mode] = settings.value(QStringLiteral("servers/") + mode,
                                                  config.serverBases.value(mode)).toString();
    config.webBase = settings.value(QStringLiteral("web/base"), config.webBase).toString();
    config.liveServerUrl = settings.value(QStringLiteral("live/serverUrl"), config.liveServerUrl).toString();

    ServiceCredentials &c = config.credentials;
    settings.beginGroup(QStringLiteral("credentials"));
    c.FACEBOOK_APP_ID = settings.value(QStringLiteral("FACEBOOK_APP_ID"), c.FACEBOOK_APP_ID).toString();
    c.AIRSHIP_KEY = settings.value(QStringLiteral("AIRSHIP_KEY"), c.AIRSHIP_KEY).toString();
    c.AIRSHIP_SECRET = settings.value(QStringLiteral("AIRSHIP_SECRET"), c.AIRSHIP_SECRET).toString();
    c.GCM_PROJECT_NUMBER = settings.value(QStringLiteral("GCM_PROJECT_NUMBER"), c.GCM_PROJECT_NUMBER).toString();
    // As text, "false", "0" and an empty value read as false; other words read as true.
    c.USE_URBAN_AIRSHIP = settings.value(QStringLiteral("USE_URBAN_AIRSHIP"), c.USE_URBAN_AIRSHIP).toBool();
    c.ANALYTICS_ID = settings.value(QStringLiteral("ANALYTICS_ID"), c.ANALYTICS_ID).toString();
    settings.endGroup();
}

void AppConfig::loadSettings()
{
    // The bundled file goes first because the later file overwrites what both set.
    readSettingsFile(*this, QStringLiteral(":/norvi.conf"));
    if (!dataDir.isEmpty())
        readSettingsFile(*this, QDir(dataDir).filePath(QStringLiteral("norvi.conf")));
}

QString AppConfig::defaultDataDir()
{
    // Qt builds this path from the application and organization names, so those must be set before
    // the call.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

bool AppConfig::parseCommandLine(const QStringList &arguments, QString *error)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Norvi media client"));
    parser.addHelpOption();
    parser.addVersionOption();
    // The members' present values serve as the option defaults, so leaving out --mode or
    // --platform keeps them.
    const QCommandLineOption modeOption(QStringLiteral("mode"),
        QStringLiteral("Environment mode: local, staging, vpc or live (default live)."),
        QStringLiteral("mode"), mode);
    const QCommandLineOption serverOption(QStringLiteral("server"),
        QStringLiteral("Server base address B of the active mode."), QStringLiteral("URL"));
    const QCommandLineOption webOption(QStringLiteral("web"),
        QStringLiteral("The service's public web base (update and live pages)."), QStringLiteral("URL"));
    const QCommandLineOption platformOption(QStringLiteral("platform"),
        QStringLiteral("Platform variant: Android, iOS or Desktop (default Android)."),
        QStringLiteral("Android|iOS|Desktop"), platform);
    const QCommandLineOption dataDirOption(QStringLiteral("data-dir"),
        QStringLiteral("Storage directory for the store, norviDB.db, media and pictures."),
        QStringLiteral("DIR"));
    parser.addOptions({modeOption, serverOption, webOption, platformOption, dataDirOption});
    // process() also ends the program on an unknown option or a missing value; only the checks
    // below return false.
    parser.process(arguments);

    mode = parser.value(modeOption);
    // The rejected word is already in mode by now, so after a false return the config is only
    // partly filled.
    if (!modes.contains(mode)) {
        *error = QStringLiteral("Unknown mode \"%1\": use local, staging, vpc or live.").arg(mode);
        return false;
    }
    platform = parser.value(platformOption);
    if (!platforms.contains(platform)) {
        *error = QStringLiteral("Unknown platform \"%1\": use Android, iOS or Desktop.").arg(platform);
        return false;
    }
    serverOverride = parser.value(serverOption);
    webOverride = parser.value(webOption);
    // An explicitly empty --data-dir stays empty, and loadSettings() then reads the bundled file
    // alone.
    dataDir = parser.isSet(dataDirOption) ? parser.value(dataDirOption) : defaultDataDir();
    return true;
}
