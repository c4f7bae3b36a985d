#pragma once

#include <QObject>
#include <QString>

class AppRoot;
class QQuickItem;
struct WalletProduct;

// Wallet funding through the app store, the iOS variant's settings row: the
// wallet-funding page (iosFundWallet) lists the store's wallet products, and
// a tap on one buys it.
class WalletFunding : public QObject
{
    Q_OBJECT
public:
    explicit WalletFunding(AppRoot &root);
    // Connects the app store's reports; once.
    void wire();

    // Shows the wallet-funding page and asks the store for its products; on
    // any platform but iOS it goes straight back to the settings page.
    void getiOSProducts();
    void Transaction(const QString &productId);
    QQuickItem *page() const { return m_page; }

private:
    void showProducts(const QList<WalletProduct> &products);

    AppRoot &m_root;
    QQuickItem *m_page = nullptr;
};
