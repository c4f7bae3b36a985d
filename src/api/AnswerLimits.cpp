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
        return message;
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QString words = message.left(maxRichTextChars * 4);
    words.remove(tag);
    return words.left(maxRichTextChars).toHtmlEscaped();
}

}
