#include "AccountDriver.h"
#include "AccountForms.h"

#include "core/Scaling.h"
#include "widgets/ScrollUI.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QWheelEvent>

// The account forms on a phone whose on-screen keyboard has shrunk the
// window: every box the user moves to with Tab lies inside the window, and
// the submit button can be scrolled to and tapped. Real windows, real key,
// wheel and mouse events, and the grabbed frames.
class AccountWindowTest : public QObject
{
    Q_OBJECT

    // A phone's window in portrait, and what is left of it above the keyboard.
    static constexpr int phoneWidth = 432;
    static constexpr int phoneHeight = 768;
    static constexpr qreal keyboardShare = 0.55;

    std::unique_ptr<AppHarness> m_app;
    std::unique_ptr<AccountDriver> m_input;
    QElapsedTimer m_clock;

    AppRoot &root() { return m_app->root(); }
    QQuickWindow *window() { return root().window(); }

    // The forms, their boxes in Tab order and their submit button; the
    // settings page has no box, only rows, its last being the log-out.
    void addFormColumns(bool withBoxesOnly)
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("button");
        QTest::newRow("login") << "login" << QStringList{"Email", "Password"} << "joinBtn";
        QTest::newRow("mobile number") << "mobile" << QStringList{"mobile"} << "submitMobileBtn";
        QTest::newRow("bio-data") << "biodata" << QStringList{"firstName", "lastName", "password", "confirmpassword"}
                                  << "registerSubmitBtn";
        QTest::newRow("activation") << "activation" << QStringList{"activationCode"} << "verifyCodeBtn";
        QTest::newRow("change number") << "change" << QStringList{"mobile"} << "updateMobileBtn";
        QTest::newRow("recovery") << "recovery" << QStringList{"mobile", "NewPassword", "ConfirmPassword"}
                                  << "forgotSubmitBtn";
        QTest::newRow("reset code") << "resetcode" << QStringList{"activationCode"} << "verifyCodeBtn";
        QTest::newRow("profile") << "profile" << QStringList{"firstName", "lastName", "password", "confirmpassword"}
                                 << "updateSubmitBtn";
        QTest::newRow("change password") << "changepassword"
                                         << QStringList{"currentPassword", "newPassword", "confirmPassword"}
                                         << "submitButton";
        if (!withBoxesOnly)
            QTest::newRow("settings") << "settings" << QStringList{} << "Settings_257";
    }

    // The window takes the height left above the keyboard, and the layout
    // follows it.
    void openKeyboard()
    {
        const int height = int(phoneHeight * (1 - keyboardShare));
        window()->resize(phoneWidth, height);
        QTRY_COMPARE(window()->height(), height);
        const int layoutHeight = 768 * height / phoneWidth;
        QTRY_COMPARE(root().scaling().SH, layoutHeight);
        QTRY_COMPARE(int(root().rootItem()->height()), layoutHeight);
    }

    QImage grab(const QString &name)
    {
        QImage frame = window()->grabWindow();
        const QString dir = qEnvironmentVariable("NORVI_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            frame.save(dir + QStringLiteral("/account-window-") + name + QStringLiteral(".png"));
        return frame;
    }

    // What scrolls the item: a Flickable or the page list (or nothing).
    static QQuickItem *scrollerOf(QQuickItem *item)
    {
        for (QQuickItem *holder = item->parentItem(); holder; holder = holder->parentItem())
            if (qobject_cast<ScrollUI *>(holder) || holder->inherits("QQuickFlickable"))
                return holder;
        return nullptr;
    }
    static bool atRest(QQuickItem *scroller)
    {
        if (auto *list = qobject_cast<ScrollUI *>(scroller))
            return !list->obj() || list->obj()->isAtRest();
        return !scroller || !scroller->property("moving").toBool();
    }
    static QRectF sceneRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // Inside the window and inside the part of the form its scroller shows.
    bool isInSight(QQuickItem *item)
    {
        const QRectF rect = sceneRect(item);
        if (!QRectF(0, 0, window()->width(), window()->height()).contains(rect))
            return false;
        QQuickItem *scroller = scrollerOf(item);
        return !scroller || sceneRect(scroller).adjusted(-1, -1, 1, 1).contains(rect);
    }

    // The frame shows the item: it lies inside the frame and is drawn there
    // (more than a flat fill).
    void verifyDrawn(const QImage &frame, QQuickItem *item)
    {
        const QRectF rect = sceneRect(item);
        QVERIFY2(QRectF(0, 0, frame.width(), frame.height()).contains(rect),
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside the %6x%7 frame")
                                .arg(item->objectName()).arg(rect.x()).arg(rect.y()).arg(rect.width())
                                .arg(rect.height()).arg(frame.width()).arg(frame.height())));
        QSet<QRgb> seen;
        for (int y = int(rect.top()); y < int(rect.bottom()); y += 2)
            for (int x = int(rect.left()); x < int(rect.right()); x += 2)
                seen.insert(frame.pixel(x, y));
        QVERIFY2(seen.size() > 3, qPrintable(item->objectName()));
    }
    // The focused box shows its accent-coloured border in the frame.
    void verifyFocusDrawn(const QImage &frame, QQuickItem *box)
    {
        verifyDrawn(frame, box);
        const QRect rect = sceneRect(box).toAlignedRect() & frame.rect();
        int accent = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor c = frame.pixelColor(x, y);
                accent += c.red() > 200 && c.green() > 60 && c.green() < 130 && c.blue() < 100;
            }
        QVERIFY2(accent > rect.width(), qPrintable(QStringLiteral("%1: %2 accent pixels").arg(box->objectName()).arg(accent)));
    }

    // The opened form, or null when it does not show.
    QQuickItem *openForm(const QString &form)
    {
        QQuickItem *scope = openAccountForm(root(), form);
        return scope && scope->isVisible() ? scope : nullptr;
    }
    LabelledTextBox *box(QQuickItem *form, const QString &name)
    {
        return Elements::find<LabelledTextBox>(form, name);
    }
    // Clicks into the first box of the form; it lies at the form's top and
    // so in sight.
    void clickInto(LabelledTextBox *first)
    {
        QVERIFY(first && first->isVisible());
        QVERIFY2(isInSight(first), qPrintable(first->objectName()));
        QTest::mouseClick(window(), Qt::LeftButton, {}, AccountDriver::centreOf(first));
        QTRY_VERIFY_WITH_TIMEOUT(first->hasInputFocus(), 5000);
    }
    // Tab reaches the next box; a choice between boxes (the gender
    // buttons) is a stop of the way too.
    void tabTo(LabelledTextBox *next, bool backwards = false)
    {
        QVERIFY(next);
        for (int stop = 0; stop < 3 && !next->hasInputFocus(); ++stop)
            QTest::keyClick(window(), backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_VERIFY_WITH_TIMEOUT(next->hasInputFocus(), 5000);
    }

    // Turns the mouse wheel over the form, a notch at a time, until the item
    // lies in sight and the form stands still.
    bool scrollIntoSight(QQuickItem *item)
    {
        QQuickItem *scroller = scrollerOf(item);
        const QRectF shown = scroller ? sceneRect(scroller) & QRectF(0, 0, window()->width(), window()->height())
                                      : QRectF();
        const QPointF at = shown.center();
        for (int notch = 0; notch < 40; ++notch) {
            if (!QTest::qWaitFor([scroller] { return atRest(scroller); }, 5000))
                return false;
            if (isInSight(item))
                return true;
            if (!scroller)
                return false;
            const bool down = sceneRect(item).center().y() > at.y();
            QWheelEvent wheel(at, window()->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            wheel.setTimestamp(m_clock.elapsed());
            QGuiApplication::sendEvent(window(), &wheel);
        }
        return false;
    }

private slots:
    void init()
    {
        m_app = AppHarness::startedWithoutService();
        window()->resize(phoneWidth, phoneHeight);
        window()->show();
        window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTRY_COMPARE(root().scaling().SH, 768 * phoneHeight / phoneWidth);
        m_input = std::make_unique<AccountDriver>(*m_app);
        m_clock.start();
    }
    void cleanup()
    {
        m_input.reset();
        m_app.reset();
    }

    // Tab through the boxes of a form in the shrunken window, and back to the
    // first: each focused box is scrolled into sight and drawn focused.
    void tabKeepsTheFocusedBoxInSight_data() { addFormColumns(true); }
    void tabKeepsTheFocusedBoxInSight()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, boxes);
        QQuickItem *scope = openForm(form);
        QVERIFY2(scope, qPrintable(form));
        openKeyboard();
        clickInto(box(scope, boxes.first()));
        for (int i = 1; i < boxes.size(); ++i) {
            LabelledTextBox *next = box(scope, boxes[i]);
            tabTo(next);
            QTRY_VERIFY2_WITH_TIMEOUT(isInSight(next), qPrintable(boxes[i]), 5000);
            verifyFocusDrawn(grab(form + QLatin1Char('-') + boxes[i]), next);
        }
        if (boxes.size() > 1) {
            LabelledTextBox *first = box(scope, boxes.first());
            for (int i = int(boxes.size()) - 2; i >= 0; --i)
                tabTo(box(scope, boxes[i]), true);
            QTRY_VERIFY_WITH_TIMEOUT(isInSight(first), 5000);
            verifyFocusDrawn(grab(form + QStringLiteral("-back")), first);
        }
    }

    // The keyboard opens after the box took the focus (the order on a phone):
    // the focused box is brought back into the smaller window.
    void keyboardOpeningKeepsTheFocusedBoxInSight_data() { addFormColumns(true); }
    void keyboardOpeningKeepsTheFocusedBoxInSight()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, boxes);
        QQuickItem *scope = openForm(form);
        QVERIFY2(scope, qPrintable(form));
        clickInto(box(scope, boxes.first()));
        for (int i = 1; i < boxes.size(); ++i)
            tabTo(box(scope, boxes[i]));
        LabelledTextBox *last = box(scope, boxes.last());
        openKeyboard();
        QTRY_VERIFY_WITH_TIMEOUT(isInSight(last), 5000);
        QVERIFY(last->hasInputFocus());
        verifyFocusDrawn(grab(form + QStringLiteral("-keyboard")), last);
    }

    // The keyboard opens while an alert lies over the modal (only the top
    // box is placed again then): once the alert is dismissed, the modal still
    // fits the window and its boxes can be typed into.
    void modalUnderAnAlertFitsTheShrunkenWindow_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("firstBox");
        QTest::newRow("login") << "login" << "Email";
        QTest::newRow("profile") << "profile" << "firstName";
    }
    void modalUnderAnAlertFitsTheShrunkenWindow()
    {
        QFETCH(QString, form);
        QFETCH(QString, firstBox);
        QQuickItem *modal = openForm(form);
        QVERIFY2(modal, qPrintable(form));
        root().overlays().ShowAlert(QStringLiteral("Log In"), QStringLiteral("Please check your details."));
        openKeyboard();
        QVERIFY(m_input->dismissAlert());
        QTRY_VERIFY_WITH_TIMEOUT(!m_input->alertShown(), 5000);
        const QRectF window(0, 0, this->window()->width(), this->window()->height());
        QVERIFY2(window.adjusted(-1, -1, 1, 1).contains(sceneRect(modal)), qPrintable(form));
        clickInto(box(modal, firstBox));
        verifyFocusDrawn(grab(form + QStringLiteral("-after-alert")), box(modal, firstBox));
    }

    // The submit button lies below the window at first for the longer forms;
    // the wheel scrolls the form to it and a real click submits.
    void submitButtonCanBeScrolledToAndTapped_data() { addFormColumns(false); }
    void submitButtonCanBeScrolledToAndTapped()
    {
        QFETCH(QString, form);
        QFETCH(QString, button);
        QQuickItem *scope = openForm(form);
        QVERIFY2(scope, qPrintable(form));
        openKeyboard();
        QQuickItem *submit = Elements::find(scope, button);
        QVERIFY(submit && submit->isVisible());
        QVERIFY2(scrollIntoSight(submit), qPrintable(button));
        verifyDrawn(grab(form + QStringLiteral("-submit")), submit);
        QVERIFY(!m_input->alertShown());
        QTest::mouseClick(window(), Qt::LeftButton, {}, AccountDriver::centreOf(submit));
        // Every form answers an empty submit with an alert (a check or the
        // unreachable service); log-out asks first.
        QTRY_VERIFY_WITH_TIMEOUT(m_input->alertShown() || root().overlays().isShown(Box::PromptBox), 15000);
    }
};

QTEST_MAIN(AccountWindowTest)
#include "tst_account_window.moc"
