/*
 * Turns path patterns into regular expressions and answers a request with the first route that
 * matches, in the order they were added. That route decides alone: a wrong method or path value is
 * refused there and no later pattern is tried. Version and token checks follow, and then the
 * handler runs. An unknown path gets HTTP 404 and a wrong method 405; other refusals travel with
 * HTTP 200 and are told apart by their status word.
 */
#include "ApiRouter.h"

#include "Answer.h"
#include "ApiCall.h"
#include "IncomingRequest.h"
#include "UserStore.h"

#include <QVersionNumber>

using namespace Qt::Literals::StringLiterals;

void ApiRouter::add(const QString &pattern, int checks, Handler handler)
{
    static const QRegularExpression placeholder(u"\\{(id|page|uid|phone)\\}"_s);
    Route route;
    QString expression = u"^"_s;
    qsizetype done = 0;
    auto match = placeholder.globalMatch(pattern);
    while (match.hasNext()) {
        const auto next = match.next();
        // The fixed text is escaped so that a dot or similar sign matches itself. For "movie/{id}"
        // the result matches "movie/" plus one captured segment, and kinds holds "id" at the same
        // position as the capture.
        expression += QRegularExpression::escape(pattern.mid(done, next.capturedStart() - done));
        // The group takes any text without a slash, even none, so a bad value reaches fits() and
        // gets a message about itself instead of a 404.
        expression += u"([^/]*)"_s;
        route.kinds.append(next.captured(1));
        done = next.capturedEnd();
    }
    expression += QRegularExpression::escape(pattern.mid(done)) + u"$"_s;
    route.expression.setPattern(expression);
    route.checks = checks;
    route.handler = std::move(handler);
    m_routes.append(std::move(route));
}

bool ApiRouter::fits(const QString &kind, const QString &value)
{
    // At most nine digits, so the value fits an int when ApiCall::number() converts it; zero and
    // leading zeros are refused.
    static const QRegularExpression positive(u"^[1-9][0-9]{0,8}$"_s);
    static const QRegularExpression digits(u"^[0-9]{4,15}$"_s);
    // ApiCall::number() gives 0 for this word, so a handler that accepts it has to look at
    // capture().
    if (kind == u"uid"_s && value == u"undefined"_s)
        return true;
    if (kind == u"phone"_s)
        return digits.match(value).hasMatch();
    return positive.match(value).hasMatch();
}

bool ApiRouter::isServed(const QString &version, const QString &minimum)
{
    static const QRegularExpression shape(u"^\\d{1,6}(\\.\\d{1,6}){0,3}$"_s);
    if (!shape.match(version).hasMatch())
        return false;
    // The parts compare as numbers, so 1.1.9 is older than 1.1.58, which a text comparison would
    // reverse.
    return QVersionNumber::fromString(version) >= QVersionNumber::fromString(minimum);
}

HttpAnswer ApiRouter::xml(const XmlElement &document, int status)
{
    return HttpAnswer::bytes(status, "text/xml; charset=utf-8", document.toDocument());
}

std::optional<XmlElement> ApiRouter::refusalBeforeHandler(const Route &route, ApiCall &call) const
{
    // A request that sends no version passes; one that sends an empty version is refused as
    // malformed.
    if ((route.checks & Version) && call.has(u"version"_s)
        && !isServed(call.var(u"version"_s), m_minimumVersion))
        return Answer::upgradeRequired();
    if (route.checks & Token) {
        // A missing or empty token is a visitor and goes on without a user. A token that names
        // nobody is refused instead of being treated as a visitor.
        if (!call.token().isEmpty()) {
            auto user = m_users.byToken(call.token());
            if (!user)
                return Answer::invalidToken();
            call.setUser(std::move(user));
        }
    }
    return std::nullopt;
}

HttpAnswer ApiRouter::answer(const IncomingRequest &request, const QString &apiPath, const QString &base) const
{
    for (const Route &route : m_routes) {
        const auto match = route.expression.match(apiPath);
        if (!match.hasMatch())
            continue;
        const bool allowed = request.method == QHttpServerRequest::Method::Post
                             || ((route.checks & Get) && request.isGetOrHead());
        if (!allowed)
            return xml(Answer::invalid(u"This request must be sent with POST."_s), 405);
        QStringList captures;
        for (int i = 0; i < route.kinds.size(); ++i) {
            const QString value = match.captured(i + 1);
            // The value is cut to 40 characters so that a long address does not swell the message.
            if (!fits(route.kinds[i], value))
                return xml(Answer::invalid(u"The address carries an invalid %1: \"%2\"."_s
                                               .arg(route.kinds[i], value.left(40))));
            captures.append(value);
        }
        ApiCall call(request, captures, base);
        if (auto refusal = refusalBeforeHandler(route, call))
            return xml(*refusal);
        return xml(route.handler(call));
    }
    return xml(Answer::notFound(u"There is no such service request."_s), 404);
}
