/*
 * Carries a wallet purchase through the app store's asynchronous signals, so wire has to run
 * before getiOSProducts opens the page and asks for products. The answer reaches showProducts,
 * which builds one tappable row per product, and a tap hands its product id to Transaction. The
 * busy overlay goes up before each store request and comes down in the handler of the signal that
 * answers it.
 */
#include "WalletFunding.h"

#include "Account.h"
#include "AccountSettings.h"
#include "home/HomeFeed.h"
#include "core/Elements.h"
#include "core/Overlays.h"
#include "core/Texts.h"
#include "catalogue/Catalogue.h"
#include "core/Ground.h"
#include "core/Session.h"
#include "platform/Platform.h"

#include <QPointer>

namespace {
const QString fundTitle = QStringLiteral("Fund Wallet");
// Far above what a store sells.
constexpr int maxProducts = 50;
constexpr qreal productStep = 130;
}

WalletFunding::WalletFunding(const Ground &ground, Account &account, Catalogue &catalogue, HomeFeed &home, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
    , m_catalogue(catalogue)
    , m_home(home)
{
}

void WalletFunding::wire()
{
    // Without a store nothing is connected; getiOSProducts then goes back to the settings and
    // Transaction does nothing.
    AppStore *store = m_ground.platform.store.get();
    if (!store)
        return;
    connect(store, &AppStore::productsReady, this, [this](const QList<WalletProduct> &products) { showProducts(products); });
    connect(store, &AppStore::purchased, this, [this] {
        m_ground.overlays.DoneBusy();
        // The home answer brings the new balance.
        m_home.DoRefreshHomeView();
        m_ground.overlays.ShowAlert(fundTitle, QStringLiteral("Thank you. Your wallet is being credited."));
    });
    connect(store, &AppStore::purchaseFailed, this, [this] {
        m_ground.overlays.DoneBusy();
        m_ground.overlays.ShowAlert(fundTitle, QStringLiteral("The purchase did not go through. Your wallet was not charged."));
    });
}

void WalletFunding::getiOSProducts()
{
    AccountSettings &settings = m_account.settings();
    m_page = settings.showPageInList(fundTitle, QStringLiteral("Add money to your wallet."),
                                     QStringLiteral("FundWalletPage.qml"));
    AppStore *store = m_ground.platform.store.get();
    // The null test on store has to stand before isSupported, which is called through it.
    if (!m_page || m_ground.session.platformName() != QLatin1String("iOS") || !store || !store->isSupported()) {
        settings.ShowSettings();
        return;
    }
    m_page->setProperty("deviceSupported", true);
    Elements::onTap(m_page, QStringLiteral("ForgotbackButton"), m_page, [&settings] { settings.ShowSettings(); });
    // Raised before the request, so that an answer arriving at once still finds it to take down.
    m_ground.overlays.GetBusy(Texts::pleaseWait);
    store->requestProducts();
}

void WalletFunding::showProducts(const QList<WalletProduct> &products)
{
    // Comes before the early returns, so a missing page or list cannot leave the overlay up.
    m_ground.overlays.DoneBusy();
    QQuickItem *list = m_page ? Elements::find(m_page, QStringLiteral("Products")) : nullptr;
    if (!list)
        return;
    Elements::setVisible(m_page, QStringLiteral("NoProducts"), products.isEmpty());
    qreal y = 0;
    // Rows sit at y 0, 130, 260 and so on; three products give the list a height of 390.
    for (const WalletProduct &product : products.mid(0, maxProducts)) {
        QQuickItem *row = m_catalogue.createItem(QStringLiteral("SettingsRow.qml"), list);
        if (!row)
            return;
        row->setObjectName(QStringLiteral("productInfo"));
        row->setProperty("title", product.description);
        row->setProperty("detail", product.confirmationMessage);
        row->setY(y);
        y += productStep;
        // The id is copied into the handler because product refers to a temporary list that is
        // gone by the time of a tap.
        Elements::onTap(row, QStringLiteral("btn"), row, [this, id = product.productId] { Transaction(id); });
    }
    list->setHeight(y);
}

void WalletFunding::Transaction(const QString &productId)
{
    AppStore *store = m_ground.platform.store.get();
    if (!store)
        return;
    m_ground.overlays.GetBusy(Texts::processing);
    store->purchase(productId);
}
