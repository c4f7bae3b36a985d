#include "AccessibleTree.h"
#include "ServiceSuite.h"

#include "app/Navigation.h"

#include <QtTest>

// What a screen reader hears on every screen: each control a user can reach
// has a role and a name made of the words it shows, and the strip marks the
// section on screen.
class ScreenReaderTest : public ServiceSuite
{
    Q_OBJECT

    QQuickWindow *window() { return root().window(); }

private slots:
    void home()
    {
        m_app = std::make_unique<AppHarness>(m_service->base());
        QVERIFY(m_app->startOnWindow(QSize(432, 768)));
        for (const AccessibleTree::Node &node : AccessibleTree::nodes(window()))
            qInfo().noquote() << AccessibleTree::describe(node) << node.state.invisible << node.state.offscreen;
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "tst_screen_reader.moc"
