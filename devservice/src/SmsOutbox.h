#pragma once

#include <QHash>
#include <QString>

// Stands in for the SMS gateway: each message goes to the log (stderr) and the
// last code per number is kept for the control endpoint, so tests can read it.
class SmsOutbox
{
public:
    void send(const QString &phone, const QString &message, const QString &code);
    QString lastCode(const QString &phone) const { return m_lastCodes.value(phone); }
    void clear() { m_lastCodes.clear(); }

private:
    QHash<QString, QString> m_lastCodes;
};
