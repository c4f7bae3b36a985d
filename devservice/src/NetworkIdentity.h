#pragma once

#include <QSet>
#include <QString>

// Stands in for the mobile network's header enrichment: the subscriber number
// that pre-registration reports (set through the control endpoint, an option,
// or an "X-MSISDN" request header), and the numbers it has reported, which are
// the only ones a registration may claim without a verification code.
class NetworkIdentity
{
public:
    void setNumber(const QString &number) { m_number = number; }
    QString number() const { return m_number; }
    void remember(const QString &number) { m_supplied.insert(number); }
    bool wasSupplied(const QString &number) const { return m_supplied.contains(number); }
    void clear()
    {
        m_number.clear();
        m_supplied.clear();
    }

private:
    QString m_number;
    QSet<QString> m_supplied;
};
