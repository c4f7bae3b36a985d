#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// The seven service addresses of one environment mode, all formed from the
// mode's server base address B.
struct ServiceAddresses
{
    QString API;
    QString IMAGE;
    QString IMAGE_OMBREL;
    QString IMAGE_MUSIC;
    QString BANNER;
    QString VIDEO;
    QString TAMVOR_PLAYLIST;

    static ServiceAddresses fromBase(const QString &base);
    bool isSet() const { return !API.isEmpty(); }
};

// Service credentials, supplied with the deployment in the settings file.
struct ServiceCredentials
{
    QString FACEBOOK_APP_ID;
    QString AIRSHIP_KEY;
    QString AIRSHIP_SECRET;
    QString GCM_PROJECT_NUMBER;
    bool USE_URBAN_AIRSHIP = true;
    QString ANALYTICS_ID;
};

// Everything fixed before the start sequence runs: what the command line and
// the settings file say. The start sequence takes the client's identity from it.
struct AppConfig
{
    static inline const QStringList modes{QStringLiteral("local"), QStringLiteral("staging"),
                                          QStringLiteral("vpc"), QStringLiteral("live")};
    static inline const QStringList platforms{QStringLiteral("Android"), QStringLiteral("iOS"),
                                              QStringLiteral("Desktop")};

    QString mode = QStringLiteral("live");
    QString platform = QStringLiteral("Android");
    QString dataDir;            // the application storage directory
    QString serverOverride;     // --server: B of the active mode
    QString webOverride;        // --web: the public web base
    bool windowed = true;       // false in tests: no window is shown

    // Loaded from the settings files.
    QMap<QString, QString> serverBases;   // mode -> B
    QString webBase;
    QString liveServerUrl;
    ServiceCredentials credentials;

    // The server base of the active mode (the --server override wins);
    // empty for a mode that is not one of the four.
    QString serverBase() const;
    QString publicWebBase() const { return webOverride.isEmpty() ? webBase : webOverride; }
    ServiceAddresses addresses() const;

    // Reads the bundled defaults, then "norvi.conf" in dataDir if present.
    void loadSettings();

    // Parses argv. Returns false with a message in *error when an option is
    // invalid; --help and --version exit from inside, as QCommandLineParser does.
    bool parseCommandLine(const QStringList &arguments, QString *error);

    static QString defaultDataDir();
};
