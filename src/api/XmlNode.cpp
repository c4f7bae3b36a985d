/*
 * Turns each lookup into an index query on a shared XmlTree and wraps the result in a new node.
 * Every non-null view holds a share of the tree, so it stays readable after the answer it came
 * from is gone. A null node gives null or empty results, which lets callers chain lookups without
 * checks.
 */
#include "XmlNode.h"

#include "AnswerLimits.h"
#include "XmlTree.h"

// Without a tree the index is forced to -1, so isNull alone guards every use of m_tree. The index
// is not checked against the tree's size.
XmlNode::XmlNode(std::shared_ptr<const XmlTree> tree, qint32 index)
    : m_tree(std::move(tree))
    , m_index(m_tree ? index : -1)
{
}

QString XmlNode::name() const
{
    return isNull() ? QString() : m_tree->name(m_index);
}

QString XmlNode::text() const
{
    return isNull() ? QString() : m_tree->text(m_index, AnswerLimits::maxTextChars);
}

// Each step takes the first child of that name and does not go back to try a later one. Empty
// steps are skipped, so an empty path gives this node itself.
XmlNode XmlNode::node(const QString &path) const
{
    XmlNode current = *this;
    for (const auto &step : QStringView(path).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (current.isNull())
            break;
        current = current.firstChild(step.toString());
    }
    return current;
}

XmlNode XmlNode::firstChild(const QString &name) const
{
    return isNull() ? XmlNode() : at(m_tree->firstChild(m_index, name));
}

XmlNode XmlNode::nextSibling(const QString &name) const
{
    return isNull() ? XmlNode() : at(m_tree->nextSibling(m_index, name));
}

QList<XmlNode> XmlNode::children(const QString &path) const
{
    return childrenNamed(path, {});
}

// An empty name matches any element. A path that leads nowhere gives an empty list, and elements
// past the bound are left out silently.
QList<XmlNode> XmlNode::childrenNamed(const QString &path, const QString &name) const
{
    QList<XmlNode> result;
    for (XmlNode e = node(path).firstChild(name); !e.isNull() && result.size() < AnswerLimits::maxListItems;
         e = e.nextSibling(name))
        result.append(e);
    return result;
}

QString XmlNode::toXml() const
{
    return isNull() ? QString() : m_tree->toXml(m_index);
}
