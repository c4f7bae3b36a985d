#include "XmlElement.h"

#include <QXmlStreamWriter>

XmlElement::XmlElement(QString name, QString text)
    : m_name(std::move(name))
    , m_text(std::move(text))
{
}

XmlElement &XmlElement::add(const QString &name, const QString &text)
{
    m_children.push_back(std::make_unique<XmlElement>(name, text));
    return *this;
}

// The vector holds pointers, so when it grows it moves those and not the elements; that keeps
// earlier references usable.
XmlElement &XmlElement::child(const QString &name)
{
    m_children.push_back(std::make_unique<XmlElement>(name));
    return *m_children.back();
}

XmlElement &XmlElement::append(XmlElement element)
{
    m_children.push_back(std::make_unique<XmlElement>(std::move(element)));
    return *this;
}

QString XmlElement::childText(const QString &name) const
{
    for (const auto &element : m_children) {
        if (element->m_name == name)
            return element->m_text;
    }
    return {};
}

QByteArray XmlElement::toDocument() const
{
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    write(writer);
    writer.writeEndDocument();
    return document;
}

void XmlElement::write(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(m_name);
    // Text comes before the children, whatever order the two were set in; QXmlStreamWriter escapes
    // characters such as < and &.
    if (!m_text.isEmpty())
        writer.writeCharacters(m_text);
    for (const auto &element : m_children)
        element->write(writer);
    writer.writeEndElement();
}
