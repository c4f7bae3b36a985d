/*
 * Keeps no copy of the setting: a tap writes the opposite of what the owner's read function
 * returns, then reads again. Before bind, a row attaches unchecked.
 */
#include "SettingSwitch.h"

#include "core/Elements.h"

#include <QPointer>
#include <QQuickItem>

void SettingSwitch::bind(std::function<bool()> read, std::function<void(bool)> write)
{
    m_read = std::move(read);
    m_write = std::move(write);
}

void SettingSwitch::attach(QQuickItem *page, const QString &rowName)
{
    QQuickItem *row = Elements::find(page, rowName);
    if (!row)
        return;
    row->setProperty("checked", value());
    // Turns null if the write destroys the row.
    QPointer<QQuickItem> shown(row);
    Elements::onTap(row, QStringLiteral("btn"), row, [this, shown] {
        if (!m_write)
            return;
        m_write(!value());
        // What the owner kept, which may not be what was asked.
        if (shown)
            shown->setProperty("checked", value());
    });
}
