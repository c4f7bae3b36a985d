#pragma once

#include <QString>

// The device-identity extension: phones report their IMEI, which the login
// requests send along. Machines without a modem have none.
class DeviceIdentity
{
public:
    virtual ~DeviceIdentity() = default;
    virtual QString imei() const = 0;
};

// This platform has no modem: the IMEI is empty ("not supported").
class NoDeviceIdentity : public DeviceIdentity
{
public:
    QString imei() const override { return {}; }
};

// Test double with a fixed IMEI.
class FixedDeviceIdentity : public DeviceIdentity
{
public:
    explicit FixedDeviceIdentity(QString imei) : m_imei(std::move(imei)) {}
    QString imei() const override { return m_imei; }

private:
    QString m_imei;
};
