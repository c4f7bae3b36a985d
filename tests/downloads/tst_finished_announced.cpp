#include "AccessibleTree.h"
#include "DownloadRows.h"
#include "ServiceSuite.h"

#include "core/Accessibility.h"
#include "downloads/Database.h"
#include "downloads/DownloadEngine.h"
#include "downloads/DownloadTile.h"
#include "downloads/Downloads.h"
#include "downloads/DownloadsBox.h"

#include <QAccessible>
#include <QQuickWindow>
#include <QtTest>

// A download that finishes is told to a screen reader as it happens, whether
// or not the box is open and without moving the focus: a text of the window
// takes the words as its name, and the reader hears the change. (Read
// through Qt's accessibility interface: this headless platform has no
// bridge to send the change on to.)
class FinishedAnnouncedTest : public ServiceSuite
{
    Q_OBJECT

    void seedMovie(const QString &title, qint64 size)
    {
        DownloadRows::insertMovie(m_app->dataDir(), DownloadRows::movie(1, QStringLiteral("Buy"), title,
                                                                         m_service->base() + QStringLiteral("media/gen-%1.bin").arg(size)));
    }

private slots:
    void initTestCase() { QVERIFY(startService()); }

    void aFinishedDownloadIsAnnounced()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->storeTestUserLogin(*m_service));
        seedMovie(QStringLiteral("Kingdom Returns"), 400000);
        // The download runs slowly enough to finish after the home page shows.
        m_service->setFault(QStringLiteral("media/"), QStringLiteral("drip"), QStringLiteral("200000"));
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        DownloadTile *tile = root().downloads().box().tiles(DownloadsBox::List::Movies).value(0);
        QVERIFY(tile);
        QVERIFY(!tile->engine().isComplete);
        QQuickItem *focusBefore = root().window()->activeFocusItem();
        // The text the reader is told of, and the change of its name that Qt
        // Quick passes on to the platform's accessibility bridge as a name
        // change.
        QQuickItem *region = root().rootItem()->findChild<QQuickItem *>(QStringLiteral("announcement"));
        QVERIFY(region);
        QObject *attached = Accessibility::attached(region);
        QVERIFY(attached);
        QSignalSpy changed(attached, SIGNAL(nameChanged()));
        QTRY_VERIFY_WITH_TIMEOUT(tile->engine().isComplete, 30000);
        const QString words = QStringLiteral("Kingdom Returns has downloaded");
        QTRY_VERIFY(!changed.isEmpty());
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(region);
        QVERIFY(node);
        QCOMPARE(node->role(), QAccessible::StaticText);
        QCOMPARE(node->text(QAccessible::Name), words);
        // The reader finds the words in the window's tree, shown, and the
        // focus stayed where the user had it.
        const QList<AccessibleTree::Node> nodes = AccessibleTree::nodes(root().window());
        QVERIFY(std::any_of(nodes.cbegin(), nodes.cend(), [&](const AccessibleTree::Node &node) {
            return node.role == QAccessible::StaticText && node.name == words && !node.state.invisible;
        }));
        QCOMPARE(root().window()->activeFocusItem(), focusBefore);
    }
};

QTEST_MAIN(FinishedAnnouncedTest)
#include "tst_finished_announced.moc"
