#pragma once

#include <QDesktopServices>
#include <QList>
#include <QUrl>

// Opens addresses in the system browser, in a new window.
class SystemBrowser
{
public:
    virtual ~SystemBrowser() = default;
    virtual void open(const QUrl &url) = 0;
};

class DesktopBrowser : public SystemBrowser
{
public:
    void open(const QUrl &url) override { QDesktopServices::openUrl(url); }
};

// Test double: records the addresses instead of opening them.
class RecordingBrowser : public SystemBrowser
{
public:
    void open(const QUrl &url) override { opened.append(url); }
    QList<QUrl> opened;
};
