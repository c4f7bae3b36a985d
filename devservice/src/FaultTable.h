#pragma once

#include "Fault.h"

#include <QList>

class FormData;

// The faults in force. A request's path (with its query) is matched against
// every fault's prefix; all matching faults apply together.
class FaultTable
{
public:
    // "path=api/home/index.xml,kind=delay,value=2000[,times=1]"
    QString addSpec(const QString &spec);
    // The same fields as form variables of the control endpoint.
    QString addForm(const FormData &form);
    void clear() { m_faults.clear(); }
    QList<Fault> all() const { return m_faults; }

    // The faults that apply to this request; counted faults are used up by it.
    QList<Fault> take(const QString &pathWithQuery);

private:
    QString add(const QString &path, const QString &kindName, const QString &value, const QString &times);

    QList<Fault> m_faults;
};
