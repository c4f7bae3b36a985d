/*
 * Translates between the words tests use for a fault and the enum, and checks that a fault's text
 * value suits its kind. One table, built on first use, serves both directions of the translation.
 * The value stays text throughout; the check changes nothing and returns an explanation, empty
 * when the value fits.
 */
#include "Fault.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isCount(const QString &value, qint64 maximum)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Empty text, other non-numbers and numbers too large for 64 bits leave ok false, so they are
    // refused along with negatives.
    return ok && number >= 0 && number <= maximum;
}

const QHash<QString, Fault::Kind> &kindsByName()
{
    // Each kind must stand here once: a kind left out could not be set by name, and nameOf would
    // return an empty string for it.
    static const QHash<QString, Fault::Kind> kinds{
        {u"delay"_s, Fault::Kind::Delay},   {u"drop"_s, Fault::Kind::Drop},
        {u"ignore-range"_s, Fault::Kind::IgnoreRange}, {u"status"_s, Fault::Kind::Status},
        {u"malformed"_s, Fault::Kind::Malformed}, {u"hang"_s, Fault::Kind::Hang},
        {u"garble"_s, Fault::Kind::Garble}, {u"hold"_s, Fault::Kind::Hold},
        {u"http-status"_s, Fault::Kind::HttpStatus}, {u"redirect"_s, Fault::Kind::Redirect},
        {u"error-page"_s, Fault::Kind::ErrorPage}, {u"replace"_s, Fault::Kind::Replace},
        {u"shrink"_s, Fault::Kind::Shrink}, {u"stall"_s, Fault::Kind::Stall},
        {u"wrong-start"_s, Fault::Kind::WrongStart}, {u"drip"_s, Fault::Kind::Drip},
        {u"content-type"_s, Fault::Kind::ContentType}, {u"ignore-if-range"_s, Fault::Kind::IgnoreIfRange}};
    return kinds;
}

} // namespace

bool Fault::kindFromName(const QString &name, Kind *kind)
{
    // Case and outer blanks do not matter, so " Drop " finds drop. On failure *kind is left
    // untouched.
    const auto found = kindsByName().find(name.trimmed().toLower());
    if (found == kindsByName().end())
        return false;
    *kind = found.value();
    return true;
}

QString Fault::nameOf(Kind kind)
{
    return kindsByName().key(kind);
}

QString Fault::problem() const
{
    switch (kind) {
    case Kind::Delay:
        return isCount(value, 600000) ? QString() : u"delay takes a value of 0 to 600000 ms"_s;
    case Kind::Drop:
        return isCount(value, Q_INT64_C(1) << 40) ? QString() : u"drop takes a byte count"_s;
    case Kind::Status:
        return value.trimmed().isEmpty() ? u"status takes the status word to answer with"_s : QString();
    case Kind::HttpStatus:
        // Text that is not an int makes number() return 0, which falls below 100 and is refused.
        return number() >= 100 && number() <= 599 ? QString() : u"http-status takes a code from 100 to 599"_s;
    case Kind::Replace:
        return isCount(value, 250) && number() > 0 ? QString() : u"replace takes a content version from 1 to 250"_s;
    case Kind::Shrink:
        return isCount(value, Q_INT64_C(1) << 40) ? QString() : u"shrink takes the new size in bytes"_s;
    case Kind::Stall:
        return isCount(value, Q_INT64_C(1) << 40) ? QString() : u"stall takes a byte count"_s;
    case Kind::WrongStart:
        // The value is read as 64 bits because number() yields 0 beyond the int range: 3000000000
        // would then be refused as if it were 0.
        return isCount(value, Q_INT64_C(1) << 40) && value.toLongLong() > 0 ? QString()
                                                                             : u"wrong-start takes a byte count of 1 or more"_s;
    case Kind::Drip:
        return isCount(value, Q_INT64_C(1) << 40) && value.toLongLong() > 0 ? QString()
                                                                             : u"drip takes a rate of 1 or more bytes a second"_s;
    case Kind::ContentType:
        return value.contains(u'/') ? QString() : u"content-type takes a content type"_s;
    case Kind::ErrorPage:
        // An empty value passes, as the loop then has no words to check.
        for (const QString &word : value.split(u' ', Qt::SkipEmptyParts))
            if (word != u"206"_s && word != u"html"_s && word != u"text"_s && !word.contains(u'/'))
                return u"error-page takes a content type, and 206, html or text"_s;
        return {};
    case Kind::IgnoreRange:
    case Kind::Malformed:
    case Kind::Garble:
    case Kind::Hold:
    case Kind::Hang:
    case Kind::Redirect:
    case Kind::IgnoreIfRange:
        return {};
    }
    return {};
}
