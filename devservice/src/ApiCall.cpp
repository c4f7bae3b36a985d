/*
 * Builds resized-picture addresses and settles the advert platform of a call.
 */
#include "ApiCall.h"

using namespace Qt::Literals::StringLiterals;

QString ApiCall::imageUrl(const QString &folder, const QString &name, int width, int height) const
{
    return u"%1image.php?src=%2/%3&w=%4&h=%5"_s.arg(m_base, folder, name).arg(width).arg(height);
}

QString ApiCall::platform() const
{
    const QString given = var(u"platform"_s);
    // Case is ignored but the known spelling is returned, so "ios" becomes "iOS".
    for (const QString &known : {u"Android"_s, u"iOS"_s, u"Desktop"_s}) {
        if (given.compare(known, Qt::CaseInsensitive) == 0)
            return known;
    }
    return u"Android"_s;
}
