#pragma once

#include <QString>
#include <functional>

class QQuickItem;

// A switch of the settings page (a SettingsSwitch row) bound to a setting
// that its owner hands over: the row shows the setting's value, and a tap
// (or a screen reader's press or toggle) turns it over.
class SettingSwitch
{
public:
    void bind(std::function<bool()> read, std::function<void(bool)> write);
    // The row named rowName on the page, freshly made: shows the value and
    // takes the row's taps for as long as the page lives.
    void attach(QQuickItem *page, const QString &rowName);

private:
    bool value() const { return m_read && m_read(); }
    std::function<bool()> m_read;
    std::function<void(bool)> m_write;
};
