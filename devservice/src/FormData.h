#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// Named text values of a request: its form-encoded body and its query string.
// The first occurrence of a name wins; the body is read before the query.
class FormData
{
public:
    FormData() = default;

    // Adds every pair of an application/x-www-form-urlencoded text
    // ("a=1&b=x+y"); names already present keep their value.
    void addEncoded(const QByteArray &encoded);

    bool has(const QString &name) const { return m_values.contains(name); }
    QString value(const QString &name) const { return m_values.value(name); }
    // The trimmed value, empty when absent.
    QString text(const QString &name) const { return m_values.value(name).trimmed(); }
    // The names present, in alphabetical order.
    QStringList names() const
    {
        QStringList all = m_values.keys();
        all.sort();
        return all;
    }

private:
    QHash<QString, QString> m_values;
};
