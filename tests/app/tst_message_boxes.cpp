/*
 * Opens the alert, the prompt and the update prompt in a running app and judges them by item
 * geometry, by the pixels of grabbed frames and by real input. A test starts the harness, shows
 * the window, waits for the home, and then asks Overlays for a box whose parts it looks up by
 * name. Scaling follows a window's size with a delay, so checks that depend on a size first wait
 * for SH to reach the value worked out from it.
 */
#include "AppHarness.h"
#include "../ui/ScreenChecks.h"
#include "../ui/WindowInput.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/Scaling.h"

#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// The alert and the prompts with a title that wraps onto two lines, with a
// short and with a long message, on tall and short phone windows: the title
// and the message stack, the box fits the window (the words scroll inside it
// when they cannot fit) and its buttons lie inside the box and the window,
// where a real click presses them. Read from the items and the grabbed frames.
class MessageBoxesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppHarness> m_app;

    // This and the two helpers below need m_app, so they work from the moment a test has made the
    // harness until cleanup() drops it.
    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }
    QRectF windowRect() { return QRectF(QPointF(0, 0), window()->size()); }

    static QString longTitle() { return QStringLiteral("The download of The Long Road Home could not be finished"); }
    // The long form is twelve copies of the sentence: enough to overflow the box on a landscape
    // window, yet still fitting on the portrait ones used here.
    static QString message(bool isLong)
    {
        const QString sentence = QStringLiteral("Couldn't download <b>The Long Road Home</b> at this time. ");
        return isLong ? sentence.repeated(12) : sentence;
    }

    // The band between the title's last line and the message's first holds
    // only the box's own colour: nothing is drawn over the title.
    void verifyGapIsClear(const QImage &frame, QQuickItem *title, QQuickItem *messageText, QQuickItem *scroller)
    {
        // A failed QVERIFY2 returns from this helper alone; the calling test is marked as failed
        // but runs on.
        const QRectF titleRect = onWindow(title), messageRect = onWindow(messageText);
        QVERIFY2(titleRect.bottom() <= messageRect.top(), "the message starts below the title's last line");
        const QRectF shown = onWindow(scroller);
        // Leaves one pixel free at either end for soft glyph edges. With the title ending at 100
        // and the message starting at 120, the band runs from 101 to 119 and is 18 high.
        QRectF gap(titleRect.left(), titleRect.bottom() + 1, titleRect.width(),
                   messageRect.top() - titleRect.bottom() - 2);
        // Cuts the band to the part the scroller shows, since the rest is not in the frame.
        gap &= shown;
        // A thinner band has nothing left once the next step trims a pixel from its top and
        // bottom, so it counts as clear.
        if (gap.height() < 2)
            return;
        QVERIFY2(shareOf(frame, gap.toAlignedRect().adjusted(0, 1, 0, -1), QColor(0x1a, 0x1f, 0x26)) > 0.97,
                 "the gap between title and message is clear");
    }

    // A button lies inside the box and the window and is drawn there.
    void verifyButton(const QImage &frame, QQuickItem *box, const QString &name)
    {
        QQuickItem *button = Elements::find(box, name);
        QVERIFY2(button && button->isVisible(), qPrintable(name));
        const QRectF rect = onWindow(button);
        // The box check allows one pixel for rounding, while the window check below allows none.
        QVERIFY2(onWindow(box).adjusted(-1, -1, 1, 1).contains(rect), qPrintable(name + QStringLiteral(" inside the box")));
        QVERIFY2(windowRect().contains(rect), qPrintable(name + QStringLiteral(" inside the window")));
        // Samples every second pixel both ways. A flat patch gives one colour, so more than three
        // means that a label or edges were painted.
        QSet<QRgb> colours;
        // Clipping to the frame keeps pixel() within the image.
        const QRect area = rect.toAlignedRect() & frame.rect();
        for (int y = area.top(); y < area.bottom(); y += 2)
            for (int x = area.left(); x < area.right(); x += 2)
                colours.insert(frame.pixel(x, y));
        QVERIFY2(colours.size() > 3, qPrintable(name + QStringLiteral(" is drawn")));
    }

private slots:
    // Runs after each data row, also after a failed one, so no box or scroll position carries
    // over.
    void cleanup() { m_app.reset(); }

    void titleAndMessageStackAndTheButtonsStayInReach_data()
    {
        QTest::addColumn<QString>("boxName");
        QTest::addColumn<QSize>("windowSize");
        QTest::addColumn<bool>("longMessage");
        QTest::addColumn<QString>("pressed");
        // Two portrait sizes and one landscape; with two message lengths and three boxes this
        // makes 18 rows.
        const QList<QPair<const char *, QSize>> windows{
            {"432x768", {432, 768}}, {"360x640", {360, 640}}, {"768x432", {768, 432}}};
        for (const auto &[tag, size] : windows) {
            for (bool isLong : {false, true}) {
                const QByteArray text = isLong ? "long" : "short";
                // The last column names the button that is pressed to close the box: "ok" for the
                // alert, "confirm" for both prompts.
                QTest::newRow((QByteArray("alert ") + tag + " " + text).constData()) << Box::AlertBox << size << isLong << "ok";
                QTest::newRow((QByteArray("prompt ") + tag + " " + text).constData()) << Box::PromptBox << size << isLong << "confirm";
                QTest::newRow((QByteArray("update ") + tag + " " + text).constData()) << Box::promptBoxUpdate << size << isLong
                                                                          << "confirm";
            }
        }
    }
    void titleAndMessageStackAndTheButtonsStayInReach()
    {
        QFETCH(QString, boxName);
        QFETCH(QSize, windowSize);
        QFETCH(bool, longMessage);
        QFETCH(QString, pressed);
        m_app = std::make_unique<AppHarness>(deadServerBase());
        m_app->start();
        QVERIFY(m_app->showWindow(windowSize));
        QVERIFY(m_app->waitForHome());
        // The layout is 768 units wide and its height is cut to a whole number: 432x768 gives 1365
        // and 768x432 gives 432. The box is opened after this, so it is laid out for the final
        // size.
        QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 768 * windowSize.height() / windowSize.width(), 10000);

        // Counts how often a prompt's action runs; the alert is given none, so it must stay at 0
        // there.
        int actions = 0;
        Overlays &overlays = root().overlays();
        if (boxName == Box::AlertBox)
            overlays.ShowAlert(longTitle(), message(longMessage));
        else if (boxName == Box::PromptBox)
            overlays.ShowPrompt(longTitle(), message(longMessage), [&actions] { ++actions; });
        else
            overlays.ShowUpdatePrompt(longTitle(), message(longMessage), [&actions] { ++actions; });
        QQuickItem *box = root().element(boxName);
        QVERIFY(box && box->isVisible());
        QQuickItem *title = Elements::find(box, QStringLiteral("title"));
        QQuickItem *messageText = Elements::find(box, QStringLiteral("message"));
        QQuickItem *scroller = Elements::find(box, QStringLiteral("messageScroller"));
        QVERIFY(title && messageText && scroller);
        // Guards the test's own premise: with a one-line title the stacking checks would prove
        // little.
        QVERIFY2(title->property("lineCount").toInt() >= 2, "the title wraps");

        // The box lies inside the window, centred.
        QTRY_VERIFY_WITH_TIMEOUT(windowRect().contains(onWindow(box)), 5000);
        QVERIFY(qAbs(onWindow(box).center().y() - window()->height() / 2.0) < 2);
        // Turns the row's tag into a name part, such as "alert-432x768-short".
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        QImage frame = keptFrame(window(), QStringLiteral("message-box-") + tag);
        verifyGapIsClear(frame, title, messageText, scroller);
        if (boxName == Box::PromptBox)
            verifyButton(frame, box, QStringLiteral("cancel"));
        verifyButton(frame, box, pressed);

        // What does not fit scrolls inside the box, which stays in the window;
        // a drag over the words brings the message's end into sight.
        const bool scrolls = box->property("scrolls").toBool();
        // Of these rows only the long message on the landscape window overflows, as its layout is
        // 432 units high against 1365 in portrait.
        QCOMPARE(scrolls, longMessage && windowSize.height() < windowSize.width());
        const QRectF shown = onWindow(scroller);
        if (!scrolls) {
            QVERIFY2(shown.adjusted(-1, -1, 1, 1).contains(onWindow(messageText)), "the whole message is shown");
        } else {
            QVERIFY(Elements::find(box, QStringLiteral("scrollMark"))->isVisible());
            QVERIFY(onWindow(messageText).bottom() > shown.bottom());
            const QPoint over = shown.center().toPoint();
            // A drag runs from a third of the view below the centre to a third above it, so it
            // moves the words by about two thirds of the view. Twenty tries bound the loop if the
            // end is never reached.
            for (int attempt = 0; attempt < 20 && !scroller->property("atYEnd").toBool(); ++attempt) {
                WindowInput::drag(window(), over + QPoint(0, int(shown.height() / 3)),
                                  over - QPoint(0, int(shown.height() / 3)), 60);
                // The content can glide on after the release, so atYEnd is not read until it
                // rests.
                QTRY_VERIFY_WITH_TIMEOUT(!scroller->property("moving").toBool(), 10000);
            }
            QVERIFY2(scroller->property("atYEnd").toBool(), "the drag reached the message's end");
            QVERIFY(onWindow(messageText).bottom() <= shown.bottom() + 1);
            const QImage scrolled = keptFrame(window(), QStringLiteral("message-box-") + tag + QStringLiteral("-scrolled"));
            QVERIFY2(scrolled != frame, "the frame shows the words moved");
            // The buttons did not move with the words.
            verifyButton(scrolled, box, pressed);
            // The drags must not have been taken for taps that close the box.
            QVERIFY(box->isVisible());
        }

        WindowInput::tap(window(), Elements::find(box, pressed));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 5000);
        // Exactly one call: a tap that ran the action twice would fail as well.
        QCOMPARE(actions, boxName == Box::AlertBox ? 0 : 1);
    }

    // A box shown while the phone turns fits the new window, its buttons in
    // reach, and still fits when it turns back.
    void aShownBoxFitsTheWindowAfterATurn()
    {
        m_app = std::make_unique<AppHarness>(deadServerBase());
        m_app->start();
        QVERIFY(m_app->showWindow(QSize(432, 768)));
        QVERIFY(m_app->waitForHome());
        root().overlays().ShowPrompt(longTitle(), message(true), [] {});
        QQuickItem *box = root().element(Box::PromptBox);
        // The long message fits in portrait, so the change to scrolling below must come from the
        // turn.
        QVERIFY(!box->property("scrolls").toBool());
        for (const QSize &size : {QSize(768, 432), QSize(432, 768)}) {
            window()->resize(size);
            // Waits for the new scaling before reading the box, which is laid out from it: 432
            // units high after the first turn, 1365 after the second.
            QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 768 * size.height() / size.width(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(windowRect().contains(onWindow(box)), 5000);
            QCOMPARE(box->property("scrolls").toBool(), size.width() > size.height());
            const QImage frame = keptFrame(window(), QStringLiteral("message-box-turned-%1x%2").arg(size.width()).arg(size.height()));
            verifyButton(frame, box, QStringLiteral("cancel"));
            verifyButton(frame, box, QStringLiteral("confirm"));
        }
        WindowInput::tap(window(), Elements::find(box, QStringLiteral("cancel")));
        QTRY_VERIFY_WITH_TIMEOUT(!box->isVisible(), 5000);
    }

    // A prompt opened again with other words starts at their top.
    void aBoxOpenedAgainStartsAtItsTop()
    {
        m_app = std::make_unique<AppHarness>(deadServerBase());
        m_app->start();
        QVERIFY(m_app->showWindow(QSize(768, 432)));
        QVERIFY(m_app->waitForHome());
        // At 768 pixels wide a layout unit is one pixel.
        QTRY_COMPARE_WITH_TIMEOUT(root().scaling().SH, 432, 10000);
        root().overlays().ShowAlert(longTitle(), message(true));
        QQuickItem *box = root().element(Box::AlertBox);
        QQuickItem *scroller = Elements::find(box, QStringLiteral("messageScroller"));
        QVERIFY(box->property("scrolls").toBool());
        const QPoint over = onWindow(scroller).center().toPoint();
        WindowInput::drag(window(), over + QPoint(0, 60), over - QPoint(0, 60), 60);
        QTRY_VERIFY_WITH_TIMEOUT(!scroller->property("moving").toBool(), 10000);
        // Without a real offset here, the final comparison with 0 would pass even if nothing were
        // reset.
        QVERIFY(scroller->property("contentY").toReal() > 0);
        // The alert is still open and is given new words in place. The offset is read straight
        // afterwards without waiting, so the reset has to happen within the call.
        root().overlays().ShowAlert(QStringLiteral("Download Failed."), message(true) + QStringLiteral("Again."));
        QCOMPARE(scroller->property("contentY").toReal(), 0.0);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "tst_message_boxes.moc"
