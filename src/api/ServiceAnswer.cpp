/*
 * Turns raw bytes or decoded text into an answer only when XmlTree accepts them, so a parsed
 * answer has a root element.
 */
#include "ServiceAnswer.h"

#include "XmlTree.h"

std::optional<ServiceAnswer> ServiceAnswer::parse(const QByteArray &body)
{
    if (auto tree = XmlTree::read(body))
        return ServiceAnswer(std::move(tree));
    return std::nullopt;
}

std::optional<ServiceAnswer> ServiceAnswer::parseText(const QString &text)
{
    if (auto tree = XmlTree::read(text))
        return ServiceAnswer(std::move(tree));
    return std::nullopt;
}
