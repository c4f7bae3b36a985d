#pragma once

#include <QObject>
#include <QString>

class Account;
class Catalogue;
class HomeFeed;
class QQuickItem;
struct WalletProduct;
struct Ground;

// Wallet funding through the app store, the iOS variant's settings row: the
// wallet-funding page (iosFundWallet) lists the store's wallet products, and
// a tap on one buys it.
class WalletFunding : public QObject
{
    Q_OBJECT
public:
    // Its rows are made by the catalogue; a credited wallet reloads the home
    // view.
    WalletFunding(const Ground &ground, Account &account, Catalogue &catalogue, HomeFeed &home, QObject *parent = nullptr);
    // Connects the app store's reports; once.
    void wire();

    // Shows the wallet-funding page and asks the store for its products; on
    // any platform but iOS it goes straight back to the settings page.
    void getiOSProducts();
    void Transaction(const QString &productId);
    QQuickItem *page() const { return m_page; }

private:
    void showProducts(const QList<WalletProduct> &products);

    const Ground &m_ground;
    Account &m_account;
    Catalogue &m_catalogue;
    HomeFeed &m_home;
    QQuickItem *m_page = nullptr;
};
