#pragma once

#include "AppHarness.h"
#include "DevService.h"

#include "account/LabelledTextBox.h"
#include "core/Elements.h"
#include "core/Overlays.h"

#include <QQuickWindow>
#include <QtTest>

// Real input on a running app's window: taps on named elements and typing
// into the account forms' text boxes.
class AccountDriver
{
public:
    explicit AccountDriver(AppHarness &app) : m_app(app) {}

    QQuickWindow *window() const { return m_app.root().window(); }
    QQuickItem *element(const QString &name) const { return m_app.root().element(name); }

    static QPoint centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // A tap on the named element inside scope (its own button, or the first inside).
    bool tap(QQuickItem *scope, const QString &name)
    {
        QQuickItem *item = Elements::find(scope, name);
        if (!item || !item->isVisible())
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(item));
        return true;
    }
    // Clicks into the box and types text with key events.
    bool typeInto(QQuickItem *scope, const QString &boxName, const QString &text)
    {
        auto *box = Elements::find<LabelledTextBox>(scope, boxName);
        if (!box || !box->isVisible())
            return false;
        QTest::mouseClick(window(), Qt::LeftButton, {}, centreOf(box));
        if (!QTest::qWaitFor([box] { return box->hasInputFocus(); }, 5000))
            return false;
        typeText(text);
        return true;
    }
    // Key events for each character, to whatever has the focus.
    void typeText(const QString &text)
    {
        for (QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    QString alertTitle() const { return Elements::text(element(Box::AlertBox), QStringLiteral("title")); }
    QString alertMessage() const { return Elements::text(element(Box::AlertBox), QStringLiteral("message")); }
    bool alertShown() const { return m_app.root().overlays().isShown(Box::AlertBox); }
    bool dismissAlert() { return tap(element(Box::AlertBox), QStringLiteral("ok")); }

private:
    AppHarness &m_app;
};
