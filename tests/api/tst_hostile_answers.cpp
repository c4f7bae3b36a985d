/*
 * Starts the app against a peer that sends oversized, deeply nested, stalled or dripping home
 * answers and checks where the app ends up. The helpers at the top build the bodies; a test then
 * sets the peer's replies, starts the app, waits for the home to be handled and inspects the
 * current screen, the alert and the store. Other tests cover what happens around that first
 * answer: markup in a refusal, a home read back from the store, and the addresses in an advert
 * banner. Time limits are shortened once for the whole run, so the rows that time out end within
 * seconds.
 */
#include "AppHarness.h"
#include "HostileServer.h"

#include "api/AnswerLimits.h"
#include "home/HomeFeed.h"
#include "api/ServiceClient.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "social/Banner.h"
#include "social/Social.h"
#include "widgets/ScrollUI.h"

#include <QtTest>

// Hostile answers to the first home request of a fresh installation, from a
// loopback peer: each must end in a bounded outcome (shown within the limits,
// refused, or the Offline screen) and never crash the app. The
// other start requests (the country list) get an empty answer.
namespace {
// Reserves the full size first, since some bodies run to millions of bytes and would otherwise be
// reallocated again and again.
QByteArray repeated(const QByteArray &part, int times)
{
    QByteArray out;
    out.reserve(part.size() * times);
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// Apart from its depth this is a complete, successful answer with a caption, so a refusal can only
// come from the nesting. The response element adds one level to the given depth.
QByteArray nested(int depth)
{
    return "<response><status>SUCCESS</status><caption>Deep</caption>" + repeated("<a>", depth) + "x"
         + repeated("</a>", depth) + "</response>";
}

// Wraps content in a successful home answer, so that what a row passes in decides the outcome.
QByteArray home(const QByteArray &inside)
{
    return "<response><status>SUCCESS</status><balance>N1.00</balance>" + inside + "</response>";
}

// The message must arrive escaped: "&lt;b&gt;" becomes the text "<b>" once the XML is read,
// whereas a plain <b> would turn into a child element of statusMessage.
QByteArray refusal(const QByteArray &message)
{
    return "<response><status>MAINTENANCE</status><caption>Closed</caption><statusMessage>" + message
         + "</statusMessage></response>";
}

// Gives each tile its own movies element and an id counting from 1, so that no two tiles share an
// id.
QByteArray movieTiles(int count, const QByteArray &title = "M")
{
    QByteArray out = "<caption>Many</caption>";
    for (int i = 1; i <= count; ++i)
        out += "<movies><Movie><movie_id>" + QByteArray::number(i) + "</movie_id><movie_title>" + title + "</movie_title>"
               "<movie_artwork>m.jpg</movie_artwork></Movie></movies>";
    return home(out);
}

// Repeats one and the same banner, id included; only the number of banners matters.
QByteArray banners(int count)
{
    return home("<caption>Banners</caption>"
                + repeated("<banners><Movie><movie_id>1</movie_id><movie_banner>b.jpg</movie_banner></Movie></banners>", count));
}

// For every request but the home one: a well-formed answer that shows nothing.
HostileServer::Reply quietAnswer()
{
    return {QByteArray("<response><countries/></response>")};
}

// Shown means the View or Thumbs screen, Refused the Start screen with an alert over it, and
// Offline the Offline screen.
enum class Outcome { Shown, Refused, Offline };

// The title sits under a different element on each screen: "Header" on Thumbs, "TitleBar"
// otherwise. Asking with the wrong screen would look for the wrong name.
QQuickItem *header(AppRoot &root, Screen screen)
{
    QQuickItem *area = Elements::find(root.element(Screens::label(screen)), QStringLiteral("Container"));
    return Elements::find(area, screen == Screen::Thumbs ? QStringLiteral("Header") : QStringLiteral("TitleBar"));
}
}

// Lets an Outcome travel through a test data column.
Q_DECLARE_METATYPE(Outcome)

class HostileAnswersTest : public QObject
{
    Q_OBJECT

    static bool shown(AppRoot &root, const QString &box) { return root.overlays().isShown(box); }

private slots:
    void initTestCase()
    {
        // A stall is a failure after this long without a byte, and a request
        // still running after the deadline is one too.
        AnswerLimits::setStallTimeoutMs(1500);
        // The two limits catch different peers. A pause of 300 ms, as in the drip row, stays under
        // the 1,500 ms stall limit, so only this deadline ends that request.
        AnswerLimits::setAnswerDeadlineMs(10000);
    }

    // The first four columns describe the reply and the last two the result: where the app ends
    // up, and whether the answer is kept in the store for offline starts. The two results are
    // independent, since an answer can be shown and still not be kept.
    void firstHomeAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("withLength");
        QTest::addColumn<bool>("stall");
        QTest::addColumn<int>("dripMs");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<bool>("cached");

        QTest::newRow("nested 5,000 levels") << nested(5000) << true << false << 0 << Outcome::Offline << false;
        QTest::newRow("nested 200,000 levels") << nested(200000) << true << false << 0 << Outcome::Offline << false;
        QTest::newRow("nested 200 levels") << nested(200) << true << false << 0 << Outcome::Shown << true;
        // Each element is 17 bytes, so 600,000 of them make 10.2 million bytes. The same body is
        // sent with and without an announced length, because a check of the announced length alone
        // would let the second one through.
        QTest::newRow("9 MB, length announced") << home(repeated("<x>0123456789</x>", 600000)) << true << false << 0
                                                << Outcome::Offline << false;
        QTest::newRow("9 MB, no length") << home(repeated("<x>0123456789</x>", 600000)) << false << false << 0
                                         << Outcome::Offline << false;
        // One long text inside the byte cap: the answer is taken and its title cut, but it is not
        // kept for offline starts.
        QTest::newRow("7 MB caption") << home("<caption>" + repeated("c", 7000000) + "</caption>") << true << false << 0
                                      << Outcome::Shown << false;
        QTest::newRow("20,000 tiles") << movieTiles(20000) << true << false << 0 << Outcome::Shown << false;
        // Comes to roughly 8.1 million bytes and must be taken, while the 10.2 million above must
        // not. This row and that one therefore limit where the byte cap can lie.
        QTest::newRow("800 tiles with long titles") << movieTiles(800, repeated("T", 10000)) << true << false << 0
                                                    << Outcome::Shown << false;
        QTest::newRow("20,000 banners") << banners(20000) << true << false << 0 << Outcome::Shown << true;
        // Each 24-byte piece reads as the 12 characters "<b>bold</b> ", so the alert is handed
        // about three million characters of markup.
        QTest::newRow("5.6 MB rich refusal") << refusal(repeated("&lt;b&gt;bold&lt;/b&gt; ", 250000)) << true << false << 0
                                             << Outcome::Refused << false;
        QByteArray flood;
        // The names are numbered because a repeated attribute is an XML error in itself, and the
        // refusal would then say nothing about the count.
        for (int i = 0; i < 100000; ++i)
            flood += " a" + QByteArray::number(i) + "=\"\"";
        QTest::newRow("100,000 attributes on one element")
            << home("<caption>Attributes</caption><x" + flood + "/>") << true << false << 0 << Outcome::Offline << false;
        // About 5.95 million bytes that add nothing to the content, so unlike the other long
        // bodies here this one is expected to be kept.
        QTest::newRow("6 MB of comments and instructions")
            << home("<caption>Comments</caption>" + repeated("<!-- c --><?p x?>", 350000)) << true << false << 0
            << Outcome::Shown << true;
        QTest::newRow("stall") << QByteArray() << true << true << 0 << Outcome::Offline << false;
        // The document is left unclosed and no length is announced, so nothing in what arrives
        // completes the answer.
        QTest::newRow("drip") << QByteArray("<response><status>SUCCESS</status>") << false << false << 300
                              << Outcome::Offline << false;
    }
    void firstHomeAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, withLength);
        QFETCH(bool, stall);
        QFETCH(int, dripMs);
        QFETCH(Outcome, outcome);
        QFETCH(bool, cached);
        HostileServer server;
        server.answer(QStringLiteral("/"), quietAnswer());
        // The fields are body, announced length, stall, content type and drip interval, in that
        // order. This reply is for the home path alone; the quiet answer covers the rest.
        server.answer(QStringLiteral("/api/home/"), {body, withLength, stall, "text/xml", dripMs});
        AppHarness app(server.base());
        AppRoot &root = app.start();
        // The spy is attached after the start, so it counts the answer only because that is
        // handled in a later turn of the event loop.
        QSignalSpy handled(&root.home(), &HomeFeed::handled);

        // The wait is much longer than the 10-second request deadline, to leave time for reading
        // and drawing the largest bodies.
        QTRY_VERIFY_WITH_TIMEOUT(handled.size() == 1, 60000);
        switch (outcome) {
        case Outcome::Shown:
            QVERIFY(root.navigation().current() == Screen::View || root.navigation().current() == Screen::Thumbs);
            break;
        case Outcome::Refused:
            QCOMPARE(root.navigation().current(), Screen::Start);
            QVERIFY(shown(root, Box::AlertBox));
            break;
        case Outcome::Offline:
            QCOMPARE(root.navigation().current(), Screen::Offline);
            break;
        }
        // Checked both ways: an answer that should not be kept must leave no entry at all.
        QCOMPARE(root.store().contains(StoreKey::start), cached);
        // A kept answer has to pass the reader again, or the next offline start could not show it.
        if (cached)
            QVERIFY(ServiceAnswer::parseText(root.store().text(StoreKey::start)));

        // Whatever came, what is shown stays within the bounds.
        const Screen screen = root.navigation().current();
        // The title and the tile grid are looked up only on the two screens that show a home;
        // Start and Offline are left out.
        if (screen == Screen::View || screen == Screen::Thumbs) {
            QVERIFY(Elements::text(header(root, screen), QStringLiteral("Title")).size() <= AnswerLimits::maxTextChars);
            // Counts the tiles actually built, so for 20,000 movies this fails unless the list was
            // cut before the tiles were made.
            QVERIFY(Elements::findAll<TileBox>(root.catalogue().grid(screen)->container()).size()
                    <= AnswerLimits::maxListItems);
        }
        QVERIFY(root.catalogue().slides.size() <= AnswerLimits::maxListItems);
        const QString message = Elements::text(root.element(Box::AlertBox), QStringLiteral("message"));
        QVERIFY(message.size() <= AnswerLimits::maxRichTextChars * 6);
    }

    // The messages are escaped once for the XML, so the app sees real tags. markupKept tells
    // whether they are still in the alert's text or have been reduced to plain text.
    void refusalMarkupInTheAlert_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("markupKept");
        QTest::newRow("simple bold") << QByteArray("Come back &lt;b&gt;soon&lt;/b&gt;.") << true;
        QTest::newRow("nested 300 levels") << repeated("&lt;b&gt;", 300) + "deep" + repeated("&lt;/b&gt;", 300) << false;
        // Reads as 100,000 times "<i>x</i>", which is 800,000 characters, so its size and not its
        // nesting is what rules out the markup.
        QTest::newRow("1 MB of markup") << repeated("&lt;i&gt;x&lt;/i&gt;", 100000) << false;
    }
    void refusalMarkupInTheAlert()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, markupKept);
        HostileServer server;
        server.answer(QStringLiteral("/"), quietAnswer());
        server.answer(QStringLiteral("/api/home/"), {refusal(message)});
        AppHarness app(server.base());
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome(60000));
        QVERIFY(shown(root, Box::AlertBox));
        const QString shownText = Elements::text(root.element(Box::AlertBox), QStringLiteral("message"));
        // A '<' in the alert's text is the sign that the markup was kept. For a message beyond the
        // limits none may remain.
        QCOMPARE(shownText.contains(QLatin1Char('<')), markupKept);
        QVERIFY(shownText.size() <= AnswerLimits::maxRichTextChars * 6);
        // Giving up the markup must not lose the message: some text still has to be shown.
        if (!markupKept)
            QVERIFY(!shownText.isEmpty());
    }

    // A home kept by an earlier version that is beyond the bounds is not
    // shown at an offline start: the Offline screen is.
    void storedHomeBeyondTheBounds_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("nested 5,000 levels") << nested(5000);
        QTest::newRow("9 MB") << home(repeated("<x>0123456789</x>", 600000));
    }
    // The oversized home is put straight into the store, bypassing the checks made on an answer
    // from the network. It therefore has to be stopped when the offline start reads it.
    void storedHomeBeyondTheBounds()
    {
        QFETCH(QByteArray, stored);
        AppHarness app(deadServerBase());
        {
            // Written and flushed in its own block, so the data is in place and this store object
            // gone before the app starts.
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::start, QString::fromUtf8(stored));
            store.flush();
        }
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome(60000));
        QCOMPARE(root.navigation().current(), Screen::Offline);
    }

    // An advert banner's picture and click address come from the answer:
    // only web addresses are loaded or opened.
    void advertAddresses_data()
    {
        // Each address serves as both the picture and the click address, so one row checks the two
        // uses together.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("used");
        QTest::newRow("http") << "http://ads.norvi.test/a.jpg" << true;
        QTest::newRow("https") << "https://ads.norvi.test/a.jpg" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("no scheme") << "/etc/passwd" << false;
        QTest::newRow("other scheme") << "javascript:alert(1)" << false;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << false;
    }
    void advertAddresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, used);
        AppHarness app(deadServerBase());
        AppRoot &root = app.start();
        // The banner is filled in by hand, and the app is started only to supply the ground,
        // catalogue and adverts that its methods take.
        Banner banner;
        banner.is_advert = true;
        banner.advert_banner_url = address;
        banner.click_url = address;
        // A web address comes back unchanged and any other as an empty string.
        QCOMPARE(banner.pictureUrl(root.ground()), used ? address : QString());
        // The harness's browser records what it is asked to open, so a rejected address must leave
        // that list empty.
        banner.open(root.catalogue(), root.social().adverts());
        QCOMPARE(app.browser().opened.size(), used ? 1 : 0);
    }

    // The home kept for offline starts keeps its characters, whatever the
    // encoding it was sent in, and homes kept by earlier versions (the same
    // text, declaration and all) still read back.
    void offlineHomeKeepsItsCharacters_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("storedByEarlierVersion");
        // The bytes E9 and E0 stand for é and à in both ISO-8859-1 and windows-1252, but are not
        // valid UTF-8 here. Reading them without regard to the declaration would lose both
        // letters.
        const QByteArray inside = "<status>SUCCESS</status><caption>Caf\xe9 \xe0 la carte</caption></response>";
        QTest::newRow("ISO-8859-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><response>" + inside << QString();
        QTest::newRow("windows-1252") << "<?xml version=\"1.0\" encoding=\"windows-1252\"?><response>" + inside << QString();
        QTest::newRow("UTF-8") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><response><status>SUCCESS</status>"
                                             "<caption>Caf\xc3\xa9 \xc3\xa0 la carte</caption></response>")
                               << QString();
        // This text is already decoded, yet its declaration still says ISO-8859-1. Reading it must
        // not apply that encoding a second time.
        QTest::newRow("stored by an earlier version")
            << QByteArray()
            << QStringLiteral("<?xml version='1.0' encoding='ISO-8859-1'?>\n<response><status>SUCCESS</status>"
                              "<caption>Caf\u00e9 \u00e0 la carte</caption></response>");
    }
    // Rows with a body go through two starts in the same data directory: one online, which keeps
    // the home, and one offline, which shows it. The row with a stored text skips the first start
    // and writes the store itself.
    void offlineHomeKeepsItsCharacters()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, storedByEarlierVersion);
        const QString caption = QStringLiteral("Caf\u00e9 \u00e0 la carte");
        HostileServer server;
        server.answer(QStringLiteral("/"), quietAnswer());
        server.answer(QStringLiteral("/api/home/"), {body});
        AppHarness app(server.base());
        if (storedByEarlierVersion.isEmpty()) {
            AppRoot &online = app.start();
            QVERIFY(app.waitForHome(60000));
            QCOMPARE(Elements::text(header(online, Screen::Thumbs), QStringLiteral("Title")), caption);
            // The first app is stopped before the second starts, so the two do not share the store
            // at the same time.
            app.stop();
        } else {
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::start, storedByEarlierVersion);
            store.flush();
        }
        // From here no server answers, so the caption seen below can only come from the store.
        app.setServerBase(deadServerBase());
        AppRoot &offline = app.start();
        QVERIFY(app.waitForHome(60000));
        QCOMPARE(offline.navigation().current(), Screen::Thumbs);
        QCOMPARE(Elements::text(header(offline, Screen::Thumbs), QStringLiteral("Title")), caption);
    }
};

QTEST_MAIN(HostileAnswersTest)
#include "tst_hostile_answers.moc"
