#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The elements and texts of one answer, held compactly: one record of five
// numbers per element, every text in one buffer in document order, each tag
// name once. Attributes, comments and processing instructions are never read
// by the app and are not kept. Its cost stays a small multiple of the body
// whatever the body is made of (a general-purpose document tree spends
// hundreds of bytes on each node, a comment or an attribute as much as an
// element).
//
// Reading refuses, before anything is built, a body that an XML reader would
// take more than linear time or memory over: more attributes on one element
// than AnswerLimits::maxAttributesPerElement (or in all than
// maxAttributesPerAnswer), a document type declaration (whose entities could
// expand a short body without end), nesting deeper than maxElementDepth,
// more distinct tag names than maxTagNames.
class XmlTree
{
public:
    struct Element
    {
        qint32 name = -1;
        qint32 firstChild = -1;
        qint32 nextSibling = -1;
        // The element's text with that of everything below it.
        qint32 textBegin = 0;
        qint32 textEnd = 0;
    };

    // Nothing when the body is not well-formed XML or breaks a bound above.
    static std::shared_ptr<const XmlTree> read(const QByteArray &body);
    static std::shared_ptr<const XmlTree> read(const QString &text);

    // The document element is element 0.
    const Element &element(qint32 index) const { return m_elements[size_t(index)]; }
    QString name(qint32 index) const { return m_names.at(element(index).name); }
    // The text of the element and everything below it, at most maxChars.
    QString text(qint32 index, qsizetype maxChars) const;
    // The first child of parent named name (any name when empty), or -1.
    qint32 firstChild(qint32 parent, const QString &name = {}) const;
    // The next sibling of index named name (any name when empty), or -1.
    qint32 nextSibling(qint32 index, const QString &name = {}) const;
    // The element and everything below it as XML text.
    QString toXml(qint32 index) const;

    template<typename Source>
    friend class XmlTreeBuilder;

private:
    // The name's number, -1 when no element has it; -2 for "any".
    qint32 nameIndex(const QString &name) const;
    qint32 following(qint32 index, qint32 name) const;
    void write(qint32 index, QString &out) const;

    std::vector<Element> m_elements;
    QString m_text;
    QStringList m_names;
    QHash<QString, qint32> m_nameIndex;
};
