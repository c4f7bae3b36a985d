#include "ServiceSuite.h"
#include "AccountDriver.h"
#include "ScreenChecks.h"

#include "account/Account.h"
#include "account/Login.h"
#include "api/AnswerLimits.h"
#include "api/ServiceAnswer.h"
#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"
#include "catalogue/SearchBox.h"
#include "catalogue/TileBox.h"
#include "platform/DevChannelPush.h"
#include "widgets/ScrollUI.h"

#include <QDir>
#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocumentFragment>
#include <QtTest>

using namespace ScreenChecks;

namespace {

// Text.PlainText, Text.StyledText and Text.RichText of a QML Text item.
constexpr int plainFormat = 0;
constexpr int styledFormat = 4;

// A loopback peer that only notes the paths asked of it: text from outside
// that names it must never make the app fetch anything.
class Listener : public QObject
{
public:
    Listener()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray head = socket->readAll();
                    requested.append(QString::fromLatin1(head.split(' ').value(1)));
                    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    socket->disconnectFromHost();
                });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString address(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    QStringList requested;

private:
    QTcpServer m_server;
};

} // namespace

// Text from outside (service answers, push payloads, what the user types) is
// shown as the characters it holds: markup in it is never drawn as markup and
// never loads a picture or follows a link. The alert and prompt messages,
// which render their text styles, render only those. Real keys and taps on a
// shown phone window against the development service; a loopback listener
// stands for the addresses the markup names.
class PlainTextTest : public ServiceSuite
{
    Q_OBJECT

    Listener m_listener;

    QQuickWindow *window() { return root().window(); }
    QQuickItem *screen() { return root().element(Screens::label(root().navigation().current())); }

    // Markup a hostile or careless service could send: a picture and a link
    // that name the listener, a style and an entity.
    QString markup(const QString &tag) const
    {
        return QStringLiteral("<img src=%1><b>bold</b> &lt; <a href=\"%2\">link</a>")
            .arg(m_listener.address(tag + QStringLiteral(".png")), m_listener.address(tag + QStringLiteral("-link")));
    }

    // The signal came since the spy was made or last asked, at once (a cached
    // list is shown in the tap) or later; the next call waits for another.
    static bool came(QSignalSpy &spy)
    {
        const bool came = QTest::qWaitFor([&spy] { return !spy.isEmpty(); }, 15000);
        spy.clear();
        return came;
    }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        QTest::mouseClick(window(), Qt::LeftButton, {}, onWindow(item).center().toPoint());
    }
    void openSection(const char *button)
    {
        tap(Elements::find(Elements::find(screen(), QStringLiteral("NavButtons")), QString::fromLatin1(button)));
    }
    void typeSearch(const QString &keyword)
    {
        SearchBox *box = root().catalogue().searchBox();
        QVERIFY(box && box->isVisible());
        QQuickItem *field = Elements::find(box, QStringLiteral("searchText"));
        tap(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->hasActiveFocus(), 5000);
        for (QChar c : keyword)
            QTest::keyClick(window(), c.toLatin1());
        QTest::keyClick(window(), Qt::Key_Return);
    }

    // A plain item that draws every character of text: its format is plain,
    // it holds the text, and its natural width is that of the characters
    // (markup drawn as markup would leave the tags out).
    static void shownAsTyped(QQuickItem *item, const QString &text)
    {
        QVERIFY(item);
        QCOMPARE(item->property("textFormat").toInt(), plainFormat);
        const QString shown = item->property("text").toString();
        QVERIFY2(shown.contains(text), qPrintable(shown));
        const QFontMetricsF metrics(item->property("font").value<QFont>());
        QVERIFY2(item->implicitWidth() >= 0.9 * metrics.horizontalAdvance(shown),
                 qPrintable(QStringLiteral("%1 drawn %2 wide").arg(shown).arg(item->implicitWidth())));
    }
    // A rich message: its styles render, every other tag reads as typed.
    static void stylesOnly(QQuickItem *item, const QString &tag)
    {
        QVERIFY(item);
        const QString html = item->property("text").toString();
        QVERIFY2(!html.contains(QStringLiteral("<img")) && !html.contains(QStringLiteral("<a ")), qPrintable(html));
        QVERIFY2(html.contains(QStringLiteral("<b>bold</b>")), qPrintable(html));
        const QString read = QTextDocumentFragment::fromHtml(html).toPlainText();
        QVERIFY2(read.contains(QStringLiteral("<img src=")) && read.contains(tag + QStringLiteral(".png>")), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("<a href=")) && read.contains(QStringLiteral(" < ")), qPrintable(read));
    }
    // What the frame shows has been drawn and had every chance to fetch what
    // it names: a few frames, and the picture loads they start, handled. The
    // short wait only gives a load time to reach the listener; no check
    // passes because of it.
    void drawn(const QString &name)
    {
        keptFrame(window(), name);
        QSignalSpy swapped(window(), &QQuickWindow::frameSwapped);
        for (int frame = 0; frame < 3; ++frame) {
            window()->update();
            QVERIFY(swapped.wait(5000));
        }
        // A bounded "nothing asked within 200 ms": a load the frame started
        // sends its request on its own connection, so no later request
        // of the app is sure to arrive after it.
        QTest::qWait(200);
        keptFrame(window(), name);
    }

    // The test user's first and last name at the service, as a profile
    // update of their own sets them.
    void giveTestUserTheName(const QString &first, const QString &last)
    {
        const DevService::Login login = m_service->logIn();
        QVERIFY(login.isValid());
        const auto update = ServiceAnswer::parse(m_service->post(QStringLiteral("api/users/update_profile.xml?api=1.1"),
            {{"token", login.token}, {"user_id", login.uid}, {"firstname", first}, {"lastname", last},
             {"gender", "M"}, {"password", "secret123"}, {"password_control", "secret123"}, {"version", "1.1.58"},
             {"platform", "Android"}}).body);
        QVERIFY2(update && update->isSuccess(), update ? qPrintable(update->text(QStringLiteral("statusMessage"))) : "no answer");
    }

    void closeBoxes()
    {
        for (const QString &box : {Box::PushNotificationAlert, Box::AlertBox, Box::PromptBoxNew})
            if (root().overlays().isShown(box))
                root().overlays().closeBox(box);
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(startService());
        for (int id : {1, 2})
            QCOMPARE(m_service->control(QStringLiteral("retitle"),
                                        {{"id", QString::number(id)},
                                         {"title", markup(QStringLiteral("title%1").arg(id))},
                                         {"synopsis", markup(QStringLiteral("synopsis%1").arg(id))}}).trimmed(),
                     QByteArray("ok"));
        m_app = std::make_unique<AppHarness>(m_service->base());
        m_app->platformSetup = [](Platform &platform) { platform.push = std::make_unique<DevChannelPush>(); };
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
        auto &push = static_cast<DevChannelPush &>(*root().platform().push);
        QTRY_VERIFY_WITH_TIMEOUT(push.isListening(), 15000);
    }
    void cleanup() { closeBoxes(); }

    // The listener does see what rich text loads: the same markup in a rich
    // item of the app's scene is fetched.
    void aRichItemWouldFetchWhatItNames()
    {
        QQmlComponent component(&root().engine());
        component.setData("import QtQuick\nText { textFormat: Text.RichText }", QUrl());
        std::unique_ptr<QObject> made(component.create());
        auto *item = qobject_cast<QQuickItem *>(made.get());
        QVERIFY2(item, qPrintable(component.errorString()));
        item->setParentItem(window()->contentItem());
        item->setProperty("text", markup(QStringLiteral("control")));
        QTRY_VERIFY_WITH_TIMEOUT(m_listener.requested.contains(QStringLiteral("/control.png")), 15000);
        made.reset();
        m_listener.requested.clear();
    }

    // Every text item of every layout is plain, but the rich "message" of the
    // alert, the prompts and the purchase sheet, which is only ever given
    // AnswerLimits::shownRichText, and the navigator's fixed words.
    void everyLayoutTextIsPlain()
    {
        const QStringList layouts = QDir(QStringLiteral(":/Norvi")).entryList({QStringLiteral("*.qml")});
        QVERIFY(layouts.size() > 50);
        int texts = 0;
        for (const QString &layout : layouts) {
            QQmlComponent component(&root().engine(), QUrl(QStringLiteral("qrc:/Norvi/") + layout));
            std::unique_ptr<QObject> made(component.create());
            QVERIFY2(made, qPrintable(layout + QLatin1Char(' ') + component.errorString()));
            QList<QObject *> objects = made->findChildren<QObject *>();
            objects.prepend(made.get());
            for (QObject *object : objects) {
                if (!object->inherits("QQuickText"))
                    continue;
                ++texts;
                const int format = object->property("textFormat").toInt();
                const QString name = object->objectName();
                const bool rich = name == QLatin1String("message");
                const bool fixedWords = layout == QLatin1String("Navigator.qml") && name.startsWith(QLatin1String("navText"))
                    && format == styledFormat;
                QVERIFY2(format == plainFormat || rich || fixedWords,
                         qPrintable(QStringLiteral("%1: text \"%2\" is not plain").arg(layout, name)));
            }
        }
        QVERIFY(texts > 100);
    }

    // What a rich message may render: text styles and breaks, bare; any
    // other tag and stray bracket as typed.
    void aMessageRendersOnlyTextStyles_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("bold") << "Rent <b>X</b> now" << "Rent <b>X</b> now";
        QTest::newRow("upper case") << "<B>X</B><Br>" << "<b>X</b><br>";
        QTest::newRow("self-closed break") << "a<br/>b<br />c" << "a<br>b<br>c";
        QTest::newRow("attributes dropped") << "<p align=\"center\">x</p>" << "<p>x</p>";
        QTest::newRow("style that loads a picture")
            << "<b style=\"background-image:url(http://h/x.png)\">t</b>" << "<b>t</b>";
        QTest::newRow("picture") << "<img src=\"http://h/x.png\">" << "&lt;img src=\"http://h/x.png\"&gt;";
        QTest::newRow("link") << "<a href=http://h>t</a>" << "&lt;a href=http://h&gt;t&lt;/a&gt;";
        QTest::newRow("font") << "<font color=red>t</font>" << "&lt;font color=red&gt;t&lt;/font&gt;";
        QTest::newRow("comment") << "<!-- x -->" << "&lt;!-- x --&gt;";
        QTest::newRow("stray brackets") << "1 < 2 > 0" << "1 &lt; 2 &gt; 0";
        QTest::newRow("entities") << "Tom &amp; Jerry &lt;3" << "Tom &amp; Jerry &lt;3";
        QTest::newRow("too deep: words only") << QString(QStringLiteral("<b>")).repeated(40) + QStringLiteral("<img src=x>a&b")
                                              << "a&amp;b";
    }
    void aMessageRendersOnlyTextStyles()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(AnswerLimits::shownRichText(message), shown);
    }

    void outsideTextShownAsTyped_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("search keyword typed, its caption and nothing-found line") << "movie search";
        QTest::newRow("music search keyword typed") << "music search";
        QTest::newRow("movie titles on the grid") << "tile";
        QTest::newRow("movie title and synopsis on the details page") << "details";
        QTest::newRow("purchase sheet message (rich)") << "prompt";
        QTest::newRow("service refusal in an alert (rich)") << "refusal";
        QTest::newRow("push title and alert text") << "push";
        QTest::newRow("account name on Settings") << "account";
    }
    void outsideTextShownAsTyped()
    {
        QFETCH(QString, field);
        m_listener.requested.clear();
        const QString tag = QString(field).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QString typed = QStringLiteral("<img src=%1>x<b>&lt;").arg(m_listener.address(tag + QStringLiteral(".png")));

        if (field == QLatin1String("movie search") || field == QLatin1String("music search")) {
            const bool music = field == QLatin1String("music search");
            QSignalSpy movies(&root().catalogue(), &Catalogue::listShown);
            QSignalSpy tabs(&root().catalogue().music(), &MusicCatalogue::tabsShown);
            openSection(music ? "musicBtn" : "boxBtn");
            QVERIFY(music ? came(tabs) : came(movies));
            QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
            QSignalSpy musicShown(&root().catalogue().music(), &MusicCatalogue::searchShown);
            typeSearch(typed);
            QVERIFY(music ? came(musicShown) : came(shown));
            QQuickItem *content = Elements::find(screen(), QStringLiteral("Container"));
            if (!music)
                shownAsTyped(Elements::find(Elements::find(content, QStringLiteral("Header")), QStringLiteral("Caption")), typed);
            shownAsTyped(Elements::find(content, QStringLiteral("nothingFound")), typed);
        } else if (field == QLatin1String("tile") || field == QLatin1String("details")) {
            QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
            openSection("boxBtn");
            QVERIFY(came(shown));
            QList<TileBox *> tiles = Elements::findAll<TileBox>(root().catalogue().grid(Screen::Thumbs)->container());
            QVERIFY(tiles.size() >= 2);
            for (int id : {1, 2})
                shownAsTyped(Elements::find(tiles[id - 1], QStringLiteral("Title")), markup(QStringLiteral("title%1").arg(id)));
            if (field == QLatin1String("details")) {
                QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
                tap(tiles[0]);
                QVERIFY(came(product));
                QQuickItem *page = root().element(Screens::label(Screen::Info));
                shownAsTyped(Elements::find(page, QStringLiteral("Title")), markup(QStringLiteral("title1")));
                shownAsTyped(Elements::find(page, QStringLiteral("Synopsis")), markup(QStringLiteral("synopsis1")));
            }
        } else if (field == QLatin1String("prompt")) {
            QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
            openSection("boxBtn");
            QVERIFY(came(shown));
            QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
            tap(Elements::findAll<TileBox>(root().catalogue().grid(Screen::Thumbs)->container()).value(0));
            QVERIFY(came(product));
            tap(Elements::find(root().element(Screens::label(Screen::Info)), QStringLiteral("rent")));
            QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PromptBoxNew), 15000);
            QQuickItem *prompt = root().element(Box::PromptBoxNew);
            shownAsTyped(Elements::find(prompt, QStringLiteral("title")), QString());
            stylesOnly(Elements::find(prompt, QStringLiteral("message")), QStringLiteral("title1"));
        } else if (field == QLatin1String("refusal")) {
            m_service->setFault(QStringLiteral("api/zarnel/index"), QStringLiteral("status"), markup(tag));
            openSection("boxBtn");
            QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::AlertBox), 15000);
            m_service->clearFaults();
            QQuickItem *alert = root().element(Box::AlertBox);
            stylesOnly(Elements::find(alert, QStringLiteral("message")), tag);
        } else if (field == QLatin1String("push")) {
            QCOMPARE(m_service->control(QStringLiteral("push"), {{"id", "3"}, {"movie_type", "movies"},
                                                                 {"title", markup(QStringLiteral("push-title"))},
                                                                 {"alert", markup(QStringLiteral("push-alert"))}}).trimmed(),
                     QByteArray("ok"));
            QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(Box::PushNotificationAlert), 15000);
            QQuickItem *box = root().element(Box::PushNotificationAlert);
            shownAsTyped(Elements::find(box, QStringLiteral("movieTitle")), markup(QStringLiteral("push-title")));
            shownAsTyped(Elements::find(box, QStringLiteral("notification_message")), markup(QStringLiteral("push-alert")));
        } else if (field == QLatin1String("account")) {
            // The service keeps names of 3 to 15 characters: room for markup,
            // not for an address.
            const QString first = QStringLiteral("<b>Ab</b>");
            const QString last = QStringLiteral("<i>C&lt;</i>");
            giveTestUserTheName(first, last);
            AccountDriver input(*m_app);
            QSignalSpy finished(&root().account().login(), &Login::joinFinished);
            root().overlays().ShowLoginModal();
            QVERIFY(input.typeInto(root().element(Box::loginModal), QStringLiteral("Email"), QStringLiteral("test@norvi.local")));
            QTest::keyClick(window(), Qt::Key_Tab);
            input.typeText(QStringLiteral("secret123"));
            QTest::keyClick(window(), Qt::Key_Return);
            QVERIFY(came(finished));
            closeBoxes();
            openSection("settingsBtn");
            QQuickItem *name = nullptr;
            QTRY_VERIFY_WITH_TIMEOUT((name = Elements::find(screen(), QStringLiteral("aName"))) && name->isVisible(), 15000);
            shownAsTyped(name, first);
            shownAsTyped(name, last);
        }
        drawn(QStringLiteral("plain-") + tag);
        QVERIFY2(m_listener.requested.isEmpty(), qPrintable(m_listener.requested.join(QLatin1Char(' '))));
    }

    // The nothing-found line belongs to its search: Music never shows a
    // movie search's line, and a music search that finds nothing names its
    // own keyword.
    void theNothingFoundLineStaysWithItsSearch()
    {
        QSignalSpy shown(&root().catalogue(), &Catalogue::listShown);
        openSection("boxBtn");
        QVERIFY(came(shown));
        typeSearch(QStringLiteral("zzzq"));
        QVERIFY(came(shown));
        QQuickItem *content = Elements::find(screen(), QStringLiteral("Container"));
        QQuickItem *line = Elements::find(content, QStringLiteral("nothingFound"));
        QTRY_VERIFY(line->isVisible());
        const QImage withLine = keptFrame(window(), QStringLiteral("nothing-found-movies"));
        const QRect lineArea = onWindow(line).toRect();

        QSignalSpy tabs(&root().catalogue().music(), &MusicCatalogue::tabsShown);
        openSection("musicBtn");
        QVERIFY(came(tabs));
        QVERIFY(!line->isVisible());
        QVERIFY(Elements::text(content, QStringLiteral("nothingFound")).isEmpty());
        const QImage music = keptFrame(window(), QStringLiteral("nothing-found-then-music"));
        QVERIFY(music.copy(lineArea) != withLine.copy(lineArea));

        QSignalSpy musicShown(&root().catalogue().music(), &MusicCatalogue::searchShown);
        typeSearch(QStringLiteral("qqqz"));
        QVERIFY(came(musicShown));
        QTRY_VERIFY(line->isVisible());
        const QString said = line->property("text").toString();
        QVERIFY2(said.contains(QStringLiteral("qqqz")) && !said.contains(QStringLiteral("zzzq")), qPrintable(said));
        keptFrame(window(), QStringLiteral("nothing-found-music"));

        openSection("trailerBtn");
        QVERIFY(came(shown));
        QVERIFY(!line->isVisible());
    }
};

QTEST_MAIN(PlainTextTest)
#include "tst_plain_text.moc"
