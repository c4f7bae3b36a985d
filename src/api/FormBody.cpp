/*
 * Keeps the variables of a form in a list of name and value pairs and joins them into the body
 * that ServiceClient posts.
 */
#include "FormBody.h"

#include <QUrl>

FormBody &FormBody::add(const QString &name, const std::optional<QString> &value)
{
    m_fields.append({name, value});
    return *this;
}

FormBody &FormBody::addIfSet(const QString &name, const std::optional<QString> &value)
{
    if (value)
        m_fields.append({name, value});
    return *this;
}

QStringList FormBody::names() const
{
    QStringList result;
    for (const auto &field : m_fields)
        result.append(field.first);
    return result;
}

// For a repeated name the first one added counts. An unset value and an absent name both give
// nullopt; names() tells them apart.
std::optional<QString> FormBody::value(const QString &name) const
{
    for (const auto &field : m_fields)
        if (field.first == name)
            return field.second;
    return std::nullopt;
}

QByteArray FormBody::encoded() const
{
    QByteArray out;
    for (const auto &[name, value] : m_fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(name);
        out += '=';
        // Unset and empty values both end at the "=": an unset token, then a = "b c", gives
        // "token=&a=b%20c".
        if (value)
            out += QUrl::toPercentEncoding(*value);
    }
    return out;
}
