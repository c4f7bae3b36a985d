#pragma once

#include "XmlElement.h"

// The service's answer documents: a <response> whose first children are
// status, caption and statusMessage.
class Answer
{
public:
    static XmlElement make(const QString &status, const QString &caption, const QString &message);
    static XmlElement success(const QString &caption, const QString &message)
    {
        return make(QStringLiteral("SUCCESS"), caption, message);
    }
    // A request with a missing or malformed variable.
    static XmlElement invalid(const QString &message);
    static XmlElement notFound(const QString &message);
    static XmlElement invalidToken();
    static XmlElement upgradeRequired();
    static XmlElement insufficientDiskSpace(qint64 needed);
    // The answer a refusal with this status word gets: the service's own texts
    // for the words it uses, a general notice for any other word.
    static XmlElement forStatusWord(const QString &word);
    // Text that breaks off inside an element, for the "malformed" fault.
    static QByteArray brokenDocument();
};
