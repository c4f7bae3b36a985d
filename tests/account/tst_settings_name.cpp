#include "ServiceSuite.h"
#include "../ui/ScreenChecks.h"
#include "../ui/WindowInput.h"

#include "account/Account.h"
#include "account/AccountSettings.h"
#include "core/Elements.h"
#include "core/LocalStore.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "core/StoreKeys.h"

#include <QQuickWindow>
#include <QtTest>

using namespace ScreenChecks;

// The settings page of a logged-in account heads it with its name; an
// account without one yet (made by a first purchase, its profile form
// closed) goes by its mobile number, or by what it lacks. The page is opened
// with a real tap on the Settings button of a shown window.
class SettingsNameTest : public ServiceSuite
{
    Q_OBJECT

private slots:
    void theAccountIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("profileDue");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a name") << "Ada Lovelace" << "+2348030000001" << false << "Ada Lovelace";
        QTest::newRow("no name, a mobile number") << "" << "+2348030000001" << true << "+2348030000001";
        QTest::newRow("blank name, a mobile number") << "   " << "+2348030000001" << false << "+2348030000001";
        QTest::newRow("nothing, profile due") << "" << "" << true << "Complete your profile";
        QTest::newRow("nothing") << "" << "" << false << "Your account";
    }
    void theAccountIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, profileDue);
        QFETCH(QString, shown);
        AppHarness app(m_service->base());
        QVERIFY(app.storeTestUserLogin(*m_service));
        QVERIFY(app.startOnWindow(QSize(432, 768)));
        AppRoot &root = app.root();
        QQuickWindow *window = root.window();
        root.overlays().HideUpdateProfileModal();
        LocalStore &store = root.store();
        store.setText(StoreKey::name, name);
        store.setText(StoreKey::phone, phone);
        store.setBoolean(StoreKey::force_update, profileDue);

        QQuickItem *button = Elements::find(root.element(Screens::label(root.navigation().current())),
                                            QStringLiteral("settingsBtn"));
        QVERIFY(button && button->isVisible());
        QVERIFY(QRectF(QPointF(0, 0), window->size()).contains(onWindow(button)));
        WindowInput::tap(window, button);
        QTRY_VERIFY_WITH_TIMEOUT(root.account().settings().page() && root.account().settings().page()->isVisible(),
                                 10000);
        QQuickItem *page = root.account().settings().page();
        QQuickItem *heading = Elements::find(page, QStringLiteral("aName"));
        QCOMPARE(Elements::text(page, QStringLiteral("aName")), shown);
        QCOMPARE(Elements::isVisible(page, QStringLiteral("completeProfileBtn")), profileDue);

        QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        const QImage frame = keptFrame(window, QStringLiteral("settings-name-") + tag.remove(QLatin1Char(',')));
        // The heading is drawn inside the window: the name's letters are there.
        const QRect rect = onWindow(heading).toAlignedRect();
        QVERIFY(QRect(QPoint(0, 0), window->size()).contains(rect));
        QVERIFY2(shareOf(frame, rect, QColor(0xf4, 0xf6, 0xf8)) > 0.01, "the heading's letters are drawn");
    }
};

QTEST_MAIN(SettingsNameTest)
#include "tst_settings_name.moc"
