#pragma once

#include <QObject>
#include <QString>

// In-app purchase of wallet funding (only the iOS variant offers it).
class AppStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isSupported() const = 0;
    virtual void purchase(const QString &productId) = 0;

signals:
    void purchased(const QString &productId, const QString &receipt);
    void purchaseFailed(const QString &productId, const QString &reason);
};

class NoAppStore : public AppStore
{
    Q_OBJECT
public:
    using AppStore::AppStore;
    bool isSupported() const override { return false; }
    void purchase(const QString &productId) override { emit purchaseFailed(productId, QStringLiteral("not supported")); }
};

class TestAppStore : public AppStore
{
    Q_OBJECT
public:
    using AppStore::AppStore;
    bool isSupported() const override { return true; }
    void purchase(const QString &productId) override { requested.append(productId); }
    QStringList requested;
};
