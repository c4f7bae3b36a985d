/*
 * Drives sharing and Facebook sign-in through the app's own boxes and pages, then checks what
 * comes out: the page handed to the browser, the box on screen, the session or the filled form.
 * Tests that need an app build their own AppHarness against the suite's one service, so a profile
 * set on the service by one test is seen by those after it. The social layer is chosen through
 * platformSetup before the app starts: web share pages, none, or the harness's
 * TestSocialExtension, whose signals the tests emit by hand. Functions ending in _data supply the
 * rows for the test of the same name.
 */
#include "ServiceSuite.h"
#include "ScreenCheck.h"

#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "platform/WebShareExtension.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "social/Sharing.h"
#include "social/Social.h"

#include <QQuickWindow>
#include <QUrlQuery>
#include <QtTest>

namespace {
// Gives numbered words, so that a cut in the wrong place shows in the failure text: words(3) is
// "w1 w2 w3". No space follows the last word, as it would count as one more empty word.
QString words(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("w%1").arg(i);
    return list.join(QLatin1Char(' '));
}
}
using ScreenCheck::centreOf;

// The share box, the networks' share pages and Facebook login, on a shown
// window with real clicks and keys.
class SharingTest : public ServiceSuite
{
    Q_OBJECT

    // An app whose social layer is this machine's web share pages.
    std::unique_ptr<AppHarness> webShareApp()
    {
        auto app = std::make_unique<AppHarness>(m_service->base());
        // Has to be set before startOnWindow, because the app takes its platform parts when it
        // starts. Replacing social here also means that the casts to TestSocialExtension used
        // further down do not hold for this app.
        app->platformSetup = [](Platform &platform) {
            platform.social = std::make_unique<WebShareExtension>();
        };
        // Callers check the result with QVERIFY before touching the app, since a failed start
        // gives null.
        if (!app->startOnWindow(QSize(432, 768)))
            return nullptr;
        return app;
    }

    // True means that the item was found, was visible and got a real mouse click at its centre. It
    // does not say that the app reacted, so callers wait for the effect themselves.
    static bool click(AppRoot &root, QQuickItem *scope, const QString &name)
    {
        QQuickItem *item = Elements::find(scope, name);
        if (!item || !item->isVisible())
            return false;
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, centreOf(item));
        return true;
    }


    // Leaves the app on the details page of product 1 with the share box open, which is where the
    // share tests begin. A failed check ends this helper only, with the test already marked as
    // failed.
    void shareFromADetailsPage(AppRoot &root)
    {
        root.catalogue().LoadProduct(QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(root.navigation().current(), Screen::Info, 10000);
        // The details page can be current while the busy box is still up, so the click waits for
        // that to go.
        QTRY_VERIFY(!root.overlays().isShown(Box::Busy));
        QVERIFY(click(root, root.element(QStringLiteral("Info")), QStringLiteral("share")));
        QTRY_VERIFY(root.overlays().isShown(Box::ShareAlert));
    }

    // The login modal's Facebook login, up to the profile request; null
    // when the app did not come up.
    static TestSocialExtension *startFacebookLoginFromTheModal(AppHarness &app)
    {
        AppRoot &root = app.start();
        if (!app.waitForHome())
            return nullptr;
        // The cast holds only while the harness's own social layer is in place, so callers must
        // not set platformSetup.social to another type. The object belongs to the app's platform,
        // and the returned pointer must not be used after the app is gone.
        auto &social = static_cast<TestSocialExtension &>(*root.platform().social);
        root.overlays().ShowLoginModal();
        root.social().sharing().StartFacebookLogin();
        // Plays the network's answer to the login request. The app replies by asking for the
        // profile, which the caller then supplies by emitting meProfile.
        emit social.facebookLoggedIn();
        return &social;
    }

private slots:
    void descriptionWordLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("29 words unchanged") << words(29) << words(29);
        // The dots come on reaching the limit, not on passing it: 29 words stay as they are, while
        // 30 keep all their words and still get the dots.
        QTest::newRow("exactly 30 words get the dots") << words(30) << words(30) + QStringLiteral("...");
        QTest::newRow("45 words cut to 30") << words(45) << words(30) + QStringLiteral("...");
        QTest::newRow("empty stays empty") << QString() << QString();
        // Two spaces in a row make an empty word, which counts.
        QTest::newRow("double spaces count") << QStringLiteral("a  b") << QStringLiteral("a  b");
    }
    void descriptionWordLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Sharing::truncateText(text, Sharing::descriptionWords), expected);
        // The same text with a limit of 3: "a", the empty word and "b" make three, so the limit is
        // reached and the dots are added. Against the usual 30 it stays unchanged.
        QCOMPARE(Sharing::truncateText(QStringLiteral("a  b"), 3), QStringLiteral("a  b..."));
    }

    void shareBoxDrawsItsNetworksAndClosesWithItsControlAndEscape()
    {
        auto app = webShareApp();
        QVERIFY(app);
        AppRoot &root = app->root();
        shareFromADetailsPage(root);
        QQuickItem *box = root.element(Box::ShareAlert);
        for (const QString &name : {QStringLiteral("facebook"), QStringLiteral("twitter"), QStringLiteral("close")})
            QVERIFY2(ScreenCheck::insideWindow(root.window(), Elements::find(box, name)), qPrintable(name));
        const QImage frame = ScreenCheck::grab(root.window(), QStringLiteral("share-box"));
        // The Facebook button's blue is on screen where the button is.
        const QPoint facebook = centreOf(Elements::find(box, QStringLiteral("facebook")));
        // Item positions are in window units and the image is in device pixels, hence the scaling.
        // The offset is added afterwards and so is in pixels: at a ratio of 2, a centre of (100,
        // 200) is read at (200, 430).
        const QColor shown = frame.pixelColor(facebook * frame.devicePixelRatio() + QPoint(0, 30));
        // Bounds instead of one exact colour leave room for differences in drawing, yet still fail
        // on a dimmed or missing button.
        QVERIFY2(shown.blue() > 150 && shown.red() < 80, qPrintable(shown.name()));

        QVERIFY(click(root, box, QStringLiteral("close")));
        QTRY_VERIFY(!root.overlays().isShown(Box::ShareAlert));
        QVERIFY(!root.overlays().isOverlayShown());

        // The box is opened a second time from the same page, which also shows that closing it
        // left the share control usable.
        QVERIFY(click(root, root.element(QStringLiteral("Info")), QStringLiteral("share")));
        QTRY_VERIFY(root.overlays().isShown(Box::ShareAlert));
        QTest::keyClick(root.window(), Qt::Key_Escape);
        QTRY_VERIFY(!root.overlays().isShown(Box::ShareAlert));
        QVERIFY(!root.overlays().isOverlayShown());
        // Escape must be used up by the box. If it also went back a page, the current screen would
        // no longer be Info.
        QCOMPARE(root.navigation().current(), Screen::Info);
    }

    void networksOpenTheirSharePagesWithTheItem_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("host");
        QTest::newRow("facebook") << "facebook" << "www.facebook.com";
        QTest::newRow("twitter") << "twitter" << "twitter.com";
    }
    void networksOpenTheirSharePagesWithTheItem()
    {
        QFETCH(QString, button);
        QFETCH(QString, host);
        auto app = webShareApp();
        QVERIFY(app);
        AppRoot &root = app->root();
        shareFromADetailsPage(root);
        // A local copy taken before the click, so the expected values do not depend on what
        // sharing does to the screen state.
        const ShareParameters share = root.screenState().share();
        QVERIFY(share.messageCaption.startsWith(QStringLiteral("Check out ")));
        QVERIFY(click(root, root.element(Box::ShareAlert), button));
        QTRY_COMPARE(app->browser().opened.size(), 1);
        const QUrl page = app->browser().opened.first();
        QCOMPARE(page.scheme(), QStringLiteral("https"));
        QCOMPARE(page.host(), host);
        const QUrlQuery query(page);
        // The networks take the item differently. Facebook gets the link in "u" and the caption at
        // the start of "quote"; Twitter gets one "text" made of the caption, a full stop, a line
        // break and the link.
        if (button == QLatin1String("facebook")) {
            QCOMPARE(query.queryItemValue(QStringLiteral("u"), QUrl::FullyDecoded), share.messageURL);
            QVERIFY(query.queryItemValue(QStringLiteral("quote"), QUrl::FullyDecoded).startsWith(share.messageCaption));
        } else {
            QCOMPARE(query.queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                     share.messageCaption + QStringLiteral(".\n") + share.messageURL);
        }
        // Nothing is left over the screen: no box, no busy indicator.
        QTRY_VERIFY(!root.overlays().isOverlayShown());
        QVERIFY(!root.overlays().isShown(Box::ShareAlert));
    }

    // A machine without a browser cannot show the share page: the user is
    // told, as for live TV, instead of the box just closing.
    void withoutABrowserEachNetworkSaysSo_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("fromThePlayer");
        QTest::newRow("facebook, details page") << "facebook" << false;
        QTest::newRow("twitter, details page") << "twitter" << false;
        QTest::newRow("facebook, player") << "facebook" << true;
        QTest::newRow("twitter, player") << "twitter" << true;
    }
    void withoutABrowserEachNetworkSaysSo()
    {
        QFETCH(QString, button);
        QFETCH(bool, fromThePlayer);
        auto app = webShareApp();
        QVERIFY(app);
        AppRoot &root = app->root();
        app->browser().missing = true;
        if (fromThePlayer) {
            // The player's own share button is used here, so sharing is made visible before the
            // video starts and the click waits until the button shows in the playback bar.
            root.screenState().setShareVisible(true);
            root.player().PlayVideo(m_service->base() + QStringLiteral("media/sample.mp4"));
            QTRY_VERIFY(root.player().videoPlayer());
            QQuickItem *bar = Elements::find(root.player().videoPlayer()->item(), QStringLiteral("PlayBack"));
            QTRY_VERIFY_WITH_TIMEOUT(Elements::isVisible(bar, QStringLiteral("shareBtn")), 15000);
            QVERIFY(click(root, bar, QStringLiteral("shareBtn")));
            QTRY_VERIFY(root.overlays().isShown(Box::ShareAlert));
        } else {
            shareFromADetailsPage(root);
        }
        QVERIFY(click(root, root.element(Box::ShareAlert), button));
        QTRY_VERIFY(root.overlays().isShown(Box::AlertBox));
        // The test browser records the address even when it is missing, so one entry shows that
        // the page was tried once and the alert answers that attempt.
        QCOMPARE(app->browser().opened.size(), 1);
        QQuickItem *alert = root.element(Box::AlertBox);
        QCOMPARE(Elements::text(alert, QStringLiteral("title")), QStringLiteral("No Web Browser"));
        QVERIFY(Elements::text(alert, QStringLiteral("message")).contains(QLatin1String("share page")));
        QVERIFY(!root.overlays().isShown(Box::ShareAlert));
        QVERIFY(!root.overlays().isShown(Box::Busy));
        // The alert is drawn: its OK button lies inside the window, in the
        // button's colour rather than the dimmed page's.
        QQuickItem *ok = Elements::find(alert, QStringLiteral("ok"));
        QVERIFY(ScreenCheck::insideWindow(root.window(), ok));
        // The row's name goes into the picture's name so that rows do not overwrite each other:
        // "facebook, player" gives "share-no-browser-facebook-player".
        const QImage frame = ScreenCheck::grab(root.window(), QStringLiteral("share-no-browser-")
                                               + QString::fromLatin1(QTest::currentDataTag()).replace(QStringLiteral(", "), QStringLiteral("-")));
        const QColor shown = frame.pixelColor(centreOf(ok) * frame.devicePixelRatio() + QPoint(0, 18));
        QVERIFY2(shown.red() > 150, qPrintable(shown.name()));
        QVERIFY(click(root, alert, QStringLiteral("ok")));
        QTRY_VERIFY(!root.overlays().isShown(Box::AlertBox));
        // The alert must leave the user where they were: with the player still open, or on the
        // details page with no backdrop left.
        if (fromThePlayer) {
            QVERIFY(root.player().videoPlayer());
            root.player().videoPlayer()->ClosePlayer();
            // The player may go away only after ClosePlayer has returned, so its end is waited
            // for.
            QTRY_VERIFY(!root.player().videoPlayer());
        } else {
            QTRY_VERIFY(!root.overlays().isOverlayShown());
            QCOMPARE(root.navigation().current(), Screen::Info);
        }
    }

    void sharePageKeepsSpecialCharactersInsideTheirValue()
    {
        const QUrl page = WebShareExtension::twitterSharePage(QStringLiteral("Tom & Jerry #1 + more=ok"));
        // An unescaped "&" would start a second query item, and an unescaped "#" would cut the
        // text off at "Tom & Jerry ". One item with the whole text shows that both were encoded.
        QCOMPARE(QUrlQuery(page).queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(QUrlQuery(page).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded),
                 QStringLiteral("Tom & Jerry #1 + more=ok"));
    }

    void facebookLoginWithASampleProfileLogsIn()
    {
        AppHarness app(m_service->base());
        TestSocialExtension *socialPointer = startFacebookLoginFromTheModal(app);
        QVERIFY(socialPointer);
        TestSocialExtension &social = *socialPointer;
        AppRoot &root = app.root();
        // One login request and one profile request, counted before the profile arrives, show that
        // neither step was skipped or repeated.
        QCOMPARE(social.loginRequests, 1);
        QCOMPARE(social.profileRequests, 1);
        emit social.meProfile({{QStringLiteral("email"), QStringLiteral("fb@norvi.local")},
                               {QStringLiteral("first_name"), QStringLiteral("Face")},
                               {QStringLiteral("last_name"), QStringLiteral("Book")}});
        // The login needs the service's answer, so this one is waited for; the modal and the busy
        // box are then checked without a further wait.
        QTRY_VERIFY_WITH_TIMEOUT(root.session().isLoggedIn(), 10000);
        QCOMPARE(root.store().text(StoreKey::name).isEmpty(), false);
        QVERIFY(!root.overlays().isShown(Box::loginModal));
        QVERIFY(!root.overlays().isShown(Box::Busy));
    }

    void facebookLoginThroughTheDevelopmentProviderLogsInTheSampleProfile()
    {
        auto app = webShareApp();
        QVERIFY(app);
        AppRoot &root = app->root();
        root.overlays().ShowLoginModal();
        QQuickItem *modal = root.element(Box::loginModal);
        QTRY_VERIFY(Elements::isVisible(modal, QStringLiteral("FacebookLogin")));
        // No signal is emitted by hand here: after the click, WebShareExtension has to carry the
        // login through by itself.
        QVERIFY(click(root, modal, QStringLiteral("FacebookLogin")));
        QTRY_VERIFY_WITH_TIMEOUT(root.session().isLoggedIn(), 10000);
        QCOMPARE(root.store().text(StoreKey::name).isEmpty(), false);
        QTRY_VERIFY(!root.overlays().isShown(Box::loginModal));
        QVERIFY(!root.overlays().isShown(Box::AlertBox));
    }

    void facebookSignUpThroughTheDevelopmentProviderFillsTheForm()
    {
        // The profile must be on the service before sign-up starts, as the form is checked against
        // it: "male" has to arrive as the selection "M".
        QCOMPARE(m_service->control(QStringLiteral("facebook_profile"),
                                    {{"email", "ada.obi@norvi.local"}, {"first_name", "Ada"}, {"last_name", "Obi"},
                                     {"gender", "male"}}).trimmed(), QByteArray("ok"));
        auto app = webShareApp();
        QVERIFY(app);
        AppRoot &root = app->root();
        root.social().sharing().StartFacebookSignUp();
        QTRY_COMPARE_WITH_TIMEOUT(root.navigation().current(), Screen::Registration, 10000);
        QCOMPARE(root.overlays().genderSelection(), QStringLiteral("M"));
        QCOMPARE(root.store().text(StoreKey::user_email), QStringLiteral("ada.obi@norvi.local"));
        // The service outlives this test, so the sample profile is put back for whatever logs in
        // after it.
        m_service->control(QStringLiteral("facebook_profile"), {{"email", "fb@norvi.local"}, {"first_name", "Face"},
                                                                {"last_name", "Book"}, {"gender", "female"}});
    }

    void facebookLoginOfAnUnknownProfileIsRefusedWithTheModalStaying()
    {
        AppHarness app(m_service->base());
        TestSocialExtension *social = startFacebookLoginFromTheModal(app);
        QVERIFY(social);
        AppRoot &root = app.root();
        // An address alone, with no names. The refusal must put the alert up while the login modal
        // stays open, so the user can try another way.
        emit social->meProfile({{QStringLiteral("email"), QStringLiteral("test@norvi.local")}});
        QTRY_VERIFY_WITH_TIMEOUT(root.overlays().isShown(Box::AlertBox), 10000);
        QVERIFY(!root.session().isLoggedIn());
        QVERIFY(root.overlays().isShown(Box::loginModal));
    }

    void facebookShareWithoutFacebookSaysSoAndLeavesNoBusyIndicator()
    {
        AppHarness app(m_service->base());
        app.platformSetup = [](Platform &platform) { platform.social = std::make_unique<NoSocialExtension>(); };
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        // The box is opened first so that the last check means something: FacebookShare has to
        // close it as well as show the alert.
        root.overlays().ShowShareAlert();
        root.social().sharing().FacebookShare();
        // Checked without waiting, so the refusal has to be shown before FacebookShare returns.
        QVERIFY(root.overlays().isShown(Box::AlertBox));
        QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("message")),
                 QStringLiteral("Sharing on facebook is not supported by your device."));
        QVERIFY(!root.overlays().isShown(Box::Busy));
        QVERIFY(!root.overlays().isShown(Box::ShareAlert));
    }

    void facebookSignUpFillsTheBioDataForm_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("male") << "male" << "M";
        QTest::newRow("female") << "female" << "F";
        QTest::newRow("none") << "" << "F";
    }
    void facebookSignUpFillsTheBioDataForm()
    {
        QFETCH(QString, gender);
        QFETCH(QString, chosen);
        AppHarness app(m_service->base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        auto &social = static_cast<TestSocialExtension &>(*root.platform().social);
        // The order matters: the sign-up is started first, so that the login signal and the
        // profile that follow are taken as a registration and not as a login.
        root.social().sharing().StartFacebookSignUp();
        emit social.facebookLoggedIn();
        emit social.meProfile({{QStringLiteral("email"), QStringLiteral("new.fb@norvi.local")},
                               {QStringLiteral("first_name"), QStringLiteral("Ada")},
                               {QStringLiteral("last_name"), QStringLiteral("Obi")},
                               {QStringLiteral("gender"), gender}});
        // Nothing waits between the profile signal and these checks, so the page, the gender and
        // the stored address must be in place when the emit returns.
        QCOMPARE(root.navigation().current(), Screen::Registration);
        QVERIFY(root.session().isFacebook());
        QCOMPARE(root.overlays().genderSelection(), chosen);
        QCOMPARE(root.store().text(StoreKey::user_email), QStringLiteral("new.fb@norvi.local"));
        QQuickItem *form = Elements::find(root.element(QStringLiteral("Rg")), QStringLiteral("FormField"));
        QVERIFY(form);
        QCOMPARE(Elements::find(form, QStringLiteral("firstName"))->property("textValue").toString(), QStringLiteral("Ada"));
        QCOMPARE(Elements::find(form, QStringLiteral("lastName"))->property("textValue").toString(), QStringLiteral("Obi"));
        // Somebody registering through Facebook is not asked for a password, so the field must be
        // hidden while the names are already filled in.
        QVERIFY(!Elements::find(form, QStringLiteral("password"))->isVisible());
        QVERIFY(!root.overlays().isShown(Box::Busy));
    }
};

// The test class is declared in this .cpp, so the moc output has to be included below it; without
// that include the Q_OBJECT parts would be undefined at link time.
QTEST_MAIN(SharingTest)
#include "tst_sharing.moc"
