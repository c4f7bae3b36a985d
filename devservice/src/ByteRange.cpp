/*
 * Reads a Range header strictly and turns it into inclusive positions within a body of the given
 * size. Whatever it cannot read falls back to the default, the whole body.
 */
#include "ByteRange.h"

namespace {

bool toCount(const QByteArray &text, qint64 *number)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        // Signs and inner spaces, some of which toLongLong() would accept, are refused here; a
        // number too large fails the conversion below.
        if (c < '0' || c > '9')
            return false;
    }
    bool ok = false;
    *number = text.toLongLong(&ok);
    return ok;
}

ByteRange partial(qint64 first, qint64 last)
{
    return {ByteRange::Outcome::Partial, first, last};
}

} // namespace

ByteRange ByteRange::parse(const QByteArray &header, qint64 size)
{
    const QByteArray spec = header.trimmed();
    if (!spec.toLower().startsWith("bytes=") || spec.contains(','))
        return {};
    const QByteArray set = spec.mid(6).trimmed();
    const qsizetype dash = set.indexOf('-');
    if (dash < 0)
        return {};
    const QByteArray firstText = set.left(dash).trimmed();
    const QByteArray lastText = set.mid(dash + 1).trimmed();
    qint64 first = 0;
    qint64 last = 0;
    if (firstText.isEmpty()) { // suffix form: the final N bytes
        if (!toCount(lastText, &last) || last == 0)
            return size == 0 ? ByteRange{Outcome::Unsatisfiable} : ByteRange{};
        // For a size of 1000, "-300" gives 700 to 999, and "-5000" is held at 0 to 999.
        return partial(qMax<qint64>(0, size - last), size - 1);
    }
    if (!toCount(firstText, &first))
        return {};
    if (lastText.isEmpty())
        last = size - 1;
    else if (!toCount(lastText, &last) || last < first)
        return {};
    // This comes after the syntax checks, so a malformed range is ignored rather than
    // unsatisfiable. With size 1000, "1000-" cannot be served, while "900-5000" becomes 900 to
    // 999.
    if (first >= size)
        return {Outcome::Unsatisfiable};
    return partial(first, qMin(last, size - 1));
}
