#pragma once

#include <QObject>

class QNetworkInformation;

// The link this device reaches the network through, as far as downloads
// care: its kind and whether it is metered (charged by the byte). changed()
// follows every change of either.
class NetworkLink : public QObject
{
    Q_OBJECT
public:
    enum class Medium { Unknown, WiFi, Wired, Mobile, Other };
    using QObject::QObject;
    virtual Medium medium() const = 0;
    virtual bool isMetered() const = 0;
    // A link to save bytes on: metered, or a mobile network. A link that
    // cannot be read counts as free, so that a machine that cannot tell
    // never holds downloads back for good.
    bool isCostly() const { return isMetered() || medium() == Medium::Mobile; }

signals:
    void changed();
};

// Qt's network information: the NetworkManager backend on Linux, the
// system's own elsewhere. Loaded at the first question, not at start-up.
class SystemNetworkLink : public NetworkLink
{
    Q_OBJECT
public:
    using NetworkLink::NetworkLink;
    Medium medium() const override;
    bool isMetered() const override;

private:
    QNetworkInformation *information() const;
    mutable bool m_loaded = false;
};

// Test double: the test switches the link; it starts on Wi-Fi.
class TestNetworkLink : public NetworkLink
{
    Q_OBJECT
public:
    using NetworkLink::NetworkLink;
    Medium medium() const override { return m_medium; }
    bool isMetered() const override { return m_metered; }
    void switchTo(Medium medium, bool metered)
    {
        m_medium = medium;
        m_metered = metered;
        emit changed();
    }

private:
    Medium m_medium = Medium::WiFi;
    bool m_metered = false;
};
