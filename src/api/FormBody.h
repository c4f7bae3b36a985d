#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// The form variables of one request, in the order they are added. A variable
// whose value is unset is still sent, as "name=" with no value, which the
// service takes as "no user" for token.
class FormBody
{
public:
    FormBody &add(const QString &name, const std::optional<QString> &value);
    FormBody &add(const QString &name, const QString &value) { return add(name, std::optional<QString>(value)); }
    FormBody &add(const QString &name, const char *value) { return add(name, QString::fromUtf8(value)); }
    // Leaves the variable out altogether when its value is unset.
    FormBody &addIfSet(const QString &name, const std::optional<QString> &value);

    bool isEmpty() const { return m_fields.isEmpty(); }
    QStringList names() const;
    std::optional<QString> value(const QString &name) const;

    // application/x-www-form-urlencoded, each name and value percent-encoded.
    QByteArray encoded() const;

private:
    QList<QPair<QString, std::optional<QString>>> m_fields;
};
