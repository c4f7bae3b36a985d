/*
 * Runs the app against a development service, opens the downloads box on a 432x768 window and taps
 * one tab per data row. It then walks the box's item tree twice: once to collect the texts on show
 * and count those that speak of emptiness, and once to find the item carrying the expected
 * message. That item's rectangle is checked against the window and against the frame captured
 * earlier. The service is started once and shared by the rows, while each row builds its own app.
 */
#include "AppHarness.h"
#include "DevService.h"
#include "ScreenChecks.h"
#include "WindowInput.h"

#include "core/Elements.h"
#include "core/Overlays.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"

#include <QQuickWindow>
#include <QtTest>

// The empty downloads box on a phone window says it is empty once, in
// words that fit the tab shown: the movies tab its "Your box is empty", the
// trailer and music-video tabs their own line, each drawn inside the window.
class EmptyBoxTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DevService> m_service;

    // The texts of the box drawn with words in them, as the window shows them.
    static QStringList shownTexts(QQuickItem *box, QQuickWindow *window)
    {
        QStringList texts;
        const QRectF shown(QPointF(0, 0), window->size());
        const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            // Returning here drops the whole subtree. That matters for opacity, which is the
            // item's own value: a child of a fully transparent parent can still report 1.
            if (!item->isVisible() || item->opacity() == 0)
                return;
            const QString text = item->inherits("QQuickText") ? item->property("text").toString().trimmed() : QString();
            // Overlap is enough here, so a text cut by the window's edge still counts as shown;
            // the stricter check for the message comes later in the test.
            if (!text.isEmpty() && shown.intersects(ScreenChecks::onWindow(item)))
                texts.append(text);
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(box);
        return texts;
    }

private slots:
    void initTestCase()
    {
        m_service = std::make_unique<DevService>();
        // A failure here makes Qt Test skip the rows, so none runs without its service.
        QVERIFY(m_service->isRunning());
    }

    void theEmptyBoxSaysItOnce_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("message");
        QTest::newRow("movies") << "my_movies" << "Your box is empty.\nMovies you rent, buy or stream appear here.";
        QTest::newRow("trailers") << "my_trailers" << "No trailers yet. Trailers you download appear here.";
        QTest::newRow("music videos") << "my_music" << "No music videos yet. Music videos you download appear here.";
    }
    void theEmptyBoxSaysItOnce()
    {
        QFETCH(QString, tab);
        QFETCH(QString, message);
        AppHarness app(m_service->base());
        QVERIFY(app.storeTestUserLogin(*m_service));
        QVERIFY(app.startOnWindow(QSize(432, 768)));
        AppRoot &root = app.root();
        root.overlays().HideUpdateProfileModal();
        root.downloads().ShowDownloadBox();
        QQuickItem *box = root.downloads().box().item();
        // The pointer is read once above, so the retries wait only for visibility; a null box
        // stays null and fails at the timeout.
        QTRY_VERIFY(box && box->isVisible());
        QQuickItem *tabButton = Elements::find(box, tab);
        QVERIFY(tabButton);
        WindowInput::tap(root.window(), tabButton);
        // The tap takes effect through the event loop, so this waits for the tab to settle:
        // "Blank" is visible on the movies tab and hidden on the other two.
        QTRY_VERIFY(Elements::find(box, QStringLiteral("Blank"))->isVisible() == (tab == QLatin1String("my_movies")));
        const QImage frame = ScreenChecks::keptFrame(root.window(), QStringLiteral("empty-box-") + tab);

        const QStringList texts = shownTexts(box, root.window());
        // A two-line message in one item counts once. "Nothing here yet" shown beside the trailers
        // line would make the count 2.
        const auto saysEmpty = [](const QString &text) {
            return text.contains(QLatin1String("empty"), Qt::CaseInsensitive) || text.contains(QLatin1String(" yet"));
        };
        QCOMPARE(std::count_if(texts.begin(), texts.end(), saysEmpty), 1);
        QVERIFY2(texts.contains(message), qPrintable(texts.join(QLatin1String(" | "))));
        QVERIFY(!texts.contains(QStringLiteral("Nothing here yet")));
        // The message is drawn, whole, inside the window.
        QQuickItem *said = nullptr;
        const std::function<void(QQuickItem *)> find = [&](QQuickItem *item) {
            if (item->isVisible() && item->inherits("QQuickText") && item->property("text").toString() == message)
                said = item;
            for (QQuickItem *child : item->childItems())
                find(child);
        };
        find(box);
        QVERIFY(said);
        const QRectF drawn = ScreenChecks::onWindow(said);
        QVERIFY(QRectF(QPointF(0, 0), root.window()->size()).contains(drawn));
        QVERIFY(!said->property("truncated").toBool());
        // Either colour may cover the needed share of the message's rectangle, above 0.002: for
        // 300x40 pixels, more than 24 of 12000.
        QVERIFY(ScreenChecks::shareOf(frame, drawn.toRect(), QColor(0x9aa5b1)) > 0.002
                || ScreenChecks::shareOf(frame, drawn.toRect(), QColor(0xf4f6f8)) > 0.002);
    }
};

QTEST_MAIN(EmptyBoxTest)
#include "tst_empty_box.moc"
