#include "ServiceSuite.h"
#include "../ui/ScreenChecks.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "platform/SystemBrowser.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QUrlQuery>
#include <QtTest>

// Ways a new user moves around the app: the section strip from a details
// page, the music tab bar once the music section is left, the back key on a
// page with its own back button, live TV on a device without a browser, the
// search field's hint. Real
// taps and keys on the window against the development service; what is seen
// is read from the grabbed frame.
class WalkthroughTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }

    AppRoot &startApp(bool loggedIn)
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        if (loggedIn)
            [&] { QVERIFY(m_app->storeTestUserLogin(*m_service)); }();
        [&] { QVERIFY(m_app->startOnWindow(QSize(432, 768))); }();
        return root();
    }
    QImage grab(const QString &name) { return ScreenChecks::keptFrame(window(), QStringLiteral("walk-") + name); }
    QQuickItem *onScreen(Screen screen, const QString &name)
    {
        return Elements::find(root().element(Screens::label(screen)), name);
    }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(QRectF(QPointF(0, 0), window()->size()).contains(ScreenChecks::onWindow(item).center()));
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenChecks::onWindow(item).center().toPoint());
    }
    // Taps the strip button of the screen on show.
    void tapSection(const QString &button) { tap(onScreen(root().navigation().current(), button)); }
    void openFirstProduct()
    {
        ScrollUI *grid = root().catalogue().grid(root().navigation().current());
        QVERIFY(grid && grid->container());
        QVERIFY(QTest::qWaitFor([&] { return grid->obj() && grid->obj()->isAtRest(); }, 15000));
        const QList<TileBox *> tiles = Elements::findAll<TileBox>(grid->container());
        QVERIFY(!tiles.isEmpty());
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        tap(tiles.first());
        QVERIFY(product.wait(15000));
        QCOMPARE(root().navigation().current(), Screen::Info);
    }
    QString thumbsTitle() { return Elements::text(onScreen(Screen::Thumbs, QStringLiteral("Header")), QStringLiteral("Title")); }
    QString thumbsCaption() { return Elements::text(onScreen(Screen::Thumbs, QStringLiteral("Header")), QStringLiteral("Caption")); }

    QQuickItem *searchField() { return Elements::find(root().catalogue().searchBox(), QStringLiteral("searchText")); }
    // What a region of the window shows, to compare with the same region later.
    QImage regionOf(const QImage &frame, QQuickItem *item) { return frame.copy(ScreenChecks::onWindow(item).toRect()); }
    // Types into the search field and sends the search with Return.
    void search(const QString &keyword)
    {
        QQuickItem *field = searchField();
        tap(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
        for (QChar c : keyword)
            QTest::keyClick(window(), c.toLatin1());
        QTest::keyClick(window(), Qt::Key_Return);
    }

private slots:
    // Every button of the section strip works on a details page, as it does
    // on a list; leaving My Box puts the user back on a page whose strip works.
    void theSectionStripWorksOnADetailsPage_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("module"); // the list then shown, or empty
        QTest::addColumn<QString>("box");    // the box then shown, or empty
        QTest::newRow("Movies") << "boxBtn" << "movies" << "";
        QTest::newRow("Trailers") << "trailerBtn" << "trailers" << "";
        QTest::newRow("Clips") << "ombrelBtn" << "ombrel" << "";
        QTest::newRow("Home") << "logo" << "" << "";
        QTest::newRow("My Box, logged out") << "myBtn" << "" << Box::loginModal;
        QTest::newRow("Exit") << "exitBtn" << "" << Box::PromptBox;
    }
    void theSectionStripWorksOnADetailsPage()
    {
        QFETCH(QString, button);
        QFETCH(QString, module);
        QFETCH(QString, box);
        AppRoot &app = startApp(false);
        openFirstProduct();
        grab(QStringLiteral("details-") + button);

        QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
        tapSection(button);
        if (!box.isEmpty()) {
            QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(box), 15000);
            if (box == Box::PromptBox)
                QCOMPARE(Elements::text(app.element(Box::PromptBox), QStringLiteral("title")), QStringLiteral("Confirm Exit"));
            // Closing the box leaves the details page, and its strip still works.
            QTest::keyClick(window(), Qt::Key_Escape);
            QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(box), 15000);
            QCOMPARE(app.navigation().current(), Screen::Info);
            tapSection(QStringLiteral("boxBtn"));
            module = QStringLiteral("movies");
        }
        QVERIFY(listed.wait(15000));
        QVERIFY(app.navigation().current() != Screen::Info);
        if (!module.isEmpty())
            QCOMPARE(app.screenState().module(), module);
        const QImage frame = grab(QStringLiteral("after-") + button);
        // The details page's back button is gone from the window.
        QQuickItem *back = onScreen(Screen::Info, QStringLiteral("BackBtn"));
        QVERIFY(!back->isVisible());
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(back->childItems().first()).toRect(),
                                      QColor(0x232a33)) < 0.3);
    }

    // Once the music section is left for another page on the same screen, its
    // tab bar draws nothing there: not over the title bar, not over a box's
    // dimmed overlay.
    void theMusicTabBarIsGoneOnceLeft_data()
    {
        QTest::addColumn<QStringList>("route");
        QTest::newRow("music, settings") << QStringList{"musicBtn", "settingsBtn"};
        QTest::newRow("music, settings, movies") << QStringList{"musicBtn", "settingsBtn", "boxBtn"};
        QTest::newRow("music, movies") << QStringList{"musicBtn", "boxBtn"};
        QTest::newRow("music, home, settings") << QStringList{"musicBtn", "logo", "settingsBtn"};
    }
    void theMusicTabBarIsGoneOnceLeft()
    {
        QFETCH(QStringList, route);
        AppRoot &app = startApp(true);
        QSignalSpy tabs(&app.catalogue().music(), &MusicCatalogue::tabsShown);
        tapSection(route.first());
        QVERIFY(tabs.wait(15000));
        QQuickItem *bar = onScreen(Screen::Thumbs, QStringLiteral("TamvorTab"));
        QVERIFY(bar && bar->isVisible());
        QQuickItem *trending = Elements::find(bar, QStringLiteral("hotbox"));
        // The tab button is drawn where it stands while music is shown.
        QVERIFY(ScreenChecks::shareOf(grab(QStringLiteral("music")), ScreenChecks::onWindow(trending).toRect(),
                                      QColor(0x1a1f26)) > 0.3);

        for (const QString &button : route.mid(1)) {
            const QString before = thumbsTitle();
            QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
            tapSection(button);
            if (button == QLatin1String("settingsBtn"))
                QTRY_VERIFY_WITH_TIMEOUT(thumbsTitle() == QStringLiteral("Account Settings") && thumbsTitle() != before, 15000);
            else
                QVERIFY(listed.wait(15000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(app.navigation().current() == Screen::Thumbs || app.navigation().current() == Screen::View, 15000);
        QVERIFY(!bar->isVisible());
        app.overlays().ShowPrompt(QStringLiteral("Confirm Logout"), QStringLiteral("Sure?"), {});
        const QImage frame = grab(QStringLiteral("left-music-") + route.join(QLatin1Char('-')));
        // Nowhere on the window is a tab button drawn: its face and caption
        // would show in the title bar band, where the page has none.
        QQuickItem *navigator = onScreen(app.navigation().current(), QStringLiteral("Navigator"));
        const QRect band = ScreenChecks::onWindow(navigator).toRect() & frame.rect();
        QVERIFY(!band.isEmpty());
        QVERIFY2(ScreenChecks::shareOf(frame, band, QColor(0x1a1f26)) < 0.05, "a tab button is drawn over the title bar");
        QVERIFY2(ScreenChecks::shareOf(frame, band, QColor(0xff5a36)) < 0.01, "the tab marker is drawn over the title bar");
        QTest::keyClick(window(), Qt::Key_Escape);
    }

    // The back key on the Change Password page does what its "‹ Settings"
    // button does; with an alert over the page it closes the alert only.
    void theBackKeyLeavesChangePasswordForSettings()
    {
        AppRoot &app = startApp(true);
        tapSection(QStringLiteral("settingsBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(thumbsTitle() == QStringLiteral("Account Settings"), 15000);
        QQuickItem *change = Elements::find(onScreen(Screen::Thumbs, QStringLiteral("Container")),
                                            QStringLiteral("changePasswordBtn_259"));
        tap(change);
        QTRY_VERIFY_WITH_TIMEOUT(thumbsTitle() == QStringLiteral("Change Password"), 15000);
        QQuickItem *submit = Elements::find(onScreen(Screen::Thumbs, QStringLiteral("Container")), QStringLiteral("submitButton"));
        tap(submit);
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::AlertBox), 15000);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!app.overlays().isShown(Box::AlertBox));
        QCOMPARE(thumbsTitle(), QStringLiteral("Change Password"));

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(thumbsTitle() == QStringLiteral("Account Settings"), 15000);
        QVERIFY(Elements::find(onScreen(Screen::Thumbs, QStringLiteral("Container")), QStringLiteral("changePasswordBtn_259")));
        grab(QStringLiteral("settings-after-back"));
        // On the settings page, as on every page but the home list, the back
        // key goes home, without asking to leave the app.
        QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(listed.wait(15000));
        QVERIFY(app.screenState().module().isEmpty());
        QCOMPARE(app.navigation().navigatorLook(), 1);
        QVERIFY(!app.overlays().isShown(Box::PromptBox));
    }

    // Live TV on a device without a browser says so; with a browser it just
    // opens, with no box.
    void liveWithoutABrowserTellsTheUser_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("no browser") << true;
        QTest::newRow("a browser") << false;
    }
    void liveWithoutABrowserTellsTheUser()
    {
        QFETCH(bool, missing);
        AppRoot &app = startApp(false);
        m_app->browser().missing = missing;
        tapSection(QStringLiteral("liveBtn"));
        QCOMPARE(m_app->browser().opened.size(), 1);
        QVERIFY(m_app->browser().opened.first().toString().endsWith(QLatin1String("pazmur")));
        QCOMPARE(app.overlays().isShown(Box::AlertBox), missing);
        if (!missing)
            return;
        QQuickItem *alert = app.element(Box::AlertBox);
        QCOMPARE(Elements::text(alert, QStringLiteral("title")), QStringLiteral("No Web Browser"));
        QVERIFY(Elements::text(alert, QStringLiteral("message")).contains(QLatin1String("no web browser")));
        const QImage frame = grab(QStringLiteral("live-no-browser"));
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(alert).toRect(), QColor(0x0f1216)) < 0.9);
        tap(Elements::find(alert, QStringLiteral("ok")));
        QVERIFY(!app.overlays().isShown(Box::AlertBox));
    }

    // The search field gives its hint back whenever the user leaves it
    // empty: after a search sent from an empty field, and after clearing the
    // keyword of a search shown and leaving the field by Return or by a tap
    // elsewhere. The field then looks as it did before any search.
    void theSearchHintComesBack_data()
    {
        QTest::addColumn<QString>("keyword"); // searched first, then cleared
        QTest::addColumn<bool>("leaveByTap"); // else by Return, which searches again
        QTest::newRow("Return in the empty field") << "" << false;
        QTest::newRow("a search cleared, then Return") << "harbour" << false;
        QTest::newRow("a search cleared, then a tap beside the field") << "harbour" << true;
    }
    void theSearchHintComesBack()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, leaveByTap);
        AppRoot &app = startApp(false);
        QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
        tapSection(QStringLiteral("boxBtn"));
        QVERIFY(listed.wait(15000));
        SearchBox *box = app.catalogue().searchBox();
        QQuickItem *field = searchField();
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), SearchBox::hint);
        const QImage fresh = regionOf(grab(QStringLiteral("search-fresh")), field);

        if (!keyword.isEmpty()) {
            search(keyword);
            QVERIFY(listed.wait(15000));
            QVERIFY(thumbsCaption().contains(keyword));
            // Sending the search ends the typing; the keyword stays in view.
            QVERIFY(!field->hasActiveFocus());
            QCOMPARE(box->text(), keyword);
            QVERIFY(regionOf(grab(QStringLiteral("search-") + keyword), field) != fresh);
            tap(field);
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
            QCOMPARE(box->text(), keyword);
            for (int i = 0; i < keyword.size(); ++i)
                QTest::keyClick(window(), Qt::Key_Backspace);
            QCOMPARE(box->text(), QString());
        } else {
            tap(field);
            QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
            QCOMPARE(box->text(), QString());
        }
        if (leaveByTap) {
            tap(Elements::find(onScreen(Screen::Thumbs, QStringLiteral("Header")), QStringLiteral("Title")));
        } else {
            QTest::keyClick(window(), Qt::Key_Return);
            QVERIFY(listed.wait(15000));
            QCOMPARE(app.catalogue().searchkeyword, QString());
        }
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(box->text(), SearchBox::hint);
        QVERIFY(!Elements::find(box, QStringLiteral("searchButton"))->isEnabled());
        QCOMPARE(regionOf(grab(QStringLiteral("search-hint-back")), field), fresh);
    }

    // Live TV opens in the browser and leaves the page under it alone: after
    // the "No Web Browser" alert the title bar, the mark in the strip, the
    // search field and the music search results are as they were.
    void liveLeavesTheMusicSearchAsItWas()
    {
        AppRoot &app = startApp(false);
        m_app->browser().missing = true;
        QSignalSpy tabs(&app.catalogue().music(), &MusicCatalogue::tabsShown);
        QSignalSpy results(&app.catalogue().music(), &MusicCatalogue::searchShown);
        tapSection(QStringLiteral("musicBtn"));
        QVERIFY(tabs.wait(15000));
        search(QStringLiteral("Kaya"));
        QVERIFY(results.wait(15000));
        const QString caption = thumbsCaption();
        QVERIFY(caption.contains(QRegularExpression(QStringLiteral("^[0-9]+ results? found for \""))));
        QQuickItem *navigator = onScreen(Screen::Thumbs, QStringLiteral("Navigator"));
        QQuickItem *strip = onScreen(Screen::Thumbs, QStringLiteral("NavButtons"));
        QCOMPARE(strip->property("currentButton").toString(), QStringLiteral("musicBtn"));
        const QImage before = grab(QStringLiteral("live-music-search"));

        tapSection(QStringLiteral("liveBtn"));
        QVERIFY(app.overlays().isShown(Box::AlertBox));
        tap(Elements::find(app.element(Box::AlertBox), QStringLiteral("ok")));
        QVERIFY(!app.overlays().isShown(Box::AlertBox));

        const QImage after = grab(QStringLiteral("live-music-search-after-alert"));
        QCOMPARE(regionOf(after, navigator), regionOf(before, navigator));
        QCOMPARE(regionOf(after, searchField()), regionOf(before, searchField()));
        QCOMPARE(app.catalogue().searchBox()->text(), QStringLiteral("Kaya"));
        QCOMPARE(thumbsCaption(), caption);
        QCOMPARE(strip->property("currentButton").toString(), QStringLiteral("musicBtn"));
        QVERIFY(app.screenState().searchNow());
        QCOMPARE(app.screenState().pageSearched(), QStringLiteral("music"));
        // A new search from the same field still searches the music.
        search(QStringLiteral("DJ"));
        QVERIFY(results.wait(15000));
        QVERIFY(thumbsCaption().contains(QRegularExpression(QStringLiteral("^[0-9]+ results? found for \""))));
    }

    // A section behind the login whose login box is closed unused leaves the
    // search where it was: Movies, a details page, Settings logged out, the
    // box closed, Back, then a search goes to the Movies search, as the
    // service receives it.
    void aLoginBoxClosedUnusedLeavesTheSearchAsItWas()
    {
        AppRoot &app = startApp(false);
        QSignalSpy listed(&app.catalogue(), &Catalogue::listShown);
        tapSection(QStringLiteral("boxBtn"));
        QVERIFY(listed.wait(15000));
        QCOMPARE(app.screenState().module(), QStringLiteral("movies"));
        openFirstProduct();

        tapSection(QStringLiteral("settingsBtn"));
        QTRY_VERIFY_WITH_TIMEOUT(app.overlays().isShown(Box::loginModal), 15000);
        tap(Elements::find(app.element(Box::loginModal), QStringLiteral("closeFormBtn")));
        QTRY_VERIFY_WITH_TIMEOUT(!app.overlays().isShown(Box::loginModal), 15000);
        QCOMPARE(app.navigation().current(), Screen::Info);

        // Back shows the Movies list kept from before.
        // (the button item is a zero-sized anchor; its face is what is drawn)
        tap(onScreen(Screen::Info, QStringLiteral("BackBtn"))->childItems().first());
        QTRY_VERIFY_WITH_TIMEOUT(app.navigation().current() != Screen::Info, 15000);
        QCOMPARE(app.screenState().module(), QStringLiteral("movies"));

        m_service->control(QStringLiteral("reset"));
        listed.clear();
        search(QStringLiteral("abc"));
        QVERIFY(listed.wait(15000));
        const QStringList received = QString::fromUtf8(m_service->control(QStringLiteral("requests")))
                                         .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(received, QStringList{QStringLiteral("api/zarnel.xml")});
        QUrl sent;
        for (const QUrl &url : m_app->finishedRequests())
            if (url.path().contains(QLatin1String("/api/")))
                sent = url;
        QCOMPARE(sent.path().section(QLatin1Char('/'), -1), QStringLiteral("zarnel.xml"));
        QCOMPARE(QUrlQuery(sent).queryItemValue(QStringLiteral("keyword")), QStringLiteral("abc"));
        QVERIFY(app.screenState().searchNow());
        QCOMPARE(app.screenState().pageSearched(), QStringLiteral("movies"));
    }
};

QTEST_MAIN(WalkthroughTest)
#include "tst_walkthrough.moc"
