#pragma once

#include <QList>
#include <QObject>
#include <QString>

// Notices of the system's own, outside the app's window: the app posts one
// with a title and a line, and hears when the user activates it, with the
// activation token of that click where the system gives one (empty
// otherwise), for the window to come to the front with.
class SystemNotifier : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Done, Failed };
    using QObject::QObject;
    // Posts a notice; tag is the app's own name for it, given back by
    // activated(). A notice with the tag of one still shown replaces it.
    virtual void post(const QString &tag, const QString &title, const QString &text, Kind kind) = 0;

signals:
    void activated(const QString &tag, const QString &activationToken);
};

// Test double (and the phones' stand-in here): keeps what was posted; the
// test activates a notice as the user would.
class TestNotifier : public SystemNotifier
{
    Q_OBJECT
public:
    using SystemNotifier::SystemNotifier;
    struct Notice
    {
        QString tag;
        QString title;
        QString text;
        Kind kind;
    };
    void post(const QString &tag, const QString &title, const QString &text, Kind kind) override
    {
        posted.append({tag, title, text, kind});
    }
    void activate(const QString &tag, const QString &activationToken = {}) { emit activated(tag, activationToken); }
    QList<Notice> posted;
};
