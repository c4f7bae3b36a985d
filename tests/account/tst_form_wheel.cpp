#include "ServiceSuite.h"
#include "../ui/ScreenChecks.h"
#include "../ui/WindowInput.h"

#include "account/FormScrolling.h"
#include "core/Elements.h"
#include "core/Overlays.h"

#include <QQuickWindow>
#include <QtTest>

// A form taller than its window scrolls under the mouse wheel as every list
// does, on a phone held sideways (768x432), where the login box does not
// fit: the wheel turned towards the user brings the form's lower part into
// the window, its last control whole; turned back, the
// form returns to its top.
class FormWheelTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }
    QRectF windowRect() { return QRectF(QPointF(0, 0), window()->size()); }

    // The form's window on the screen, and the point the wheel is turned at.
    QPoint wheelPoint(QQuickItem *form)
    {
        const QRectF shown = ScreenChecks::onWindow(form) & windowRect();
        return shown.center().toPoint();
    }
    static bool resting(QQuickItem *form) { return !form->property("moving").toBool(); }

    // Turns the wheel a notch at a time towards the user until `target` lies
    // inside the window; false when it does not get there.
    bool wheelUntilShown(QQuickItem *form, QQuickItem *target)
    {
        for (int n = 0; n < 30 && !windowRect().contains(ScreenChecks::onWindow(target)); ++n) {
            WindowInput::turnWheel(window(), wheelPoint(form), -1);
            if (!QTest::qWaitFor([&] { return resting(form); }, 10000))
                return false;
        }
        return windowRect().contains(ScreenChecks::onWindow(target));
    }

private slots:
    void init()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(768, 432)));
    }

    void theLoginFormScrollsByWheel()
    {
        root().overlays().ShowLoginModal();
        QVERIFY(root().overlays().isShown(Box::loginModal));
        QQuickItem *modal = root().element(Box::loginModal);
        QQuickItem *form = Elements::find(modal, QStringLiteral("FormScroll"));
        QVERIFY(form);
        // The box's last control: the way to a new account.
        QQuickItem *last = Elements::find(modal, QStringLiteral("reg"));
        QVERIFY(last);
        // The form does not fit: its last control starts outside the window.
        const qreal end = form->property("contentHeight").toReal() - form->height();
        QVERIFY2(end > FormScrolling::wheelNotch,
                 qPrintable(QStringLiteral("the form is %1 high in a window of %2")
                                .arg(form->property("contentHeight").toReal()).arg(form->height())));
        QVERIFY(!windowRect().contains(ScreenChecks::onWindow(last)));
        QTRY_VERIFY(resting(form));

        // One notch moves the form by a notch; more bring its last control
        // into sight.
        const qreal before = form->property("contentY").toReal();
        QVERIFY(before + FormScrolling::wheelNotch <= end);
        WindowInput::turnWheel(window(), wheelPoint(form), -1);
        QTRY_COMPARE_WITH_TIMEOUT(form->property("contentY").toReal(), before + FormScrolling::wheelNotch, 5000);
        QVERIFY(wheelUntilShown(form, last));
        ScreenChecks::keptFrame(window(), QStringLiteral("form-wheel-login"));

        // Turned back, the form returns to its top and stops there.
        for (int n = 0; n < 30 && form->property("contentY").toReal() > 0; ++n) {
            WindowInput::turnWheel(window(), wheelPoint(form), 1);
            QVERIFY(QTest::qWaitFor([&] { return resting(form); }, 10000));
        }
        QCOMPARE(form->property("contentY").toReal(), 0.0);
    }
};

QTEST_MAIN(FormWheelTest)
#include "tst_form_wheel.moc"
