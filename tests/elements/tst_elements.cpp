#include "core/Elements.h"

#include <QQuickItem>
#include <QtTest>

// Finding named items in a scene large enough for lookups to be remembered:
// what is found must always be what a fresh walk would find.
class ElementsTest : public QObject
{
    Q_OBJECT

    // A screen of 200 unnamed tiles of three items each, then a bar holding
    // the named item; lookups from the screen walk all tiles first.
    struct Scene
    {
        QQuickItem screen;
        QQuickItem *bar = nullptr;
        QQuickItem *target = nullptr;
        Scene()
        {
            for (int i = 0; i < 200; ++i) {
                auto *tile = new QQuickItem(&screen);
                new QQuickItem(tile);
                new QQuickItem(tile);
            }
            bar = new QQuickItem(&screen);
            target = named(bar, QStringLiteral("Title"));
        }
        static QQuickItem *named(QQuickItem *parent, const QString &name)
        {
            auto *item = new QQuickItem(parent);
            item->setObjectName(name);
            return item;
        }
    };

private slots:
    void aRememberedItemHoldsOnlyWhileItIsStillThere_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("removed from the scope") << "removed";
        QTest::newRow("renamed") << "renamed";
        QTest::newRow("deleted") << "deleted";
    }
    void aRememberedItemHoldsOnlyWhileItIsStillThere()
    {
        QFETCH(QString, change);
        Scene scene;
        QCOMPARE(Elements::find(&scene.screen, QStringLiteral("Title")), scene.target);
        QCOMPARE(Elements::find(&scene.screen, QStringLiteral("Title")), scene.target);
        QQuickItem *replacement = Scene::named(scene.bar, QStringLiteral("Title"));
        QQuickItem outside;
        if (change == QLatin1String("removed"))
            scene.target->setParentItem(&outside);
        else if (change == QLatin1String("renamed"))
            scene.target->setObjectName(QStringLiteral("Caption"));
        else
            delete scene.target;
        QCOMPARE(Elements::find(&scene.screen, QStringLiteral("Title")), replacement);
        delete replacement;
        QCOMPARE(Elements::find(&scene.screen, QStringLiteral("Title")), nullptr);
    }

    void aRememberedItemMovedWithinItsScopeIsStillFound()
    {
        Scene scene;
        QCOMPARE(Elements::find(&scene.screen, QStringLiteral("Title")), scene.target);
        QQuickItem *elsewhere = new QQuickItem(scene.screen.childItems().first());
        scene.target->setParentItem(elsewhere);
        QCOMPARE(Elements::find(&scene.screen, QStringLiteral("Title")), scene.target);
        // Looked up from an inner scope, the same item; from a scope it is
        // not under, nothing.
        QCOMPARE(Elements::find(elsewhere, QStringLiteral("Title")), scene.target);
        QCOMPARE(Elements::find(scene.bar, QStringLiteral("Title")), nullptr);
    }

    void aScopeGoneLeavesNothingBehind()
    {
        // A scope deleted and another made, perhaps at the same address,
        // never gives the old scope's item.
        for (int round = 0; round < 20; ++round) {
            auto *scene = new Scene;
            QCOMPARE(Elements::find(&scene->screen, QStringLiteral("Title")), scene->target);
            delete scene;
            auto *other = new Scene;
            delete other->target;
            QCOMPARE(Elements::find(&other->screen, QStringLiteral("Title")), nullptr);
            delete other;
        }
    }

    void fitToChildrenReachesTheFarthestEdges()
    {
        QQuickItem grid;
        auto *a = new QQuickItem(&grid);
        a->setPosition({0, 0});
        a->setSize({155, 262});
        auto *b = new QQuickItem(&grid);
        b->setPosition({489, 540});
        b->setSize({155, 262});
        auto *button = new QQuickItem(&grid);
        button->setPosition({548, 910});
        button->setSize({120, 50});
        button->setVisible(false);
        Elements::fitToChildren(&grid);
        QCOMPARE(grid.size(), QSizeF(668, 960));
        Elements::fitToChildren(nullptr);
    }
};

QTEST_MAIN(ElementsTest)
#include "tst_elements.moc"
