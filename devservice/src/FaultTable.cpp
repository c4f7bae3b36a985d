/*
 * Turns fault specs and form fields into stored faults and picks out those that apply to a
 * request. Both ways in end in add(), which checks everything before it appends, so a refused
 * fault leaves the table as it was and an empty result means success. take() also changes the
 * table, so it should run once per request.
 */
#include "FaultTable.h"

#include "FormData.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

QString FaultTable::addSpec(const QString &spec)
{
    // Values may hold commas or spaces ("UPGRADE REQUIRED"), so a field ends
    // only where the next known field name begins.
    static const QRegularExpression field(u"(?:^|,)\\s*(path|kind|value|times)="_s);
    QHash<QString, QString> fields;
    auto match = field.globalMatch(spec);
    QString name;
    qsizetype valueStart = -1;
    while (match.hasNext()) {
        const auto next = match.next();
        // A value's end is known only at the next field, so each is stored one match late: in
        // "path=a,kind=hang", "a" is stored when kind= is found, and "hang" after the loop.
        if (valueStart >= 0)
            fields.insert(name, spec.mid(valueStart, next.capturedStart() - valueStart));
        name = next.captured(1);
        valueStart = next.capturedEnd();
    }
    if (valueStart < 0)
        return u"a fault reads path=PREFIX,kind=KIND[,value=VALUE][,times=N]"_s;
    fields.insert(name, spec.mid(valueStart));
    return add(fields.value(u"path"_s), fields.value(u"kind"_s), fields.value(u"value"_s),
               fields.value(u"times"_s));
}

QString FaultTable::addForm(const FormData &form)
{
    return add(form.value(u"path"_s), form.value(u"kind"_s), form.value(u"value"_s),
               form.value(u"times"_s));
}

QString FaultTable::add(const QString &path, const QString &kindName, const QString &value,
                        const QString &times)
{
    Fault fault;
    fault.pathPrefix = path.trimmed();
    // Prefixes are kept without leading slashes, the form IncomingRequest::path has. An empty
    // prefix is accepted and matches any non-empty path.
    while (fault.pathPrefix.startsWith(u'/'))
        fault.pathPrefix.remove(0, 1);
    fault.value = value.trimmed();
    if (!Fault::kindFromName(kindName, &fault.kind))
        return u"unknown fault kind \"%1\""_s.arg(kindName);
    if (const QString problem = fault.problem(); !problem.isEmpty())
        return problem;
    if (!times.trimmed().isEmpty()) {
        bool ok = false;
        fault.remaining = times.toInt(&ok);
        // Zero and negative counts are refused, so -1 comes only from leaving times out.
        if (!ok || fault.remaining < 1)
            return u"times takes a count of 1 or more"_s;
    }
    m_faults.append(fault);
    return {};
}

QList<Fault> FaultTable::take(const QString &pathWithQuery)
{
    QList<Fault> matching;
    for (auto it = m_faults.begin(); it != m_faults.end();) {
        if (!pathWithQuery.startsWith(it->pathPrefix)) {
            ++it;
            continue;
        }
        matching.append(*it);
        // The fault was copied before its count drops, so one with a single use left is still
        // returned and then erased. A remaining of -1 fails the first test and the fault stays
        // until clear().
        if (it->remaining > 0 && --it->remaining == 0)
            it = m_faults.erase(it);
        else
            ++it;
    }
    return matching;
}
