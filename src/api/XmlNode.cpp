/*
 * Reads the elements below one element by path, within the limits; a null element stays null
 * through every step, so callers can read a missing path without checking first.
 */
#include "XmlNode.h"

#include "AnswerLimits.h"

#include <QTextStream>

XmlNode XmlNode::node(const QString &path) const
{
    QDomElement current = m_element;
    // Empty steps are skipped: "" gives this node itself, and "a//b" reads as "a/b". Each step
    // takes the first child of that name.
    for (const auto &step : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (current.isNull())
            break;
        current = current.firstChildElement(step.toString());
    }
    return XmlNode(current);
}

QString XmlNode::text() const
{
    return AnswerLimits::boundedText(m_element.text());
}

QList<XmlNode> XmlNode::children(const QString &path) const
{
    QList<XmlNode> result;
    for (QDomElement e = node(path).m_element.firstChildElement();
         !e.isNull() && result.size() < AnswerLimits::maxListItems; e = e.nextSiblingElement())
        result.append(XmlNode(e));
    return result;
}

QList<XmlNode> XmlNode::childrenNamed(const QString &path, const QString &name) const
{
    QList<XmlNode> result;
    for (QDomElement e = node(path).m_element.firstChildElement(name);
         !e.isNull() && result.size() < AnswerLimits::maxListItems; e = e.nextSiblingElement(name))
        result.append(XmlNode(e));
    return result;
}

// The indent of -1 adds no white space between elements.
QString XmlNode::toXml() const
{
    QString out;
    QTextStream stream(&out);
    m_element.save(stream, -1);
    return out;
}
