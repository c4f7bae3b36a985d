#pragma once

#include <QDesktopServices>
#include <QList>
#include <QUrl>

// Opens addresses in the system browser, in a new window. open() answers
// false when no browser took the address (none installed, none configured).
class SystemBrowser
{
public:
    virtual ~SystemBrowser() = default;
    virtual bool open(const QUrl &url) = 0;
};

class DesktopBrowser : public SystemBrowser
{
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// Test double: records the addresses instead of opening them; with
// missing set it behaves like a device without a browser.
class RecordingBrowser : public SystemBrowser
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return !missing;
    }
    QList<QUrl> opened;
    bool missing = false;
};
