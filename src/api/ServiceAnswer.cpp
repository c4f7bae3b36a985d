#include "ServiceAnswer.h"

std::optional<ServiceAnswer> ServiceAnswer::parse(const QByteArray &body)
{
    QDomDocument document;
    if (body.trimmed().isEmpty() || !document.setContent(body) || document.documentElement().isNull())
        return std::nullopt;
    return ServiceAnswer(document);
}
