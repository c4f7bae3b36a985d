#pragma once

#include "AppHarness.h"
#include "DevService.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceClient.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PurchaseCalls.h"
#include "catalogue/TileBox.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickWindow>
#include <QtTest>

// A whole app on a shown 768 by 1024 window (one layout unit a pixel) against
// a private development service, with the steps the purchase tests share.
class PurchaseFixture
{
public:
    std::unique_ptr<DevService> service;
    std::unique_ptr<AppHarness> app;

    struct Account
    {
        QString token;
        QString uid;
    };

    bool startService()
    {
        service = std::make_unique<DevService>();
        return service->isRunning();
    }

    // Each case: the service's seeded state, and an app not yet started.
    void freshCase()
    {
        service->control(QStringLiteral("reset"));
        app = std::make_unique<AppHarness>(service->base());
    }

    // Logs a sample user in through the service and leaves the token in the
    // store, as an earlier run of the app would.
    Account logIn(const QString &email)
    {
        const DevService::Login login = service->logIn(email);
        if (!login.isValid())
            return {};
        app->storeLogin(login.token, login.uid);
        return {login.token, login.uid};
    }

    bool startApp()
    {
        AppRoot &root = app->start();
        root.window()->resize(768, 1024);
        root.window()->show();
        return QTest::qWaitForWindowExposed(root.window()) && app->waitForHome();
    }

    // A fresh app on the shown window, with the test user logged in when
    // asked.
    bool startFreshApp(bool loggedIn = false)
    {
        app = std::make_unique<AppHarness>(service->base());
        if (loggedIn && logIn(QStringLiteral("test@norvi.local")).token.isEmpty())
            return false;
        return startApp();
    }

    AppRoot &root() { return app->root(); }
    // A button of the section strip on the current screen.
    QQuickItem *sectionButton(const QString &name)
    {
        QQuickItem *strip = Elements::find(root().element(Screens::label(root().navigation().current())),
                                           QStringLiteral("NavButtons"));
        return Elements::find(strip, name);
    }
    // The tiles of the grid on the current screen.
    QList<TileBox *> shownTiles()
    {
        QList<TileBox *> tiles;
        ScrollUI *grid = root().catalogue().grid(root().navigation().current());
        for (QQuickItem *child : grid->container()->childItems())
            if (auto *tile = qobject_cast<TileBox *>(child))
                tiles.append(tile);
        return tiles;
    }
    // A request of the test's own to path, answered after every request to
    // it that the app sent before (the service delays them alike), and what
    // the app's own connection brought has been handled.
    bool waitForALaterAnswer(const QString &path)
    {
        QNetworkAccessManager probe;
        QNetworkRequest request(QUrl(service->api() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        std::unique_ptr<QNetworkReply> reply(probe.post(request, QByteArrayLiteral("version=1.1.58&platform=Android")));
        return QTest::qWaitFor([&] { return reply->isFinished(); }, 30000) && reply->error() == QNetworkReply::NoError
               && QTest::qWaitFor([&] { return !root().service().onlyReadsInFlight(); }, 30000);
    }
    Overlays &overlays() { return root().overlays(); }
    Downloads &downloads() { return root().downloads(); }
    PurchaseCalls &purchases() { return root().catalogue().purchases(); }
    QQuickItem *prompt() { return root().element(Box::PromptBoxNew); }
    bool shown(const QString &box) { return overlays().isShown(box); }

    // The details page of a product, as a tap on its tile in a section opens it.
    bool openProduct(int movieId, const QString &module)
    {
        root().screenState().setModule(module);
        QSignalSpy shownSpy(&root().catalogue(), &Catalogue::productShown);
        root().catalogue().LoadProduct(QString::number(movieId));
        return shownSpy.wait(15000);
    }
    QQuickItem *details() { return root().element(QStringLiteral("Info_131")); }

    // A real tap on a named element, through the window; false when the
    // element is missing or does not lie on the display.
    bool tap(QQuickItem *scope, const QString &name)
    {
        QQuickItem *target = Elements::find(scope, name);
        if (!target || !target->isVisible())
            return false;
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        if (!QRectF(0, 0, 768, 1024).contains(centre))
            return false;
        QTest::mouseClick(root().window(), Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    // What the service holds for an account: its home answer.
    std::optional<ServiceAnswer> serviceHome(const QString &token)
    {
        return ServiceAnswer::parse(service->post(QStringLiteral("api/home/index.xml?api=1.1"),
            {{"token", token}, {"version", "1.1.58"}, {"platform", "Android"}}).body);
    }
    QString serviceBalance(const QString &token)
    {
        const auto home = serviceHome(token);
        return home ? home->text(QStringLiteral("balance")) : QString();
    }
    int servicePurchases(const QString &token)
    {
        const auto home = serviceHome(token);
        return home ? int(home->childrenNamed(QStringLiteral("movieProducts"), QStringLiteral("movie")).size()) : -1;
    }

    // A purchase made at the service, as another phone of the account would:
    // its purchase id (empty when refused). type: 0 rent, 1 buy, 3 stream.
    QString purchaseAtService(const Account &account, int movieId, int type)
    {
        const int productId = movieId * 10 + (type == 3 ? 3 : type + 1);
        const auto answer = ServiceAnswer::parse(
            service->post(QStringLiteral("api/zarnel/purchase/%1/%2.xml?api=1.1").arg(productId).arg(account.uid),
                          {{"token", account.token}, {"id", QString::number(movieId)}, {"type", QString::number(type)},
                           {"version", "1.1.58"}, {"platform", "Android"}, {"fileType", "mp4"},
                           {"spaceAvailable", "100000000000"}})
                .body);
        return answer && answer->isSuccess() ? answer->text(QStringLiteral("movie/ActivePurchase/id")) : QString();
    }
    // A renewal made at the service, as another phone of the account would.
    bool renewAtService(const Account &account, const QString &purchaseId)
    {
        const auto answer = ServiceAnswer::parse(
            service->post(QStringLiteral("api/zarnel/renew_purchase/%1/%2.xml?api=1.1").arg(purchaseId, account.uid),
                          {{"token", account.token}, {"version", "1.1.58"}, {"platform", "Android"}})
                .body);
        return answer && answer->isSuccess();
    }
    // The expiry the service holds for one of the account's purchases.
    QString serviceExpiry(const QString &token, const QString &purchaseId)
    {
        const auto home = serviceHome(token);
        if (!home)
            return {};
        for (const XmlNode &movie : home->childrenNamed(QStringLiteral("movieProducts"), QStringLiteral("movie")))
            if (movie.text(QStringLiteral("ActivePurchase/purchase_id")) == purchaseId)
                return movie.text(QStringLiteral("ActivePurchase/expires"));
        return {};
    }
    // The paths of the API requests the service has received since the reset.
    QStringList received()
    {
        return QString::fromUtf8(service->control(QStringLiteral("requests"))).split(u'\n', Qt::SkipEmptyParts);
    }

    QByteArray media(const QString &name) { return service->get(QStringLiteral("media/") + name).body; }
    QByteArray localFile(const QString &name)
    {
        QFile file(app->dataDir() + QLatin1Char('/') + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
