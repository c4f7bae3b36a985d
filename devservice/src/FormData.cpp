/*
 * Splits form-encoded text into decoded names and values.
 */
#include "FormData.h"

#include <QUrl>

namespace {

QString decodeComponent(QByteArray component)
{
    // Plus signs become spaces before percent-decoding, so an encoded "%2B" still ends up as a
    // real plus.
    component.replace('+', ' ');
    return QUrl::fromPercentEncoding(component);
}

} // namespace

void FormData::addEncoded(const QByteArray &encoded)
{
    for (const QByteArray &pair : encoded.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype equals = pair.indexOf('=');
        const QString name = decodeComponent(equals < 0 ? pair : pair.left(equals));
        // A name without '=' is kept with an empty value, so has() finds it.
        const QString value = equals < 0 ? QString() : decodeComponent(pair.mid(equals + 1));
        if (!name.isEmpty() && !m_values.contains(name))
            m_values.insert(name, value);
    }
}
