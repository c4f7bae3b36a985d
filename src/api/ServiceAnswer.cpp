#include "ServiceAnswer.h"

#include "AnswerLimits.h"
#include "core/Logging.h"

#include <QXmlStreamReader>

namespace {
// Reads the whole document once, refusing it at the first element nested
// beyond the limit, so that nothing later (the document tree, its text for
// the store) ever walks an unbounded depth.
bool isShallowXml(QXmlStreamReader &reader)
{
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement && ++depth > AnswerLimits::maxElementDepth) {
            qCWarning(lcApi) << "answer nested deeper than" << AnswerLimits::maxElementDepth << "levels, refused";
            return false;
        }
        if (token == QXmlStreamReader::EndElement)
            --depth;
    }
    return !reader.hasError();
}

template<typename Source>
std::optional<QDomDocument> parsed(const Source &source)
{
    if (source.size() > AnswerLimits::maxAnswerBytes) {
        qCWarning(lcApi) << "answer of" << source.size() << "too long, refused";
        return std::nullopt;
    }
    QXmlStreamReader reader(source);
    if (source.trimmed().isEmpty() || !isShallowXml(reader))
        return std::nullopt;
    QDomDocument document;
    if (!document.setContent(source) || document.documentElement().isNull())
        return std::nullopt;
    return document;
}
}

std::optional<ServiceAnswer> ServiceAnswer::parse(const QByteArray &body)
{
    if (auto document = parsed(body))
        return ServiceAnswer(*document);
    return std::nullopt;
}

std::optional<ServiceAnswer> ServiceAnswer::parseText(const QString &text)
{
    if (auto document = parsed(text))
        return ServiceAnswer(*document);
    return std::nullopt;
}
