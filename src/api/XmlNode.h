#pragma once

#include <QDomElement>
#include <QList>
#include <QString>

// A read-only view of one element of a service answer. Paths name child
// elements separated by "/": node.text("user/User/token") is the text of the
// child "token" of the child "User" of the child "user". A missing element
// reads as an empty text or a null node; nothing throws.
//
// What is read is bounded (AnswerLimits): a text is cut to maxTextChars and a
// list gives at most maxListItems elements, so no answer can make a screen
// build or lay out without end.
class XmlNode
{
public:
    XmlNode() = default;
    explicit XmlNode(const QDomElement &element) : m_element(element) {}

    bool isNull() const { return m_element.isNull(); }
    QString name() const { return m_element.tagName(); }
    QString text() const;

    XmlNode node(const QString &path) const;
    QString text(const QString &path) const { return node(path).text(); }
    bool has(const QString &path) const { return !node(path).isNull(); }
    // The child elements of the element at path (of this node when path is empty).
    QList<XmlNode> children(const QString &path = {}) const;
    // The child elements named name of the element at path.
    QList<XmlNode> childrenNamed(const QString &path, const QString &name) const;

    // The element and everything below it, as XML text.
    QString toXml() const;
    QDomElement element() const { return m_element; }

private:
    QDomElement m_element;
};
