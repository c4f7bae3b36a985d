#pragma once

#include <QString>
#include <QtGlobal>

// The bounds on everything that comes from outside: answers, pictures and
// the texts and lists read from them. Each lies far above what the service
// really sends, so only a broken or hostile peer ever meets one; meeting one
// never crashes or freezes the app, it fails the request or shortens what is
// shown.
namespace AnswerLimits {

// Bodies: a longer answer or picture is aborted and counts as a connection
// failure.
inline constexpr qint64 maxAnswerBytes = 8 * 1024 * 1024;
inline constexpr qint64 maxPictureBytes = 16 * 1024 * 1024;

// Element nesting of an answer; a deeper document is not parsed at all (real
// answers nest fewer than ten levels).
inline constexpr int maxElementDepth = 256;

// Attributes (the service sends none) and tag names of an answer; past
// either the answer is refused before it is read. An XML reader compares
// each attribute of an element with every other one, so the count on one
// element is what keeps reading linear.
inline constexpr int maxAttributesPerElement = 256;
inline constexpr int maxAttributesPerAnswer = 20000;
inline constexpr qsizetype maxTagNames = 4096;

// Characters of one text read from an answer; longer texts are cut.
inline constexpr qsizetype maxTextChars = 10000;

// Elements of one list read from an answer (tiles of a page, banners,
// purchased movies, ...); the rest are left out.
inline constexpr qsizetype maxListItems = 500;

// The home answer kept for offline starts; a longer one is not kept.
inline constexpr qsizetype maxCachedHomeChars = 2 * 1024 * 1024;

// Rich text in an alert: longer or deeper markup is shown as plain text.
inline constexpr qsizetype maxRichTextChars = 4000;
inline constexpr int maxRichTextDepth = 32;

// A request that receives no byte for stallTimeoutMs has failed; one that has
// not finished after answerDeadlineMs has failed too (a peer that drips).
// Both are process-wide; tests shorten them.
inline constexpr int defaultStallTimeoutMs = 30000;
inline constexpr int defaultAnswerDeadlineMs = 120000;
int stallTimeoutMs();
void setStallTimeoutMs(int ms);
int answerDeadlineMs();
void setAnswerDeadlineMs(int ms);

// An address from an answer that the app may load or open: http or https
// only (never a local file or another scheme).
bool isWebAddress(const QString &address);

// text cut to maxTextChars.
QString boundedText(const QString &text);

// message as an alert or prompt may render it: when it is short and shallow
// markup, its text styles and line breaks (b, strong, i, em, u, br, p, small,
// sub, sup, without attributes) render and every other tag shows as typed, so
// no message loads a picture or carries a link; otherwise its words without
// markup, escaped and cut to length.
QString shownRichText(const QString &message);

}
