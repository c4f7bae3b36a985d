#pragma once

#include <QString>
#include <memory>
#include <vector>

class QXmlStreamWriter;

// A small element tree for building answers; children keep their order.
class XmlElement
{
public:
    explicit XmlElement(QString name, QString text = {});
    XmlElement(XmlElement &&) = default;
    XmlElement &operator=(XmlElement &&) = default;

    // Adds a child with text and returns this element, for chains of fields.
    XmlElement &add(const QString &name, const QString &text);
    XmlElement &add(const QString &name, qint64 number) { return add(name, QString::number(number)); }
    // Adds an empty child and returns it (the reference stays valid).
    XmlElement &child(const QString &name);
    XmlElement &append(XmlElement element);

    const QString &name() const { return m_name; }
    QString text() const { return m_text; }
    // The text of the first child of that name, empty when there is none.
    QString childText(const QString &name) const;
    QByteArray toDocument() const;

private:
    void write(QXmlStreamWriter &writer) const;

    QString m_name;
    QString m_text;
    std::vector<std::unique_ptr<XmlElement>> m_children;
};
