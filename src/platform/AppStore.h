/*
 * Separates asking for wallet funding from learning the outcome: callers make requests through the
 * virtual methods and get the answers as signals. One subclass answers each request from inside
 * the call itself, so its listeners must be connected beforehand; the other lets a test supply the
 * products and decide when a purchase ends.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>

// One wallet top-up the store sells.
struct WalletProduct
{
    QString productId;
    QString description;
    QString confirmationMessage;
};

// In-app purchase of wallet funding (only the iOS variant offers it).
class AppStore : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isSupported() const = 0;
    // Asks for the wallet products; the answer is productsReady.
    virtual void requestProducts() = 0;
    virtual void purchase(const QString &productId) = 0;

signals:
    void productsReady(const QList<WalletProduct> &products);
    void purchased(const QString &productId, const QString &receipt);
    void purchaseFailed(const QString &productId, const QString &reason);
};

class NoAppStore : public AppStore
{
    Q_OBJECT
public:
    using AppStore::AppStore;
    bool isSupported() const override { return false; }
    void requestProducts() override { emit productsReady({}); }
    void purchase(const QString &productId) override { emit purchaseFailed(productId, QStringLiteral("not supported")); }
};

class TestAppStore : public AppStore
{
    Q_OBJECT
public:
    using AppStore::AppStore;
    bool isSupported() const override { return true; }
    void requestProducts() override { emit productsReady(products); }
    // Emits nothing, so a purchase stays pending until the test emits purchased or purchaseFailed
    // itself.
    void purchase(const QString &productId) override { requested.append(productId); }
    QList<WalletProduct> products;
    QStringList requested;
};
