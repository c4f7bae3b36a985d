#pragma once

#include "XmlNode.h"

#include <QDomDocument>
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
    // Nothing when the body is not well-formed XML.
    static std::optional<ServiceAnswer> parse(const QByteArray &body);

    QString status() const { return text(QStringLiteral("status")); }
    QString caption() const { return text(QStringLiteral("caption")); }
    QString statusMessage() const { return text(QStringLiteral("statusMessage")); }
    bool isSuccess() const { return status() == StatusWord::Success; }

    // The whole document as text, as it is kept for offline starts.
    QString documentText() const { return m_document.toString(-1); }

private:
    explicit ServiceAnswer(const QDomDocument &document)
        : XmlNode(document.documentElement()), m_document(document) {}
    QDomDocument m_document;
};
