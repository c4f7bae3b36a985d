#pragma once

#include "AccountDriver.h"
#include "WindowInput.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "account/Login.h"
#include "app/AppRoot.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "downloads/DownloadTileBox.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

// What a user does around My Box on a shown window, with real taps and
// keys: open and close the box, log in from it, log out from Settings, open
// the Movies list. Failures are recorded in the running test case.
class BoxSession
{
public:
    BoxSession(AppHarness &app, AccountDriver &input) : m_app(app), m_input(input) {}

    AppRoot &root() const { return m_app.root(); }
    QQuickWindow *window() const { return root().window(); }
    Downloads &downloads() const { return root().downloads(); }
    QQuickItem *screen() const { return root().element(Screens::label(root().navigation().current())); }

    // The movies of the box, newest first.
    QStringList boxTitles() const
    {
        QStringList titles;
        for (DownloadTile *tile : downloads().box().tiles(DownloadsBox::List::Movies))
            titles.append(tile->title);
        return titles;
    }
    DownloadTileBox *boxTile(const QString &title) const
    {
        for (DownloadTile *tile : downloads().box().tiles(DownloadsBox::List::Movies))
            if (tile->title == title)
                return static_cast<DownloadTileBox *>(tile);
        return nullptr;
    }
    void tapSection(const QString &button)
    {
        WindowInput::tap(window(), Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")), button));
    }
    void tapMyBox()
    {
        // A download that finishes at start shows "Saving Movie" over the
        // display until its report is answered; the user waits for it too.
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 30000);
        tapSection(QStringLiteral("myBtn"));
    }
    void closeTheBox()
    {
        WindowInput::tap(window(), Elements::find(downloads().box().item(), QStringLiteral("Hide")));
        QTRY_VERIFY_WITH_TIMEOUT(!downloads().isDownloadBoxOpen(), 5000);
    }
    void logOutFromSettings()
    {
        tapSection(QStringLiteral("settingsBtn"));
        QQuickItem *page = root().account().settings().page();
        QTRY_VERIFY_WITH_TIMEOUT(page && page->isVisible(), 15000);
        QVERIFY(m_input.tap(page, QStringLiteral("Settings_257")));
        QQuickItem *prompt = root().element(Box::PromptBox);
        QTRY_COMPARE_WITH_TIMEOUT(Elements::text(prompt, QStringLiteral("title")), QStringLiteral("Confirm Logout"), 5000);
        QSignalSpy restarted(&root(), &AppRoot::startSequenceFinished);
        QVERIFY(m_input.tap(prompt, QStringLiteral("confirm")));
        QTRY_COMPARE_WITH_TIMEOUT(restarted.size(), 1, 15000);
        QVERIFY(!root().session().isLoggedIn());
        QVERIFY(m_app.waitForHome());
    }
    // My Box opens the login box for a logged-out user; a login there goes on to My Box.
    void logInFromMyBox(const QString &email, const QString &uid)
    {
        tapMyBox();
        QQuickItem *modal = root().element(Box::loginModal);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::loginModal), 5000);
        if (downloads().isDownloadBoxOpen())
            closeTheBox();
        QVERIFY(m_input.typeInto(modal, QStringLiteral("Email"), email));
        QVERIFY(m_input.typeInto(modal, QStringLiteral("Password"), QStringLiteral("secret123")));
        QSignalSpy joined(&root().account().login(), &Login::joinFinished);
        QVERIFY(m_input.tap(modal, QStringLiteral("joinBtn")));
        QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 15000);
        QCOMPARE(joined.first().first().toBool(), true);
        QCOMPARE(root().store().text(StoreKey::uid), uid);
    }
    QList<TileBox *> movieTiles() const
    {
        return Elements::findAll<TileBox>(root().catalogue().grid(root().navigation().current())->container());
    }
    // The Movies section from the side strip, there on every page.
    QList<TileBox *> openMovies()
    {
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        tapSection(QStringLiteral("boxBtn"));
        if (!shown.wait(15000))
            return {};
        return movieTiles();
    }

private:
    AppHarness &m_app;
    AccountDriver &m_input;
};
