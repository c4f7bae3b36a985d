#include "NetworkLink.h"

#include "core/Logging.h"

#include <QNetworkInformation>

// The backend is loaded when downloads first ask (the setting on, a download
// to start), not at start-up: the NetworkManager backend talks to the system
// bus, and an app whose downloads may use any link never needs it.
QNetworkInformation *SystemNetworkLink::information() const
{
    if (m_loaded)
        return QNetworkInformation::instance();
    m_loaded = true;
    if (!QNetworkInformation::instance()
        && !QNetworkInformation::loadBackendByName(QStringLiteral("networkmanager")))
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::TransportMedium
                                                   | QNetworkInformation::Feature::Metered);
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info) {
        qCInfo(lcDownloads) << "this machine does not tell its network link: every link counts as free";
        return nullptr;
    }
    qCInfo(lcDownloads) << "network link read through" << info->backendName();
    auto *self = const_cast<SystemNetworkLink *>(this);
    connect(info, &QNetworkInformation::transportMediumChanged, self, &NetworkLink::changed);
    connect(info, &QNetworkInformation::isMeteredChanged, self, &NetworkLink::changed);
    return info;
}

NetworkLink::Medium SystemNetworkLink::medium() const
{
    const QNetworkInformation *info = information();
    if (!info)
        return Medium::Unknown;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi: return Medium::WiFi;
    case QNetworkInformation::TransportMedium::Ethernet: return Medium::Wired;
    case QNetworkInformation::TransportMedium::Cellular: return Medium::Mobile;
    case QNetworkInformation::TransportMedium::Bluetooth: return Medium::Other;
    case QNetworkInformation::TransportMedium::Unknown: break;
    }
    return Medium::Unknown;
}

bool SystemNetworkLink::isMetered() const
{
    const QNetworkInformation *info = information();
    return info && info->isMetered();
}
