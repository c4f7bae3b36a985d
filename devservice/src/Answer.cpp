/*
 * Builds the service's XML answers, each with the same three leading children. The named refusals
 * differ in status word and texts but all pass through make(), which fixes the order status,
 * caption, statusMessage. forStatusWord() goes the other way and picks a builder from a bare word.
 * brokenDocument() bypasses XmlElement and returns raw text.
 */
#include "Answer.h"

#include "Money.h"

using namespace Qt::Literals::StringLiterals;

XmlElement Answer::make(const QString &status, const QString &caption, const QString &message)
{
    XmlElement answer(u"response"_s);
    answer.add(u"status"_s, status).add(u"caption"_s, caption).add(u"statusMessage"_s, message);
    return answer;
}

XmlElement Answer::invalid(const QString &message)
{
    return make(u"INVALID_REQUEST"_s, u"Request Error"_s, message);
}

XmlElement Answer::notFound(const QString &message)
{
    return make(u"NOT_FOUND"_s, u"Not Found"_s, message);
}

XmlElement Answer::invalidToken()
{
    return make(u"INVALID_TOKEN"_s, u"Session Expired"_s,
                u"Your session has expired. Please log in again."_s);
}

XmlElement Answer::upgradeRequired()
{
    return make(u"UPGRADE REQUIRED"_s, u"Upgrade Required"_s,
                u"This version of Norvi is no longer supported. Please install the latest version "
                "to continue."_s);
}

XmlElement Answer::insufficientDiskSpace(qint64 needed)
{
    // Zero or less means the size is unknown, so the text leaves it out; forStatusWord() passes 0
    // because it has just the word.
    return make(u"INSUFFICIENT_DISK_SPACE"_s, u"Insufficient Disk Space"_s,
                needed > 0 ? u"Your device does not have enough free space for this download. Free at "
                             "least %1 and try again."_s.arg(Money::fileSizeText(needed))
                           : u"Your device does not have enough free space for this download."_s);
}

XmlElement Answer::forStatusWord(const QString &word)
{
    if (word == u"INVALID_TOKEN"_s)
        return invalidToken();
    // This word is spelt with a space, not an underscore, and has to match the status
    // upgradeRequired() sends.
    if (word == u"UPGRADE REQUIRED"_s)
        return upgradeRequired();
    if (word == u"INSUFFICIENT_DISK_SPACE"_s)
        return insufficientDiskSpace(0);
    return make(word, u"Service Notice"_s, u"The service answered %1 for this request."_s.arg(word));
}

QByteArray Answer::brokenDocument()
{
    // The second caption tag opens instead of closing, the entity is undeclared and the end is cut
    // off. A client that reads as it parses meets SUCCESS before the error.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response>\n  <status>SUCCESS</status>\n"
           "  <caption>Broken answer<caption>\n  <statusMessage>&bogus;</statusM";
}
