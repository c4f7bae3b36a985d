/*
 * Starts the app against the suite's service, or without one, and checks how adverts are cached,
 * shown, pressed and closed. Each app test drives the app through its own objects (catalogue,
 * player, purchase prompt, adverts), then reads the result back from the item tree, and in some
 * tests from the accessible tree or the pixels of a grabbed frame. Loading is asynchronous, so
 * tests that compare advert counts first wait for the home, which brings the advert list, and
 * tests that look at a picture poll until its banner has one. The age and cache name rules are
 * checked as plain static calls, with no app running.
 */
#include "../ui/AccessibleTree.h"
#include "ServiceSuite.h"
#include "ScreenCheck.h"
#include "../ui/ScreenChecks.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/PurchaseCalls.h"
#include "catalogue/TilePicture.h"
#include "player/Player.h"
#include "player/VideoPlayer.h"
#include "purchase/PurchasePrompt.h"
#include "social/AdvertBanner.h"
#include "social/AdvertRotator.h"
#include "social/Adverts.h"
#include "social/Social.h"

#include <QFile>
#include <QImage>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using ScreenCheck::centreOf;

// Adverts against the development service: the advance caching by age, the
// full-screen advert after playback, the details page's advert place.
class AdvertsTest : public ServiceSuite
{
    Q_OBJECT

    static AdvertRotator *fullscreenArea(AppRoot &root)
    {
        // Other advert places name their rotator adsContainer too, so the search starts at the
        // full-screen box and not at the window.
        return Elements::find<AdvertRotator>(root.element(Box::AdvertFullscreen), QStringLiteral("adsContainer"));
    }
    // The window has to be on show already: ScreenCheck::grab records a failure when no new frame
    // is drawn.
    static QImage grab(AppRoot &root, const QString &name) { return ScreenCheck::grab(root.window(), name); }
    // For tests that call start() themselves. A QVERIFY that fails in here leaves only this
    // helper: the failure is recorded, but the calling test runs on.
    static void showWindow(AppRoot &root)
    {
        // Sized before it is shown, so the first exposure is already at the phone size.
        root.window()->resize(432, 768);
        root.window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(root.window()));
    }
    // The full-screen adverts the service names in its list answers.
    static int activeFullscreenAdverts(AppRoot &root)
    {
        // Counts the ActiveAdvert entries under "adverts/", the platform's name and the place.
        // ADVERT_INFO is null until the service has answered, so call this only after
        // waitForHome() has succeeded.
        return int(root.catalogue().ADVERT_INFO->childrenNamed(
            QStringLiteral("adverts/") + root.session().platformName() + Adverts::fullscreenPlace, QStringLiteral("ActiveAdvert")).size());
    }

private slots:
    // The rows stand on both sides of a half day: 11 h is 0.46 days and gives 0, 12 h is exactly
    // 0.5 and gives 1, 30 h is 1.25 and gives 1, 36 h is exactly 1.5 and gives 2.
    void ageInWholeDaysRoundsAHalfUp_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("days");
        QTest::newRow("30 h") << 30 << 1;
        QTest::newRow("36 h") << 36 << 2;
        QTest::newRow("11 h") << 11 << 0;
        QTest::newRow("12 h") << 12 << 1;
    }
    void ageInWholeDaysRoundsAHalfUp()
    {
        QFETCH(int, hours);
        QFETCH(int, days);
        const QDateTime now = QDateTime::currentDateTime();
        // Both times derive from the one reading of the clock; a second reading would make the age
        // slightly more than the exact half day that the 12 h and 36 h rows are about.
        QCOMPARE(Adverts::ageInDays(now.addSecs(-3600 * hours), now), qint64(days));
    }

    // The ages straddle the same rounding: 30 h counts as 1 day and the picture is kept, 36 h
    // counts as 2 days and it is fetched again.
    void advanceCachingKeepsYoungPicturesAndFetchesOldOnes_data()
    {
        QTest::addColumn<int>("hours");
        QTest::addColumn<bool>("fetchedAgain");
        QTest::newRow("30 h kept") << 30 << false;
        QTest::newRow("36 h fetched again") << 36 << true;
    }
    void advanceCachingKeepsYoungPicturesAndFetchesOldOnes()
    {
        QFETCH(int, hours);
        QFETCH(bool, fetchedAgain);
        // The harness has its data directory before the app runs, so the old picture can be laid
        // there before start() sets the caching going.
        AppHarness app(m_service->base());
        // A stand-in picture where the details place's advert is cached.
        const QString file = AdvertBanner::cacheFile(app.dataDir(), QStringLiteral("600x150"), QStringLiteral("details-1.jpg"));
        // The width of 10 is the marker: it is how the end of the test tells this picture from one
        // fetched over it.
        QImage standIn(10, 10, QImage::Format_RGB32);
        standIn.fill(Qt::red);
        QVERIFY(standIn.save(file));
        QFile touched(file);
        QVERIFY(touched.open(QIODevice::ReadWrite));
        // The age is set after the save, which would otherwise stamp the file with the present
        // time. setFileTime works only on an open file, hence the QFile around it.
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hours), QFileDevice::FileModificationTime));
        touched.close();

        AppRoot &root = app.start();
        // The spy is in place before the wait for the home, so a job that ends during that wait is
        // still on record.
        QSignalSpy jobs(&root.social().adverts(), &Adverts::cacheJobDone);
        QVERIFY(app.waitForHome());
        QVERIFY(root.catalogue().ADVERT_INFO);
        // Jobs for other adverts report through the same signal, so the whole record is searched
        // for this file's path. The job is expected to report in both rows, also when the young
        // picture is kept; without that wait the 30 h row could pass before the caching had looked
        // at the file.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(jobs.cbegin(), jobs.cend(),
                                             [&](const QList<QVariant> &job) { return job.first().toString() == file; }),
                                 15000);
        QCOMPARE(QImage(file).width() != 10, fetchedAgain);
        // Nothing was written outside the storage directory or under another name.
        QVERIFY(!QFile::exists(app.dataDir() + QStringLiteral("/../600x150details-1.jpg")));
    }

    // The resolution tag and the file name are joined into one name: "600x150" and "a.jpg" give
    // /data/600x150a.jpg. A name is refused when either part carries a path, when the file name is
    // empty, or when the joined name is that of the store.
    void cacheFilesStayPlainNamesInTheStorageDirectory_data()
    {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("cached");
        QTest::newRow("plain") << "600x150" << "a.jpg" << true;
        QTest::newRow("climbs out") << "" << "../a.jpg" << false;
        QTest::newRow("path in the tag") << "x/" << "a.jpg" << false;
        // With an empty tag the joined name is the file name alone, so no prefix keeps an advert
        // apart from the store's file.
        QTest::newRow("the store's own file") << "" << "norvi.store" << false;
        QTest::newRow("no name") << "600x150" << "" << false;
    }
    void cacheFilesStayPlainNamesInTheStorageDirectory()
    {
        QFETCH(QString, resolution);
        QFETCH(QString, fileName);
        QFETCH(bool, cached);
        const QString file = AdvertBanner::cacheFile(QStringLiteral("/data"), resolution, fileName);
        // An empty path is how cacheFile refuses a name.
        QCOMPARE(!file.isEmpty(), cached);
        if (cached)
            QCOMPARE(file, QStringLiteral("/data/") + resolution + fileName);
    }

    void fullscreenAdvertAfterPlaybackHasOneBannerPerAdvertAndCloses()
    {
        AppHarness app(m_service->base());
        AppRoot &root = app.start();
        showWindow(root);
        QVERIFY(app.waitForHome());
        const int active = activeFullscreenAdverts(root);
        QVERIFY(active > 0);
        // Ten details pages in a row leave one banner per active advert.
        for (int i = 0; i < 10; ++i) {
            // A new spy for each pass, so that each wait is for that page's own signal. The
            // products run 1, 2, 3, 1 and so on, and the tenth pass ends on 1 again, so pages are
            // opened repeatedly as well as in turn.
            QSignalSpy shown(&root.catalogue(), &Catalogue::productShown);
            root.catalogue().LoadProduct(QString::number(1 + i % 3));
            QVERIFY(shown.wait(10000));
        }
        // Were banners added on each page without the earlier ones going, ten pages would leave
        // more than the active count.
        QCOMPARE(Elements::findAll<AdvertBanner>(fullscreenArea(root)).size(), active);
        // The details page shows its own advert place.
        QQuickItem *detailsSlide = Elements::find(root.element(QStringLiteral("Info")), QStringLiteral("advertSlide"));
        QVERIFY(detailsSlide->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(Elements::findAll<AdvertBanner>(detailsSlide).first()->picture(), 10000);
        grab(root, QStringLiteral("details-advert"));

        // Closing the player brings the full-screen advert.
        root.player().PlayVideo(m_service->base() + QStringLiteral("media/sample.mp4"));
        // The player object must exist before ClosePlayer() can be called on it, and must be gone
        // again before the advert is looked for.
        QTRY_VERIFY(root.player().videoPlayer());
        root.player().videoPlayer()->ClosePlayer();
        QTRY_VERIFY(!root.player().videoPlayer());
        QTRY_VERIFY(root.overlays().isShown(Box::AdvertFullscreen));
        // Qt Quick paints later siblings over earlier ones, so the last banner is taken as the one
        // in view.
        QTRY_VERIFY_WITH_TIMEOUT(Elements::findAll<AdvertBanner>(fullscreenArea(root)).last()->picture(), 10000);
        QQuickItem *close = Elements::find(root.element(Box::AdvertFullscreen), QStringLiteral("advertCloseButton"));
        QVERIFY(ScreenCheck::insideWindow(root.window(), close));
        grab(root, QStringLiteral("fullscreen-advert"));
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, centreOf(close));
        QTRY_VERIFY(!root.overlays().isShown(Box::AdvertFullscreen));
        // Closing the advert must leave this setting on.
        QVERIFY(root.screenState().showFullscreenAds());
    }

    // The confirmation before a charge carries the confirmation place's
    // adverts, one banner each, and shows its slide only when there are any.
    void purchasePromptShowsTheConfirmationAdverts()
    {
        AppHarness app(m_service->base());
        AppRoot &root = app.start();
        showWindow(root);
        QVERIFY(app.waitForHome());
        // The same count as activeFullscreenAdverts, for the confirmation place; it too needs the
        // list that comes with the home.
        const int active = int(root.catalogue().ADVERT_INFO->childrenNamed(
            QStringLiteral("adverts/") + root.session().platformName() + Adverts::confirmationPlace,
            QStringLiteral("ActiveAdvert")).size());
        QVERIFY(active > 0);
        // The offer is written out here, so the prompt opens without asking the service for a
        // purchase.
        const ServiceAnswer offer = *ServiceAnswer::parse(
            "<response><status>SUCCESS</status><caption>RENT One</caption><statusMessage>Rent One</statusMessage>"
            "<amount>N300.00</amount><fileDetails><file_mp4>1 MB</file_mp4><file_3gp>1 MB</file_3gp></fileDetails>"
            "</response>");
        PurchasePrompt &prompt = root.catalogue().purchases().prompt();
        // The callback is empty because the test only looks at the prompt and never presses one of
        // its choices.
        prompt.ShowPromptNew(offer.caption(), offer.statusMessage(), offer, QStringLiteral("zarnel"),
                             [](const QString &) {});
        QQuickItem *slide = Elements::find(root.element(Box::PromptBoxNew), QStringLiteral("advertSlide"));
        QVERIFY(slide->isVisible());
        QCOMPARE(Elements::findAll<AdvertBanner>(slide).size(), active);
        QTRY_VERIFY_WITH_TIMEOUT(Elements::findAll<AdvertBanner>(slide).first()->picture(), 10000);
        grab(root, QStringLiteral("confirmation-advert"));
        prompt.HidePrompt();
    }

    // The confirmation's advert slide, on phones and desktop windows held
    // either way: its "Advert" label stands in the prompt's top right
    // corner, large enough to read, and neither it nor anything else of the
    // prompt lies on the advert's picture, in the frame and as a screen
    // reader finds them.
    void theConfirmationsAdvertLabelKeepsOffThePicture_data()
    {
        QTest::addColumn<QSize>("size");
        // The size is also the row's name, such as "360x640", and ends up in the name of the kept
        // frame.
        for (const QSize size : {QSize(360, 640), QSize(640, 360), QSize(432, 768), QSize(1280, 800), QSize(800, 1280)})
            QTest::newRow((QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height())).constData()) << size;
    }
    void theConfirmationsAdvertLabelKeepsOffThePicture()
    {
        QFETCH(QSize, size);
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(size));
        AppRoot &root = m_app->root();
        // Both boxes are put away first, as either could cover the prompt in the frame.
        root.overlays().HideAlert();
        root.overlays().HideUpdateProfileModal();
        const ServiceAnswer offer = *ServiceAnswer::parse(
            "<response><status>SUCCESS</status><caption>RENT One</caption><statusMessage>Rent One for N300.00</statusMessage>"
            "<amount>N300.00</amount><fileDetails><file_mp4>1 MB</file_mp4><file_3gp>1 MB</file_3gp></fileDetails>"
            "</response>");
        root.catalogue().purchases().prompt().ShowPromptNew(offer.caption(), offer.statusMessage(), offer,
                                                            QStringLiteral("zarnel"), [](const QString &) {});
        QQuickItem *prompt = root.element(Box::PromptBoxNew);
        QQuickItem *slide = Elements::find(prompt, QStringLiteral("advertSlide"));
        QQuickItem *label = Elements::find(slide, QStringLiteral("adsLabel"));
        QVERIFY(slide->isVisible() && label->isVisible());
        QVERIFY(!Elements::findAll<AdvertBanner>(slide).isEmpty());
        AdvertBanner *banner = Elements::findAll<AdvertBanner>(slide).last();
        // A picture item can exist before its image is decoded. The pixels are read below, so the
        // wait is for the decoded image.
        QTRY_VERIFY_WITH_TIMEOUT(banner->picture() && banner->picture()->isDecoded(), 10000);
        const QImage frame = grab(root, QStringLiteral("confirmation-advert-") + QString::fromLatin1(QTest::currentDataTag()));

        // Where they stand: the word's own box, the picture's.
        const auto onWindow = [](QQuickItem *item, QSizeF size) { return item->mapRectToScene(QRectF(QPointF(0, 0), size)); };
        // The label item may be larger than its text, so the box is built from the text's content
        // size, starting at the item's top left corner. Mapping to the scene applies whatever
        // scale the prompt is drawn at.
        const QRectF word = onWindow(label, {label->property("contentWidth").toReal(), label->property("contentHeight").toReal()});
        const QRectF picture = onWindow(banner->picture(), banner->picture()->size());
        const QRectF box = onWindow(prompt, prompt->size());
        QVERIFY2(!word.intersects(picture), "the label stands on the advert's picture");
        QVERIFY2(box.contains(word) && box.contains(picture), "the label or the picture reaches out of the prompt");
        // Measured in the prompt's own coordinates, before any scaling, so the same two numbers
        // hold at each window size. In a prompt 500 wide, a label starting at x = 400 gives 400 -
        // 500 = -100.
        const qreal right = prompt->mapFromItem(label, QPointF(0, 0)).x() - prompt->width();
        QCOMPARE(qRound(right), -100);
        QCOMPARE(qRound(prompt->mapFromItem(label, QPointF(0, 0)).y()), 5);
        for (const char *other : {"title", "message", "BtnMp4", "Btn3gp", "cancel", "networkLogo"}) {
            QQuickItem *item = Elements::find(prompt, QLatin1String(other));
            QVERIFY(item);
            const QRectF area = onWindow(item, item->size());
            QVERIFY2(!area.intersects(word), qPrintable(QStringLiteral("the label stands on %1").arg(QLatin1String(other))));
            QVERIFY2(!area.intersects(picture), qPrintable(QStringLiteral("%1 stands on the picture").arg(QLatin1String(other))));
        }
        // Read at the phone's and the desktop's size alike.
        const qreal pixels = label->property("font").value<QFont>().pixelSize() * word.height() / label->property("contentHeight").toReal();
        // The drawn height over the content height is the scale, and the font size times that
        // scale is what the eye gets: a 20 px font with content 24 high drawn 18 high comes to 15
        // px. The 0.05 allows for floating point error at exactly 13.
        QVERIFY2(pixels >= 13 - 0.05, qPrintable(QStringLiteral("the label is drawn at %1 px").arg(pixels)));

        // In the frame: the word's box holds the word on the prompt's own
        // surface (their colours and the blends between), none of the
        // picture; and the picture is drawn where it stands.
        const QColor surface(0x1a1f26), muted(0x9aa5b1);
        int foreign = 0, inked = 0;
        // toAlignedRect rounds outwards, so partly covered edge pixels are checked too, and the
        // cut with the frame keeps pixelColor within the image. QRect's bottom() and right() are
        // the last row and column inside, hence the <= in the loops.
        const QRect wordPixels = word.toAlignedRect() & frame.rect();
        for (int y = wordPixels.top(); y <= wordPixels.bottom(); ++y)
            for (int x = wordPixels.left(); x <= wordPixels.right(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                // Red alone places the pixel between surface (26) and text (154): red 90 gives t =
                // 64 / 128 = 0.5. Green and blue are then expected halfway too, at about 98 and
                // 107.5. The clamp keeps a red outside that span from stretching the blend, so it
                // counts as a deviation instead.
                const qreal t = std::clamp(qreal(c.redF() - surface.redF()) / (muted.redF() - surface.redF()), 0.0, 1.0);
                const auto off = [&](qreal a, qreal b, qreal got) { return std::abs(a + t * (b - a) - got); };
                // The three channels' deviations are summed on a scale of 0 to 1, so 0.12 is about
                // 31 of 255 levels in all, room for rounding. A white pixel is held at t = 1 and
                // is off by about 1.05, so it counts as foreign.
                if (off(surface.redF(), muted.redF(), c.redF()) + off(surface.greenF(), muted.greenF(), c.greenF())
                        + off(surface.blueF(), muted.blueF(), c.blueF()) > 0.12)
                    ++foreign;
                // Above 0.6 means a red of 103 or more, nearer the text than the surface. Without
                // this count an empty box of plain surface would pass the check for foreign
                // pixels.
                inked += t > 0.6;
            }
        QVERIFY2(foreign == 0, qPrintable(QStringLiteral("%1 pixels of the label's box are not the word on the prompt").arg(foreign)));
        QVERIFY2(inked > 0, "the label's word is not drawn");
        // An undrawn picture would let the prompt's surface show through, so less than half of the
        // area may have that colour. The rim of one pixel is left out because it can blend with
        // the surroundings.
        QVERIFY2(ScreenChecks::shareOf(frame, picture.adjusted(1, 1, -1, -1).toAlignedRect(), surface) < 0.5,
                 "the advert's picture is not drawn");

        // As a screen reader finds them: the word, and the picture as an
        // advert (a link, as it opens the advertiser's page), apart from
        // each other and inside the prompt.
        const QList<AccessibleTree::Node> nodes = AccessibleTree::nodes(root.window());
        // Role, item and visibility must all match. Otherwise an empty node comes back, and the
        // name and place checks below fail on it.
        const auto shown = [&](QAccessible::Role role, QQuickItem *item) {
            for (const AccessibleTree::Node &node : nodes)
                if (node.role == role && node.item == item && !node.state.invisible)
                    return node;
            return AccessibleTree::Node{};
        };
        const AccessibleTree::Node labelNode = shown(QAccessible::StaticText, label);
        // Only an advert with an address is a link to a screen reader, so this is settled before
        // the Link role is looked up.
        QVERIFY(!banner->click_url.isEmpty());
        const AccessibleTree::Node pictureNode = shown(QAccessible::Link, banner);
        QCOMPARE(labelNode.name, QStringLiteral("Advert"));
        QCOMPARE(pictureNode.name, Adverts::linkName(banner->click_url));
        // Checked before the overlap, because an empty rectangle intersects nothing and would pass
        // that check.
        QVERIFY2(!labelNode.rect.isEmpty() && !pictureNode.rect.isEmpty(), "a screen reader finds no place for them");
        QVERIFY2(!labelNode.rect.intersects(pictureNode.rect), "a screen reader finds the label on the picture");
        root.catalogue().purchases().prompt().HidePrompt();
    }

    void fullscreenAdvertWithoutAdvertsIsEmptyAndClosesWithEscape()
    {
        auto app = AppHarness::startedWithoutService();
        AppRoot &root = app->root();
        showWindow(root);
        // With no advert list there is nothing to count, so activeFullscreenAdverts must not be
        // called in this test.
        QVERIFY(!root.catalogue().ADVERT_INFO);
        root.player().requestFullscreenAds();
        // Checked without waiting: the box has to be up when the request returns, adverts or not.
        QVERIFY(root.overlays().isShown(Box::AdvertFullscreen));
        QVERIFY(Elements::findAll<AdvertBanner>(fullscreenArea(root)).isEmpty());
        grab(root, QStringLiteral("fullscreen-advert-empty"));
        QTest::keyClick(root.window(), Qt::Key_Escape);
        QTRY_VERIFY(!root.overlays().isShown(Box::AdvertFullscreen));
        // Wider than the check before it: no other overlay may be left either.
        QVERIFY(!root.overlays().isOverlayShown());
    }

    // The advert after playback shows its whole frame, close control
    // included, on the tall phone window and on the short desktop one.
    void fullscreenAdvertLiesWhollyInsideTheWindow_data()
    {
        // The platform is handed to the harness, so the phone rows run as Android and the wide one
        // as Desktop. The landscape row is the phone's size with its sides swapped, the lowest
        // window of the three.
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QSize>("window");
        QTest::newRow("phone") << "Android" << QSize(432, 768);
        QTest::newRow("desktop") << "Desktop" << QSize(1280, 1024);
        QTest::newRow("landscape phone") << "Android" << QSize(768, 432);
    }
    void fullscreenAdvertLiesWhollyInsideTheWindow()
    {
        QFETCH(QString, platform);
        QFETCH(QSize, window);
        AppHarness app(m_service->base(), platform);
        QVERIFY(app.startOnWindow(window));
        AppRoot &root = app.root();
        root.player().requestFullscreenAds();
        QVERIFY(root.overlays().isShown(Box::AdvertFullscreen));
        QQuickItem *box = root.element(Box::AdvertFullscreen);
        QVERIFY(ScreenCheck::insideWindow(root.window(), box));
        QVERIFY(ScreenCheck::insideWindow(root.window(), Elements::find(box, QStringLiteral("advertCloseButton"))));
        // In the frame, the box's surface shows just inside its top and
        // bottom edges, and the dimmed page just outside them.
        const QImage frame = grab(root, QStringLiteral("fullscreen-advert-") + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QRectF shown = box->mapRectToScene(QRectF(0, 0, box->width(), box->height()));
        // The frame is in device pixels and the item positions are not, so each sample point is
        // multiplied by this: at a ratio of 2, x = 216 is read at column 432.
        const qreal ratio = frame.devicePixelRatio();
        const int x = int(shown.center().x() * ratio);
        const QColor inside = frame.pixelColor(x, int((shown.top() + 12) * ratio));
        const QColor insideBottom = frame.pixelColor(x, int((shown.bottom() - 4) * ratio));
        // The margin of 4 keeps the outer samples, taken 3 away from the box, within the frame: a
        // box starting at y = 4 is sampled at y = 1, and one ending 4 above the lower edge is
        // sampled in the window's last row.
        QVERIFY2(shown.top() >= 4 && shown.bottom() <= window.height() - 4, qPrintable(QStringLiteral("%1..%2").arg(shown.top()).arg(shown.bottom())));
        const QColor outside = frame.pixelColor(x, int((shown.top() - 3) * ratio));
        QVERIFY2(inside != outside, qPrintable(inside.name() + QLatin1Char(' ') + outside.name()));
        QVERIFY2(insideBottom != frame.pixelColor(x, int((shown.bottom() + 3) * ratio)), qPrintable(insideBottom.name()));
        // The press goes to the place where the control is drawn, so this also shows that it can
        // be reached at each size.
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, centreOf(Elements::find(box, QStringLiteral("advertCloseButton"))));
        QTRY_VERIFY(!root.overlays().isShown(Box::AdvertFullscreen));
    }

    // A tap on the advert after playback on a machine without a browser
    // says so instead of doing nothing.
    void tappingTheFullscreenAdvertWithoutABrowserSaysSo()
    {
        AppHarness app(m_service->base());
        QVERIFY(app.startOnWindow(QSize(432, 768)));
        AppRoot &root = app.root();
        // Set before the tap, since the browser is asked while the tap is handled.
        app.browser().missing = true;
        root.player().requestFullscreenAds();
        QVERIFY(root.overlays().isShown(Box::AdvertFullscreen));
        const QList<AdvertBanner *> banners = Elements::findAll<AdvertBanner>(fullscreenArea(root));
        QVERIFY(!banners.isEmpty());
        AdvertBanner *top = banners.last();
        QTRY_VERIFY_WITH_TIMEOUT(top->picture(), 10000);
        // An empty address is never passed to the browser, so without this the tap would have
        // nothing to report.
        QVERIFY(!top->click_url.isEmpty());
        QTest::mouseClick(root.window(), Qt::LeftButton, {}, centreOf(top));
        QTRY_VERIFY(root.overlays().isShown(Box::AlertBox));
        // The harness's browser records the address even when it is marked missing, so 1 means a
        // single attempt and no second try.
        QCOMPARE(app.browser().opened.size(), 1);
        QCOMPARE(Elements::text(root.element(Box::AlertBox), QStringLiteral("title")), QStringLiteral("No Web Browser"));
        QVERIFY(ScreenCheck::insideWindow(root.window(), Elements::find(root.element(Box::AlertBox), QStringLiteral("ok"))));
        grab(root, QStringLiteral("fullscreen-advert-no-browser"));
    }

    // Only http and https reach the browser; other schemes and an empty address are dropped.
    void advertAddressesOpenOnlyWhenWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://ads.norvi.test/x" << true;
        QTest::newRow("http") << "http://ads.norvi.test/x" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void advertAddressesOpenOnlyWhenWebAddresses()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        // No answer from a service is needed here, since the address is passed in directly; the
        // test does not wait for the home either.
        AppHarness app(deadServerBase());
        AppRoot &root = app.start();
        root.social().adverts().openAdsClickUrl(url);
        // Read straight after the call, so opening has to happen within openAdsClickUrl itself.
        QCOMPARE(app.browser().opened.size(), opened ? 1 : 0);
    }

    void brokenPictureBytesLeaveTheBannerEmpty()
    {
        AppHarness app(m_service->base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        AdvertRotator *area = fullscreenArea(root);
        // Removes the service's own banners, so that the broken one stands alone in the area.
        area->clear();
        const QString address = m_service->base() + QStringLiteral("media/gen-5000.bin");
        // The name and the tag "1x1" fix the banner's cache file, and the cacheFile calls below
        // must use the same two to reach it.
        AdvertBanner *banner = root.social().adverts().addBanner(area, QStringLiteral("broken.jpg"), address, {}, QStringLiteral("1x1"));
        // The banner's fetch is under way for its cache file: the same one
        // is handed here, and the banner has had its answer once it ends.
        const QString cacheFile = AdvertBanner::cacheFile(app.dataDir(), QStringLiteral("1x1"), QStringLiteral("broken.jpg"));
        // Nothing may run the event loop between addBanner and this line: the fetch could then end
        // before the spy listens, and the wait would miss the signal.
        QSignalSpy ended(PictureFetch::get(&root.pictureNetwork(), address, cacheFile), &PictureFetch::finished);
        QVERIFY(ended.wait(20000));
        // The signal's first argument is the decoded image, which is null when the bytes are no
        // picture.
        QVERIFY(ended.first().first().value<QImage>().isNull());
        QVERIFY(!banner->picture());
        QVERIFY(!QFile::exists(AdvertBanner::cacheFile(app.dataDir(), QStringLiteral("1x1"), QStringLiteral("broken.jpg"))));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included after it,
// under this source file's name.
QTEST_MAIN(AdvertsTest)
#include "tst_adverts.moc"
