#pragma once

#include <QList>
#include <QString>
#include <memory>

class XmlTree;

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
    XmlNode(std::shared_ptr<const XmlTree> tree, qint32 index);

    bool isNull() const { return m_index < 0; }
    QString name() const;
    // The text of the element and everything below it.
    QString text() const;

    XmlNode node(const QString &path) const;
    QString text(const QString &path) const { return node(path).text(); }
    bool has(const QString &path) const { return !node(path).isNull(); }
    // The child elements of the element at path (of this node when path is empty).
    QList<XmlNode> children(const QString &path = {}) const;
    // The child elements named name of the element at path.
    QList<XmlNode> childrenNamed(const QString &path, const QString &name) const;
    // One element at a time, without the list bound, for a reader that
    // bounds what it keeps itself: the first child (named name, when given)
    // and the next sibling (likewise); null past the last.
    XmlNode firstChild(const QString &name = {}) const;
    XmlNode nextSibling(const QString &name = {}) const;

    // The element and everything below it, as XML text.
    QString toXml() const;

private:
    XmlNode at(qint32 index) const { return index < 0 ? XmlNode() : XmlNode(m_tree, index); }

    std::shared_ptr<const XmlTree> m_tree;
    qint32 m_index = -1;
};
