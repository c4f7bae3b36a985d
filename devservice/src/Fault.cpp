#include "Fault.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace {

bool isCount(const QString &value, qint64 maximum)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok && number >= 0 && number <= maximum;
}

} // namespace

bool Fault::kindFromName(const QString &name, Kind *kind)
{
    static const QHash<QString, Kind> kinds{
        {u"delay"_s, Kind::Delay},   {u"drop"_s, Kind::Drop},
        {u"ignore-range"_s, Kind::IgnoreRange}, {u"status"_s, Kind::Status},
        {u"malformed"_s, Kind::Malformed}, {u"hang"_s, Kind::Hang},
        {u"http-status"_s, Kind::HttpStatus}};
    const auto found = kinds.find(name.trimmed().toLower());
    if (found == kinds.end())
        return false;
    *kind = found.value();
    return true;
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
        return number() >= 100 && number() <= 599 ? QString() : u"http-status takes a code from 100 to 599"_s;
    case Kind::IgnoreRange:
    case Kind::Malformed:
    case Kind::Hang:
        return {};
    }
    return {};
}
