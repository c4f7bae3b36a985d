/*
 * Builds a compact element table from an XML body and answers lookups on it by index. A body
 * passes a length check and a markup scan before QXmlStreamReader sees it; XmlTreeBuilder then
 * turns the reader's events into records, linking children and siblings by index and appending
 * text to one shared buffer. Any refusal or XML error discards the whole tree, so callers never
 * get a partial one. The finished tree is handed out as const, and its lookups and its XML writer
 * only follow the stored indexes.
 */
#include "XmlTree.h"

#include "AnswerLimits.h"
#include "core/Logging.h"

#include <QXmlStreamReader>
#include <cstring>
#include <type_traits>

namespace {

// The raw body is looked at before any XML reader sees it. Markup is ASCII,
// and in UTF-8 (what the service sends) no byte of another character looks
// like it, so the bytes need no decoding.
template<typename View>
qsizetype find(View s, const char *needle, qsizetype from)
{
    if constexpr (std::is_same_v<View, QStringView>)
        return s.indexOf(QLatin1StringView(needle), from);
    else
        return s.indexOf(QByteArrayView(needle), from);
}

template<typename View>
char16_t unitAt(View s, qsizetype i)
{
    // The detour through uchar matters where char is signed: byte 0xE9 would otherwise widen to
    // 0xFFE9 instead of 0x00E9.
    if constexpr (std::is_same_v<View, QStringView>)
        return s[i].unicode();
    else
        return char16_t(uchar(s[i]));
}

template<typename View>
bool startsAt(View s, qsizetype i, const char *prefix)
{
    const qsizetype length = qsizetype(std::strlen(prefix));
    // Checked first so that a prefix cut off by the end of the body is a mismatch rather than a
    // read past the end.
    if (i + length > s.size())
        return false;
    for (qsizetype k = 0; k < length; ++k)
        if (unitAt(s, i + k) != char16_t(prefix[k]))
            return false;
    return true;
}

struct Markup
{
    // A refused scan leaves startTags at whatever was counted so far, so the count is of use only
    // when acceptable is true.
    bool acceptable = true;
    qsizetype startTags = 0;
};

// One linear pass: counts the start tags (so the tree is allocated once) and
// the attributes of each, skipping comments, character data, processing
// instructions and quoted values. An XML reader checks every attribute of an
// element against all the others, so a tag with a hundred thousand of them
// would hold the event thread for most of a minute; such a body is refused
// here, before it is read. So is a document type declaration: the service
// never sends one, and its entities could make a short body expand without end.
template<typename View>
Markup scanMarkup(View s)
{
    Markup markup;
    qsizetype attributes = 0;
    const qsizetype n = s.size();
    // Gives the position just after the end mark, or the end of the body when the mark is missing.
    // An unterminated comment thus ends the scan quietly, and the XML reader reports the error
    // later.
    auto past = [&](const char *end, qsizetype from) {
        const qsizetype at = find(s, end, from);
        return at < 0 ? n : at + qsizetype(std::strlen(end));
    };
    auto refuse = [&](const char *why) {
        qCWarning(lcApi) << "answer refused:" << why;
        markup.acceptable = false;
        return markup;
    };
    // The order of the tests matters: comments and character data also begin with the two
    // characters of a declaration, so they have to be recognised before the general case that
    // refuses the body.
    for (qsizetype i = find(s, "<", 0); i >= 0 && i < n; i = find(s, "<", i)) {
        if (startsAt(s, i, "<!--")) {
            // The search starts after the four opening characters, so the dashes that open a
            // comment cannot also serve as those that close it.
            i = past("-->", i + 4);
        } else if (startsAt(s, i, "<![CDATA[")) {
            i = past("]]>", i + 9);
        } else if (startsAt(s, i, "<?")) {
            i = past("?>", i + 2);
        } else if (startsAt(s, i, "<!")) {
            return refuse("a document type declaration");
        } else if (startsAt(s, i, "</")) {
            i = past(">", i + 2);
        } else {
            ++markup.startTags;
            // Attributes are counted by their equals signs outside quotes. A tag with x="1=2" and
            // y='>' counts two: the sign and the bracket inside the values are jumped over, so
            // neither adds to the count nor ends the tag.
            int onElement = 0;
            qsizetype j = i + 1;
            for (; j < n; ++j) {
                const char16_t c = unitAt(s, j);
                if (c == u'>')
                    break;
                if (c == u'"' || c == u'\'') {
                    const qsizetype close = find(s, c == u'"' ? "\"" : "'", j + 1);
                    // A value that is never closed moves the position to the end, which ends both
                    // loops; the reader then rejects the body.
                    j = close < 0 ? n : close;
                } else if (c == u'=') {
                    if (++onElement > AnswerLimits::maxAttributesPerElement)
                        return refuse("too many attributes on one element");
                    if (++attributes > AnswerLimits::maxAttributesPerAnswer)
                        return refuse("too many attributes");
                }
            }
            i = j + 1;
        }
    }
    return markup;
}

}

template<typename Source>
class XmlTreeBuilder
{
public:
    // The cheap checks come first, so a body that is too long is not scanned and one with
    // excessive markup is not parsed. Bytes are decoded by the reader, whereas a QString is
    // already decoded and is scanned as UTF-16 units.
    static std::shared_ptr<const XmlTree> build(const Source &source)
    {
        if (source.size() > AnswerLimits::maxAnswerBytes) {
            qCWarning(lcApi) << "answer of" << source.size() << "too long, refused";
            return nullptr;
        }
        using View = std::conditional_t<std::is_same_v<Source, QString>, QStringView, QByteArrayView>;
        const Markup markup = scanMarkup(View(source));
        // A body without a start tag, such as an empty one or plain text, has no root element and
        // ends here.
        if (!markup.acceptable || markup.startTags == 0)
            return nullptr;
        XmlTreeBuilder builder(markup.startTags);
        QXmlStreamReader reader(source);
        // Without namespace processing a prefix is simply part of the tag name, and a prefix that
        // was never declared is no error.
        reader.setNamespaceProcessing(false);
        if (!builder.readAll(reader))
            return nullptr;
        return std::move(builder.m_tree);
    }

private:
    // An element whose end tag has not been read yet. Remembering its last child lets the next one
    // be linked in a single step; walking the sibling chain each time would make long lists
    // quadratic.
    struct Open
    {
        qint32 index;
        qint32 lastChild;
    };

    explicit XmlTreeBuilder(qsizetype startTags) : m_tree(std::make_shared<XmlTree>())
    {
        m_tree->m_elements.reserve(size_t(startTags));
    }

    bool readAll(QXmlStreamReader &reader)
    {
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                if (!open(reader.qualifiedName()))
                    return false;
                break;
            case QXmlStreamReader::EndElement:
                // Everything below the element has been appended by now, so the buffer's current
                // length is the end of its text. The stack cannot be empty here, because the
                // reader reports an end tag only after its matching start tag.
                m_tree->m_elements[size_t(m_open.back().index)].textEnd = qint32(m_tree->m_text.size());
                m_open.pop_back();
                break;
            case QXmlStreamReader::Characters:
                // Spacing between elements is layout, not text.
                if (!m_open.empty() && (reader.isCDATA() || !reader.isWhitespace()))
                    m_tree->m_text += reader.text();
                break;
            case QXmlStreamReader::DTD:
                // Reached when the byte scan did not recognise the declaration, as in UTF-16,
                // where a zero byte separates its first two characters. Stopping here comes before
                // the content in which its entities could be used.
                return false;
            default: // comments, processing instructions: never read
                break;
            }
        }
        // A body that breaks off or turns malformed also ends the loop, so the error has to be
        // checked afterwards; the elements collected up to then are dropped with the builder.
        return !reader.hasError() && !m_tree->m_elements.empty();
    }

    bool open(QStringView qualifiedName)
    {
        // The stack holds the ancestors of the new element, so with a bound of 3 a fourth level is
        // refused. The same bound limits how deep XmlTree::write recurses.
        if (m_open.size() >= size_t(AnswerLimits::maxElementDepth)) {
            qCWarning(lcApi) << "answer nested deeper than" << AnswerLimits::maxElementDepth << "levels, refused";
            return false;
        }
        const qint32 name = intern(qualifiedName);
        if (name < 0)
            return false;
        std::vector<XmlTree::Element> &elements = m_tree->m_elements;
        const qint32 index = qint32(elements.size());
        const qint32 at = qint32(m_tree->m_text.size());
        // Take element a with text x, a child b with text y, and an empty child c. They get
        // indexes 0, 1 and 2, and the buffer becomes "xy". Element a covers 0 to 2, b covers 1 to
        // 2, and c covers 2 to 2; a's first child is 1 and b's next sibling is 2.
        elements.push_back({name, -1, -1, at, at});
        if (!m_open.empty()) {
            Open &parent = m_open.back();
            if (parent.lastChild < 0)
                elements[size_t(parent.index)].firstChild = index;
            else
                elements[size_t(parent.lastChild)].nextSibling = index;
            parent.lastChild = index;
        }
        // The push may move the stack's storage, so the parent reference above must not be used
        // after it.
        m_open.push_back({index, -1});
        return true;
    }

    // Gives equal names one number, so that lookups compare integers instead of strings. The bound
    // applies only to a new name: a full table still accepts elements whose names it knows.
    qint32 intern(QStringView name)
    {
        const QString key = name.toString();
        const auto found = m_tree->m_nameIndex.constFind(key);
        if (found != m_tree->m_nameIndex.cend())
            return found.value();
        if (m_tree->m_names.size() >= AnswerLimits::maxTagNames) {
            qCWarning(lcApi) << "answer with more than" << AnswerLimits::maxTagNames << "tag names, refused";
            return -1;
        }
        const qint32 index = qint32(m_tree->m_names.size());
        m_tree->m_names.append(key);
        m_tree->m_nameIndex.insert(key, index);
        return index;
    }

    std::shared_ptr<XmlTree> m_tree;
    std::vector<Open> m_open;
};

std::shared_ptr<const XmlTree> XmlTree::read(const QByteArray &body)
{
    return XmlTreeBuilder<QByteArray>::build(body);
}

std::shared_ptr<const XmlTree> XmlTree::read(const QString &text)
{
    return XmlTreeBuilder<QString>::build(text);
}

QString XmlTree::text(qint32 index, qsizetype maxChars) const
{
    const Element &e = element(index);
    // An element's text is one stretch of the buffer, so texts of its descendants are included
    // without visiting them, and only the part within maxChars is copied.
    return m_text.mid(e.textBegin, qMin(qsizetype(e.textEnd - e.textBegin), maxChars));
}

qint32 XmlTree::nameIndex(const QString &name) const
{
    // The two negative values must stay apart: -2 accepts any element, while -1 means that no
    // element in the tree bears the name.
    return name.isEmpty() ? -2 : m_nameIndex.value(name, -1);
}

// The search starts with index itself, so callers pass the first candidate, not the element they
// come from. An unknown name ends it without walking the chain, and an index of -1 comes back as
// -1.
qint32 XmlTree::following(qint32 index, qint32 name) const
{
    if (name == -1)
        return -1;
    while (index >= 0 && name != -2 && element(index).name != name)
        index = element(index).nextSibling;
    return index;
}

qint32 XmlTree::firstChild(qint32 parent, const QString &name) const
{
    return following(element(parent).firstChild, nameIndex(name));
}

qint32 XmlTree::nextSibling(qint32 index, const QString &name) const
{
    return following(element(index).nextSibling, nameIndex(name));
}

namespace {
// Quotes need no escaping because the result is used only between tags; no attributes are written.
void appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&': out += QLatin1StringView("&amp;"); break;
        case u'<': out += QLatin1StringView("&lt;"); break;
        case u'>': out += QLatin1StringView("&gt;"); break;
        default: out += c;
        }
    }
}
}

// Writes the element by recursion, filling the gaps between its children from the shared buffer.
// With text x, a child b covering 1 to 2 and an empty child c at 2, it writes x, then b, then
// nothing, then c, and moves its position from 0 to 2. An element without content still gets both
// tags.
void XmlTree::write(qint32 index, QString &out) const
{
    const Element &e = element(index);
    const QString &tag = m_names.at(e.name);
    out += u'<' + tag + u'>';
    // The element's own texts lie between its children's.
    qint32 at = e.textBegin;
    for (qint32 child = e.firstChild; child >= 0; child = element(child).nextSibling) {
        appendEscaped(out, QStringView(m_text).sliced(at, element(child).textBegin - at));
        write(child, out);
        at = element(child).textEnd;
    }
    appendEscaped(out, QStringView(m_text).sliced(at, e.textEnd - at));
    out += QLatin1StringView("</") + tag + u'>';
}

QString XmlTree::toXml(qint32 index) const
{
    QString out;
    write(index, out);
    return out;
}
