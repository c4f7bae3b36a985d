/*
 * Drives navigation, scaling, overlays and the back key in an app started without its service,
 * then reads the results from the screen state, the items and the harness's records of browser,
 * analytics and exit calls. A test reaches its screen either with gotoScreen or by handing a
 * parsed answer to the catalogue. The choice matters for the back key: showing the home list arms
 * the exit confirmation, while going on to a list, details or Registration disarms it. Most checks
 * follow the call directly, so the effects they read must be in place when it returns.
 */
#include "AppHarness.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "catalogue/Catalogue.h"

#include <QQuickWindow>
#include <QtTest>

class NavigationTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppHarness> m_app;

    // The returned reference points into m_app, so it is good until cleanup() or the next
    // startApp.
    AppRoot &startApp(const QString &platform = QStringLiteral("Android"))
    {
        m_app = AppHarness::startedWithoutService(platform);
        return m_app->root();
    }
    // The home list, with a banner: on a phone it stands on View.
    void showHome(AppRoot &root)
    {
        // One banner and one movie are enough to fill the home. The answer goes straight to the
        // display code, with no request in between.
        const auto answer = ServiceAnswer::parse("<r><status>SUCCESS</status><caption>norvi</caption>"
                                                 "<banners><banner><id>1</id></banner></banners>"
                                                 "<movies><Movie><movie_id>1</movie_id></Movie></movies></r>");
        root.catalogue().DisplayHome(*answer);
    }
    // Names such as "Navigator" occur on several screens, so the search starts at the given
    // screen's own element and not at the root.
    QQuickItem *onScreen(AppRoot &root, Screen screen, const QString &name)
    {
        return Elements::find(root.element(Screens::label(screen)), name);
    }

private slots:
    // Destroys the app after each data row, so every row of the tables below starts from a new
    // one.
    void cleanup() { m_app.reset(); }

    void resize_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("display");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<int>("sw");
        QTest::addColumn<int>("sh");
        QTest::addColumn<qreal>("contentX");
        QTest::addColumn<qreal>("navigatorX");
        QTest::addColumn<bool>("sidePanel");
        // On phones and tablets the layout is 768 units wide and the scale is width / 768: 720 /
        // 768 = 0.9375. The height is 768 x 1280 / 720 = 1365.33, cut to 1365.
        QTest::newRow("720-wide phone") << "Android" << QSize(720, 1280) << false << 0.9375 << 768 << 1365 << 110.0 << 20.0 << false;
        QTest::newRow("1536-wide tablet") << "Android" << QSize(1536, 2048) << false << 2.0 << 768 << 1024 << 110.0 << 20.0 << false;
        // The desktop's content stands right of the section strip and its
        // panel, up to 20 from the window's right edge; past 1200 units wide
        // it is centred in that room.
        QTest::newRow("desktop landscape") << "Desktop" << QSize(1280, 800) << false << 1.0 << 1280 << 800 << 160.0 << 60.0 << true;
        QTest::newRow("short desktop window") << "Desktop" << QSize(1000, 700) << false << 1.0 << 1000 << 700 << 160.0 << 60.0 << true;
        // The room runs from 160 to 2540, which is 2380 wide. The 1200 units of content leave 1180
        // over, half of it on the left, so x is 160 + 590 = 750.
        QTest::newRow("wide desktop window") << "Desktop" << QSize(2560, 1440) << false << 1.0 << 2560 << 1440 << 160.0 + (2380 - 1200) / 2.0 << 60.0 << true;
        // A desktop window this narrow takes the phone's positions and loses the side panel, but
        // keeps scale 1.
        QTest::newRow("narrow desktop window") << "Desktop" << QSize(600, 900) << false << 1.0 << 600 << 900 << 110.0 << 20.0 << false;
        QTest::newRow("phone landscape") << "Android" << QSize(1280, 720) << false << 1280 / 768.0 << 768 << 432 << 110.0 << 60.0 << true;
        // Same window as the row above: playback hides the side panel, while the Navigator stays
        // at 60 and does not fall back to 20.
        QTest::newRow("phone playing in landscape") << "Android" << QSize(1280, 720) << true << 1280 / 768.0 << 768 << 432 << 110.0 << 60.0 << false;
        // 768 x height / width in whole numbers, where the scaled division
        // falls a hair short of a whole number.
        QTest::newRow("400x900 phone") << "Android" << QSize(400, 900) << false << 400 / 768.0 << 768 << 1728 << 110.0 << 20.0 << false;
        QTest::newRow("800x1800 phone") << "Android" << QSize(800, 1800) << false << 800 / 768.0 << 768 << 1728 << 110.0 << 20.0 << false;
        // 768 x 927 / 412 is exactly 1728, so a result just below it would be cut to 1727.
        QTest::newRow("412x927 phone") << "Android" << QSize(412, 927) << false << 412 / 768.0 << 768 << 1728 << 110.0 << 20.0 << false;
        // 768 x 900 / 2000 = 345.6 must give 345: the height is cut, not rounded.
        QTest::newRow("wide phone landscape") << "iOS" << QSize(2000, 900) << false << 2000 / 768.0 << 768 << 345 << 110.0 << 60.0 << true;
    }
    void resize()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, display);
        QFETCH(bool, playing);
        QFETCH(qreal, scale);
        QFETCH(int, sw);
        QFETCH(int, sh);
        QFETCH(qreal, contentX);
        QFETCH(qreal, navigatorX);
        QFETCH(bool, sidePanel);
        AppRoot &root = startApp(platform);
        // Screen and playback are set before the resize, so a single onResize has to take both
        // into account.
        root.navigation().gotoScreen(Screen::Thumbs);
        root.screenState().setPlayback(playing);
        root.scaling().onResize(display);

        // QCOMPARE allows a tiny relative difference between doubles, which suits scales such as
        // 400 / 768; the whole numbers below must match exactly.
        QCOMPARE(root.scaling().scale(), scale);
        QCOMPARE(root.scaling().SW, sw);
        QCOMPARE(root.scaling().SH, sh);
        QCOMPARE(root.rootItem()->scale(), scale);
        QCOMPARE(onScreen(root, Screen::Thumbs, QStringLiteral("Container"))->x(), contentX);
        // The content ends inside the layout: 658 wide on the phone.
        const QQuickItem *content = onScreen(root, Screen::Thumbs, QStringLiteral("Container"));
        // On the phone this is met with nothing to spare: 110 + 658 = 768.
        QVERIFY(content->x() + content->width() <= sw);
        if (platform != QLatin1String("Desktop"))
            QCOMPARE(content->width(), 658.0);
        QCOMPARE(onScreen(root, Screen::Thumbs, QStringLiteral("BG"))->height(), qreal(sh));
        QCOMPARE(onScreen(root, Screen::Thumbs, QStringLiteral("Navigator"))->x(), navigatorX);
        QCOMPARE(onScreen(root, Screen::Thumbs, QStringLiteral("NavPane"))->isVisible(), sidePanel);
        QCOMPARE(onScreen(root, Screen::Thumbs, QStringLiteral("navText"))->isVisible(), sidePanel);
    }

    void sameDisplaySameLayout()
    {
        AppRoot &root = startApp();
        root.navigation().gotoScreen(Screen::Info);
        root.scaling().onResize(QSize(1080, 1920));
        const qreal backX = onScreen(root, Screen::Info, QStringLiteral("BackBtn"))->x();
        // The same size again must change nothing; a position moved relative to its last value
        // would drift here.
        root.scaling().onResize(QSize(1080, 1920));
        QCOMPARE(onScreen(root, Screen::Info, QStringLiteral("BackBtn"))->x(), backX);
        // The anchor stands on the layout's right edge, which is 768 for this size.
        QCOMPARE(backX, qreal(root.scaling().SW));
    }

    void splashIsCentredOnlyAfterTheFirstResize()
    {
        AppRoot &root = startApp();
        root.navigation().gotoScreen(Screen::Start);
        QQuickItem *splash = onScreen(root, Screen::Start, QStringLiteral("Splash"));
        // Remembers where the splash is drawn before any resize, as the first one must leave it
        // there.
        const QPointF drawn = splash->position();
        // The window's first new size (reported as a width and a height
        // change) is one display-size change: the splash stays.
        root.window()->resize(720, 1600);
        // 768 x 1600 / 720 = 1706.67, cut to 1706. It is read without waiting, so scaling has to
        // follow the window's size change at once.
        QCOMPARE(root.scaling().SH, 1706);
        QCOMPARE(splash->position(), drawn);
        root.window()->resize(720, 1280);
        QCOMPARE(root.scaling().SH, 1365);
        // The second resize does centre it: 384 across, and half of 1365, which is 682.5, down.
        QCOMPARE(splash->x() + splash->width() / 2, 768 / 2.0);
        QCOMPARE(splash->y() + splash->height() / 2, root.scaling().SH / 2.0);
    }

    void onlyTheFirstVisibleBoxIsRecentred()
    {
        AppRoot &root = startApp();
        root.overlays().ShowAlert(QStringLiteral("a"), QStringLiteral("b"));
        // Opened after the alert, yet it is the one that gets recentred below: the order in which
        // boxes are considered is not the order of opening.
        root.overlays().GetBusy(QStringLiteral("Please wait..."));
        // GetBusy does not end the alert; both are up.
        QVERIFY(root.overlays().isShown(Box::AlertBox));
        const QPointF alertAt = root.element(Box::AlertBox)->position();
        // Gives a layout 2133 units high, so the busy box's centre must move to 1066.5 while the
        // alert keeps its old place.
        root.scaling().onResize(QSize(720, 2000));
        QQuickItem *busy = root.element(Box::Busy);
        QCOMPARE(busy->y() + busy->height() / 2, root.scaling().SH / 2.0);
        QCOMPARE(root.element(Box::AlertBox)->position(), alertAt);
    }

    void navigateTo_data()
    {
        // "look", "module" and "view" are what the key leads to. For a section that waits for its
        // list, the test checks instead that the starting look and module are kept.
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("view");
        QTest::addColumn<bool>("opensBrowser");
        QTest::addColumn<bool>("opensLogin");
        QTest::newRow("movies") << "movies" << 2 << "movies" << "Zarnel - Android" << false << false;
        QTest::newRow("music") << "music" << 4 << "music" << "Tamvor - Android" << false << false;
        // Live TV leaves the page on screen, and its look, as they were.
        QTest::newRow("live") << "live" << 1 << "" << "Pazmur - Android" << true << false;
        QTest::newRow("ombrel") << "ombrel" << 3 << "ombrel" << "Ombrel - Android" << false << false;
        QTest::newRow("trailers") << "trailers" << 8 << "trailers" << "Kelvat - Android" << false << false;
        QTest::newRow("datetime") << "datetime" << 9 << "datetime" << "DateTime - Android" << false << false;
        // A page that needs a login opens the login box instead: no module is taken and no view is
        // recorded.
        QTest::newRow("mybox without login") << "mybox" << 1 << "" << "" << false << true;
        // Marked once it shows: the login box over the page leaves the mark as it was.
        QTest::newRow("settings without login") << "settings" << 1 << "" << "" << false << true;
    }
    void navigateTo()
    {
        QFETCH(QString, key);
        QFETCH(int, look);
        QFETCH(QString, module);
        QFETCH(QString, view);
        QFETCH(bool, opensBrowser);
        QFETCH(bool, opensLogin);
        AppRoot &root = startApp();
        root.navigation().gotoScreen(Screen::Thumbs);
        // The starting values differ from what a change would leave: look 1, page 4 and both flags
        // on. That way a value that was kept and one that was reset can be told apart.
        root.navigation().setNavigatorLook(1);
        root.screenState().setPage(4);
        root.screenState().setRefreshAfterLogin(true);
        root.screenState().setShareVisible(true);
        // Drops views recorded while starting up, so the list below holds just those from
        // DoNavigateTo.
        m_app->analytics().views.clear();

        root.navigation().DoNavigateTo(key);
        // A section list takes its look, section and page only once its
        // answer is shown; here the service cannot be reached, so the list
        // on screen keeps them (the browsing tests see them taken).
        const bool waitsForTheList = module == key && key != QLatin1String("music");
        if (waitsForTheList) {
            // The alert marks the end of the failed request. Checking earlier would find the old
            // values merely because no answer had come yet.
            QVERIFY(QTest::qWaitFor([&] { return root.overlays().isShown(Box::AlertBox); }, 10000));
            QCOMPARE(root.navigation().navigatorLook(), 1);
            QCOMPARE(root.screenState().module(), QString());
            QCOMPARE(root.screenState().page(), 4);
            QCOMPARE(root.screenState().pageSearched(), QString());
        } else {
            QCOMPARE(root.navigation().navigatorLook(), look);
            QCOMPARE(root.screenState().module(), module);
            // Music starts again at page 1; live, mybox and settings take no module and stay on
            // page 4.
            QCOMPARE(root.screenState().page(), module.isEmpty() ? 4 : 1);
            // Live TV and a login box only opened leave where a search goes.
            QCOMPARE(root.screenState().pageSearched(), key == QLatin1String("live") || opensLogin ? QString() : key);
        }
        // Both flags are cleared for every key, even when the list fails to load or a login box
        // opens.
        QVERIFY(!root.screenState().refreshAfterLogin());
        QVERIFY(!root.screenState().isShareVisible());
        // The view is recorded when the section is asked for, so it is there even though the list
        // failed, and exactly once.
        QCOMPARE(m_app->analytics().views, view.isEmpty() ? QStringList() : QStringList{view});
        QCOMPARE(m_app->browser().opened.isEmpty(), !opensBrowser);
        if (opensBrowser)
            QCOMPARE(m_app->browser().opened.first(), QUrl(QStringLiteral("http://web.norvi.test/pazmur")));
        QCOMPARE(root.overlays().isShown(Box::loginModal), opensLogin);
        // Live TV leaves the list where it was.
        if (key == QLatin1String("live"))
            QCOMPARE(root.navigation().current(), Screen::Thumbs);
    }

    void navigatorLooksShowOneCaption_data()
    {
        QTest::addColumn<int>("look");
        QTest::addColumn<QString>("caption");
        QTest::newRow("1") << 1 << "navTextMobileDefault";
        QTest::newRow("2") << 2 << "navTextMobileZarnelHover";
        QTest::newRow("3") << 3 << "navTextMobileOmbrelHover";
        QTest::newRow("4") << 4 << "navTextMobileTamvorHover";
        // Look 6 has no caption of its own and shows the same default as look 1.
        QTest::newRow("6") << 6 << "navTextMobileDefault";
        QTest::newRow("7") << 7 << "navTextMobileSettingsHover";
        QTest::newRow("8") << 8 << "navTextMobileTrailerHover";
        QTest::newRow("9") << 9 << "navTextMobileDateTimeHover";
    }
    void navigatorLooksShowOneCaption()
    {
        QFETCH(int, look);
        QFETCH(QString, caption);
        AppRoot &root = startApp();
        // An item counts as visible only if its parents are too, so View has to be the current
        // screen or no caption would be counted.
        root.navigation().gotoScreen(Screen::View);
        root.navigation().setNavigatorLook(look);
        QQuickItem *group = Elements::find(onScreen(root, Screen::View, QStringLiteral("Navigator")),
                                           QStringLiteral("navTextMobileHover"));
        int visible = 0;
        // Children without a name are skipped; among the named ones, the first visible one with
        // another name ends the test.
        for (QQuickItem *child : group->childItems())
            if (!child->objectName().isEmpty() && child->isVisible()) {
                ++visible;
                QCOMPARE(child->objectName(), caption);
            }
        // Needed besides the loop, which would also pass if no caption were visible at all.
        QCOMPARE(visible, 1);
    }

    void updatePageOpensInTheBrowser()
    {
        AppRoot &root = startApp();
        root.navigation().gotoUpdatePage();
        // Comparing the whole list also catches a page that is opened twice.
        QCOMPARE(m_app->browser().opened, QList<QUrl>{QUrl(QStringLiteral("http://web.norvi.test/app"))});
    }

    void backKeyOnTheHomeScreen()
    {
        AppRoot &root = startApp();
        showHome(root);
        QCOMPARE(root.navigation().current(), Screen::View);
        QVERIFY(root.navigation().isExitConfirmationArmed());

        // The first press asks, the second closes the question without leaving, and the third asks
        // again. The exit count therefore stays at 0.
        root.navigation().onBackKey();
        QVERIFY(root.overlays().isShown(Box::PromptBox));
        QCOMPARE(Elements::text(root.element(Box::PromptBox), QStringLiteral("message")),
                 QStringLiteral("Are you sure you want to exit norvi?"));
        root.navigation().onBackKey();
        QVERIFY(!root.overlays().isShown(Box::PromptBox));
        // And it asks again next time.
        root.navigation().onBackKey();
        QVERIFY(root.overlays().isShown(Box::PromptBox));
        QCOMPARE(m_app->lifecycle().exitCount, 0);
    }

    void exitButtonThenBackKey()
    {
        AppRoot &root = startApp();
        showHome(root);
        // Calls what asks for the exit directly. The prompt must be up after the first back key
        // that follows and gone after the second, so the two ways of asking do not upset each
        // other.
        root.navigation().ConfirmExitApp();
        root.navigation().onBackKey();
        QVERIFY(root.overlays().isShown(Box::PromptBox));
        root.navigation().onBackKey();
        QVERIFY(!root.overlays().isShown(Box::PromptBox));
    }

    // Away from the home list the back key never asks to leave the app, not
    // even after a prompt was closed there: it steps back (to the list the
    // details page came from, else home).
    void backKeyStepsBackAwayFromTheHome_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<int>("after");
        // Screens travel as int, so the enum needs no registration as a column type. "after"
        // equals "screen" where going back has to ask the service for the home, since nothing has
        // answered by the time of the check.
        QTest::newRow("a section list") << int(Screen::Thumbs) << int(Screen::Thumbs);
        // Details return to View because showHome put that screen up just before.
        QTest::newRow("details") << int(Screen::Info) << int(Screen::View);
        QTest::newRow("Registration") << int(Screen::Registration) << int(Screen::Registration);
    }
    void backKeyStepsBackAwayFromTheHome()
    {
        QFETCH(int, screen);
        QFETCH(int, after);
        AppRoot &root = startApp();
        showHome(root);
        root.navigation().gotoScreen(Screen(screen));
        QVERIFY(!root.navigation().isExitConfirmationArmed());
        // An unrelated prompt with no action: closing it must not arm the exit question.
        root.overlays().ShowPrompt(QStringLiteral("Confirm Logout"), QStringLiteral("Sure?"), {});
        // This press is used up by the open prompt; the next one does the stepping back.
        root.navigation().onBackKey();
        QVERIFY(!root.overlays().isShown(Box::PromptBox));
        QVERIFY(!root.navigation().isExitConfirmationArmed());
        root.navigation().onBackKey();
        QVERIFY(!root.overlays().isShown(Box::PromptBox));
        // Details go back to the home list they were opened from; the other
        // pages ask the service for the home (here none answers at once).
        QCOMPARE(root.navigation().current(), Screen(after));
        // Coming back to the home list arms the question again.
        if (Screen(after) == Screen::View)
            QVERIFY(root.navigation().isExitConfirmationArmed());
    }

    void escapeIsTheDesktopBackKeyAndConfirmExits()
    {
        AppRoot &root = startApp(QStringLiteral("Desktop"));
        // The desktop's home stands on Thumbs, and asks as the phone's does.
        showHome(root);
        // The same answer that leads to View on a phone leads to Thumbs here, and the back key
        // must still treat it as the home.
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        root.window()->show();
        // The key event goes through the real window, so the window has to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        QTest::keyClick(root.window(), Qt::Key_Escape);
        QVERIFY(root.overlays().isShown(Box::PromptBox));
        auto *confirm = Elements::find(root.element(Box::PromptBox), QStringLiteral("confirm"));
        // Emits the button's signal by name and so skips the pointer path; the handler has run by
        // the time the exit count is read.
        QMetaObject::invokeMethod(confirm, "tapped");
        QCOMPARE(m_app->lifecycle().exitCount, 1);
    }

    void listScreensOfferNoExitOnIOS_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("exitShown");
        QTest::newRow("Android") << "Android" << true;
        QTest::newRow("iOS") << "iOS" << false;
    }
    void listScreensOfferNoExitOnIOS()
    {
        QFETCH(QString, platform);
        QFETCH(bool, exitShown);
        AppRoot &root = startApp(platform);
        // Through the list display that runs in the app.
        const auto answer = ServiceAnswer::parse("<r><status>SUCCESS</status><caption>Zarnel</caption>"
                                                 "<movies><Movie><movie_id>1</movie_id></Movie></movies></r>");
        root.catalogue().DisplayContent(*answer);
        for (Screen screen : {Screen::View, Screen::Thumbs}) {
            root.navigation().gotoScreen(screen);
            QCOMPARE(Elements::isVisible(onScreen(root, screen, QStringLiteral("NavButtons")), QStringLiteral("exitBtn")),
                     exitShown);
            // The Navigator is disabled on both screens and on both platforms, whatever the exit
            // button does.
            QVERIFY(!onScreen(root, screen, QStringLiteral("Navigator"))->isEnabled());
        }
    }

    void backButtonOfTheDetailsPageReturnsToTheList()
    {
        AppRoot &root = startApp();
        // Gives a scale of 0.9375, so layout units and window pixels differ and the click below
        // tests the mapping between them.
        root.window()->resize(720, 1280);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
        const auto answer = ServiceAnswer::parse("<r><status>SUCCESS</status><caption>Zarnel</caption>"
                                                 "<movies><Movie><movie_id>1</movie_id></Movie></movies></r>");
        root.catalogue().DisplayContent(*answer);
        // The list that Back has to return to; going to Info next must not lose it.
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
        root.navigation().gotoScreen(Screen::Info);

        QQuickItem *anchor = onScreen(root, Screen::Info, QStringLiteral("BackBtn"));
        QCOMPARE(anchor->x(), qreal(root.scaling().SW));
        // "BackBtn" is just an anchor on the right edge, and its first child is the button itself.
        // The button therefore has to reach left of the anchor to be in the window.
        QQuickItem *button = anchor->childItems().first();
        // mapToScene applies the root item's scale and gives window pixels: the anchor's x of 768
        // becomes 720.
        const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
        QVERIFY(centre.x() > 0 && centre.x() < root.window()->width());
        // A click at that point, not a direct call, so a button that is covered or off the window
        // fails the test.
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, centre.toPoint());
        QCOMPARE(root.navigation().current(), Screen::Thumbs);
    }

    void offlineScreenKeepsTheBackKeyAsItWas()
    {
        AppRoot &root = startApp();
        showHome(root);
        root.navigation().gotoScreen(Screen::Offline);
        // Reached from the home, the offline screen leaves the question armed.
        QVERIFY(root.navigation().isExitConfirmationArmed());
        // Passing through Thumbs disarms it, and the second visit to the offline screen must not
        // arm it again.
        root.navigation().gotoScreen(Screen::Thumbs);
        root.navigation().gotoScreen(Screen::Offline);
        QVERIFY(!root.navigation().isExitConfirmationArmed());
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
