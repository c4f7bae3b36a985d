#pragma once

#include "XmlNode.h"

#include <optional>

// The status words the app tells apart.
namespace StatusWord {
inline const QString Success = QStringLiteral("SUCCESS");
inline const QString InvalidToken = QStringLiteral("INVALID_TOKEN");
inline const QString UpgradeRequired = QStringLiteral("UPGRADE REQUIRED");
inline const QString InsufficientDiskSpace = QStringLiteral("INSUFFICIENT_DISK_SPACE");
inline const QString Verified = QStringLiteral("VERIFIED");
inline const QString Error = QStringLiteral("ERROR");
}

// One XML answer of the service. Paths are read from the root element, whose
// own name is never looked at.
class ServiceAnswer : public XmlNode
{
public:
    // Nothing when the body is not well-formed XML, or breaks a bound of
    // AnswerLimits (length, nesting, attributes, tag names; see XmlTree).
    static std::optional<ServiceAnswer> parse(const QByteArray &body);
    // The same for a document already decoded to text (documentText()): its
    // encoding declaration is not applied again.
    static std::optional<ServiceAnswer> parseText(const QString &text);

    QString status() const { return text(QStringLiteral("status")); }
    QString caption() const { return text(QStringLiteral("caption")); }
    QString statusMessage() const { return text(QStringLiteral("statusMessage")); }
    bool isSuccess() const { return status() == StatusWord::Success; }

    // The whole document as text (its elements and texts, no declaration),
    // as it is kept for offline starts; read it back with parseText.
    QString documentText() const { return toXml(); }

private:
    explicit ServiceAnswer(std::shared_ptr<const XmlTree> tree) : XmlNode(std::move(tree), 0) {}
};
