#include "ServiceSuite.h"
#include "../ui/ScreenChecks.h"

#include "core/Elements.h"
#include "app/Navigation.h"
#include "core/Overlays.h"
#include "catalogue/Catalogue.h"
#include "catalogue/TileBox.h"
#include "widgets/ScrollUI.h"

#include <QQuickWindow>
#include <QtTest>

// The phone's back key (Escape on the desktop) steps back the way a user
// expects: a details page goes where its "‹ Back" goes, any other page to
// the home list, and only the home list asks "Are you sure you want to exit
// norvi?" — also after a prompt was closed on the page. Real taps and keys
// on a shown phone window against the development service.
class BackKeyTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }

    void startApp(bool loggedIn)
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        if (loggedIn)
            QVERIFY(m_app->storeTestUserLogin(*m_service));
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        root().overlays().HideAlert();
    }
    QQuickItem *onScreen(Screen screen, const QString &name)
    {
        return Elements::find(root().element(Screens::label(screen)), name);
    }
    QQuickItem *details() { return root().element(Screens::label(Screen::Info)); }
    QImage grab(const QString &name) { return ScreenChecks::keptFrame(window(), QStringLiteral("back-") + name); }
    QImage regionOf(const QImage &frame, QQuickItem *item) { return frame.copy(ScreenChecks::onWindow(item).toRect()); }
    void tap(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(QRectF(QPointF(0, 0), window()->size()).contains(ScreenChecks::onWindow(item).center()));
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenChecks::onWindow(item).center().toPoint());
    }
    void tapSection(const QString &button) { tap(onScreen(root().navigation().current(), button)); }
    void openSection(const QString &button)
    {
        QSignalSpy listed(&root().catalogue(), &Catalogue::listShown);
        tapSection(button);
        QVERIFY(listed.wait(15000));
    }
    void openTile(TileBox *tile)
    {
        QVERIFY(tile);
        QSignalSpy product(&root().catalogue(), &Catalogue::productShown);
        QTest::mouseClick(window(), Qt::LeftButton, {}, ScreenChecks::onWindow(tile).center().toPoint());
        QVERIFY(product.wait(15000));
        QCOMPARE(root().navigation().current(), Screen::Info);
    }
    void openFirstProduct()
    {
        ScrollUI *grid = root().catalogue().grid(root().navigation().current());
        QVERIFY(grid && grid->container());
        QVERIFY(QTest::qWaitFor([&] { return grid->obj() && grid->obj()->isAtRest(); }, 15000));
        openTile(Elements::findAll<TileBox>(grid->container()).value(0));
    }
    QString detailsTitle() { return Elements::text(details(), QStringLiteral("Title")); }
    bool exitQuestionShown()
    {
        return root().overlays().isShown(Box::PromptBox)
            && Elements::text(root().element(Box::PromptBox), QStringLiteral("title")) == QStringLiteral("Confirm Exit");
    }
    bool onHome() { return root().screenState().module().isEmpty() && root().screenState().page() == 1 && !root().screenState().searchNow(); }
    // The back key, then waits for the list it leads to.
    void backToList()
    {
        QSignalSpy listed(&root().catalogue(), &Catalogue::listShown);
        QTest::keyClick(window(), Qt::Key_Escape);
        // A list kept in memory is shown at once; the home is asked for.
        QTRY_VERIFY_WITH_TIMEOUT(listed.count() > 0, 15000);
        QVERIFY(!root().overlays().isShown(Box::PromptBox));
    }
    // On the home list the back key asks, and a second press closes the question.
    void checkHomeAsksBeforeLeaving(const QImage &homeFrame)
    {
        QVERIFY(onHome());
        QQuickItem *navigator = onScreen(root().navigation().current(), QStringLiteral("Navigator"));
        QTRY_COMPARE_WITH_TIMEOUT(regionOf(grab(QStringLiteral("home-again")), navigator), regionOf(homeFrame, navigator), 5000);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(exitQuestionShown());
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!root().overlays().isShown(Box::PromptBox));
        QCOMPARE(m_app->lifecycle().exitCount, 0);
    }

private slots:
    // A details page goes back to the list it was opened from, as its own
    // "‹ Back" does; the list's strip and tiles are on the window again.
    void detailsGoesBackToItsList_data()
    {
        QTest::addColumn<QString>("section"); // empty: the home list
        QTest::addColumn<int>("look");
        QTest::newRow("from Movies") << "boxBtn" << 2;
        QTest::newRow("from Trailers") << "trailerBtn" << 8;
        QTest::newRow("from Home") << "" << 1;
    }
    void detailsGoesBackToItsList()
    {
        QFETCH(QString, section);
        QFETCH(int, look);
        startApp(false);
        const QImage homeFrame = grab(QStringLiteral("home"));
        if (!section.isEmpty())
            openSection(section);
        const Screen list = root().navigation().current();
        const QString module = root().screenState().module();
        openFirstProduct();
        grab(QStringLiteral("details-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));

        backToList();
        QCOMPARE(root().navigation().current(), list);
        QCOMPARE(root().screenState().module(), module);
        QCOMPARE(root().navigation().navigatorLook(), look);
        const QImage frame = grab(QStringLiteral("list-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
        QQuickItem *back = onScreen(Screen::Info, QStringLiteral("BackBtn"));
        QVERIFY(!back->isVisible());
        QVERIFY(ScreenChecks::shareOf(frame, ScreenChecks::onWindow(back->childItems().first()).toRect(),
                                      QColor(0x232a33)) < 0.3);
        QVERIFY(ScreenChecks::picturesShown(window(), root().catalogue().grid(list)->container()));
        if (section.isEmpty())
            checkHomeAsksBeforeLeaving(homeFrame);
        else {
            // A section list goes home.
            backToList();
            checkHomeAsksBeforeLeaving(homeFrame);
        }
    }

    // A page opened through "More like this" goes back to the page it was
    // opened from, then to the list.
    void detailsGoesBackThroughMoreLikeThis()
    {
        startApp(false);
        openSection(QStringLiteral("boxBtn"));
        openFirstProduct();
        const QString first = detailsTitle();
        ScrollUI *related = Elements::find<ScrollUI>(details(), QStringLiteral("ScrollUI"));
        QVERIFY(related);
        openTile(Elements::findAll<TileBox>(related->container()).value(0));
        QVERIFY(detailsTitle() != first);

        QTest::keyClick(window(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(detailsTitle(), first, 10000);
        QCOMPARE(root().navigation().current(), Screen::Info);
        QVERIFY(!root().overlays().isShown(Box::PromptBox));
        const QImage frame = grab(QStringLiteral("previous-details"));
        QQuickItem *title = Elements::find(details(), QStringLiteral("Title"));
        QVERIFY(title && ScreenChecks::shareOf(frame, ScreenChecks::onWindow(title).toRect(), QColor(0x0f1216)) < 0.99);

        backToList();
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        QCOMPARE(root().screenState().module(), QStringLiteral("movies"));
    }

    // Every page that is not the home list goes home; a search's results
    // and the settings page as well as a section's first page.
    void otherPagesGoHome_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("loggedIn");
        QTest::newRow("Movies") << "boxBtn" << false;
        QTest::newRow("Clips") << "ombrelBtn" << false;
        QTest::newRow("Date & Time") << "datetimeBtn" << false;
        QTest::newRow("Music") << "musicBtn" << false;
        QTest::newRow("Settings") << "settingsBtn" << true;
    }
    void otherPagesGoHome()
    {
        QFETCH(QString, button);
        QFETCH(bool, loggedIn);
        startApp(loggedIn);
        const QImage homeFrame = grab(QStringLiteral("home"));
        tapSection(button);
        QTRY_VERIFY_WITH_TIMEOUT(!onHome() || root().navigation().navigatorLook() != 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        grab(QStringLiteral("page-") + button);

        backToList();
        QTRY_VERIFY_WITH_TIMEOUT(!root().overlays().isShown(Box::Busy), 15000);
        QCOMPARE(root().navigation().navigatorLook(), 1);
        checkHomeAsksBeforeLeaving(homeFrame);
    }

    // A prompt closed on a details page leaves the back key stepping back:
    // the exit question never comes up over the page.
    void aPromptClosedOnADetailsPageDoesNotArmTheExitQuestion_data()
    {
        QTest::addColumn<QString>("prompt");
        QTest::newRow("rent prompt") << "rent";
        QTest::newRow("exit question from the strip") << "exitBtn";
    }
    void aPromptClosedOnADetailsPageDoesNotArmTheExitQuestion()
    {
        QFETCH(QString, prompt);
        startApp(true);
        openSection(QStringLiteral("boxBtn"));
        openFirstProduct();
        const QString box = prompt == QLatin1String("rent") ? Box::PromptBoxNew : Box::PromptBox;
        if (prompt == QLatin1String("rent"))
            tap(Elements::find(details(), prompt));
        else
            tapSection(prompt);
        QTRY_VERIFY_WITH_TIMEOUT(root().overlays().isShown(box), 15000);
        grab(QStringLiteral("prompt-") + prompt);
        QTest::keyClick(window(), Qt::Key_Escape);
        QVERIFY(!root().overlays().isShown(box));
        QCOMPARE(root().navigation().current(), Screen::Info);

        backToList();
        QVERIFY(!exitQuestionShown());
        QCOMPARE(root().navigation().current(), Screen::Thumbs);
        QCOMPARE(root().screenState().module(), QStringLiteral("movies"));
        const QImage frame = grab(QStringLiteral("after-prompt-") + prompt);
        QQuickItem *promptBox = root().element(Box::PromptBox);
        QVERIFY(!promptBox->isVisible());
        QVERIFY(!QRectF(QPointF(0, 0), window()->size()).intersects(ScreenChecks::onWindow(promptBox)));
        QVERIFY(!frame.isNull());
    }
};

QTEST_MAIN(BackKeyTest)
#include "tst_backkey.moc"
