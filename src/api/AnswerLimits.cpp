#include "AnswerLimits.h"

#include <QRegularExpression>
#include <QUrl>

namespace AnswerLimits {

namespace {
int s_stallTimeoutMs = defaultStallTimeoutMs;
int s_answerDeadlineMs = defaultAnswerDeadlineMs;

// How deep the tags of markup nest, counting every opening tag that is not
// closed in place and is not one of the empty elements.
int markupDepth(const QString &markup)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*?(/?)>"));
    static const QStringList empty{QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img"),
                                   QStringLiteral("meta"), QStringLiteral("input"), QStringLiteral("col")};
    int depth = 0;
    int deepest = 0;
    for (auto it = tag.globalMatch(markup); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (!match.capturedView(1).isEmpty())
            depth = qMax(0, depth - 1);
        else if (match.capturedView(3).isEmpty() && !empty.contains(match.captured(2).toLower()))
            deepest = qMax(deepest, ++depth);
    }
    return deepest;
}

// The markup an alert renders: text styles and line breaks. None of them can
// load a picture, follow a link or style the box, and they keep no attribute.
bool isShownTag(const QString &name)
{
    static const QStringList shown{QStringLiteral("b"), QStringLiteral("strong"), QStringLiteral("i"),
                                   QStringLiteral("em"), QStringLiteral("u"), QStringLiteral("br"),
                                   QStringLiteral("p"), QStringLiteral("small"), QStringLiteral("sub"),
                                   QStringLiteral("sup")};
    return shown.contains(name.toLower());
}

QString escapedBrackets(QStringView text)
{
    QString escaped = text.toString();
    return escaped.replace(u'<', QLatin1String("&lt;")).replace(u'>', QLatin1String("&gt;"));
}

// message with its shown tags bare and every other tag (images, links,
// styles, tables) and stray bracket escaped, so that it reads as typed.
QString withShownTagsOnly(const QString &message)
{
    static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)((?:\\s|/)[^<>]*)?>"));
    QString kept;
    qsizetype from = 0;
    for (auto it = tag.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        kept += escapedBrackets(QStringView(message).sliced(from, match.capturedStart() - from));
        if (isShownTag(match.captured(2)))
            kept += QLatin1Char('<') + match.captured(1) + match.captured(2).toLower() + QLatin1Char('>');
        else
            kept += escapedBrackets(match.capturedView(0));
        from = match.capturedEnd();
    }
    return kept + escapedBrackets(QStringView(message).sliced(from));
}
}

int stallTimeoutMs()
{
    return s_stallTimeoutMs;
}

void setStallTimeoutMs(int ms)
{
    s_stallTimeoutMs = ms;
}

bool isWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
           && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

int answerDeadlineMs()
{
    return s_answerDeadlineMs;
}

void setAnswerDeadlineMs(int ms)
{
    s_answerDeadlineMs = ms;
}

QString boundedText(const QString &text)
{
    return text.size() > maxTextChars ? text.left(maxTextChars) : text;
}

QString shownRichText(const QString &message)
{
    if (message.size() <= maxRichTextChars && markupDepth(message) <= maxRichTextDepth)
        return withShownTagsOnly(message);
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString words = message.left(maxRichTextChars * 4);
    words.remove(tag);
    return words.left(maxRichTextChars).toHtmlEscaped();
}

}
