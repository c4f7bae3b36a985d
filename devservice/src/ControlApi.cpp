/*
 * Carries out the test commands by changing or reading state that the rest of the service shares
 * through references and pointers. One dispatch function compares the command word and either
 * answers at once or hands over to a helper, which reads its arguments from the request's form.
 * The request logs and the signed-in profile live in the object itself; the logs are filled
 * through the note functions and only read or emptied here. The push channel, the catalogue and
 * the release function are set after construction, and a missing one gives a 404 or a count of 0.
 */
#include "ControlApi.h"

#include "Catalogue.h"
#include "Fault.h"
#include "FaultTable.h"
#include "IncomingRequest.h"
#include "NetworkIdentity.h"
#include "PhoneNumber.h"
#include "PurchaseStore.h"
#include "PushChannel.h"
#include "SmsOutbox.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>

using namespace Qt::Literals::StringLiterals;

namespace {

HttpAnswer ok()
{
    return HttpAnswer::text(200, u"ok"_s);
}

} // namespace

// Matching is exact and case-sensitive, and every branch returns, so a command unlike all of them
// ends in the 404 at the bottom.
HttpAnswer ControlApi::answer(const IncomingRequest &request, const QString &command)
{
    if (command == u"fault"_s) {
        const QString problem = m_faults.addForm(request.form);
        return problem.isEmpty() ? ok() : HttpAnswer::text(400, problem);
    }
    if (command == u"clear"_s) {
        m_faults.clear();
        return ok();
    }
    if (command == u"reset"_s) {
        m_faults.clear();
        m_received.clear();
        m_mediaReceived.clear();
        m_lastVariables.clear();
        // Called without a check, unlike m_release, so the constructor must be given a callable
        // function.
        m_resetState();
        return ok();
    }
    if (command == u"release"_s)
        return HttpAnswer::text(200, QString::number(m_release ? m_release(request.form.text(u"path"_s)) : 0));
    // Joined without a final line break, so an empty log gives an empty body.
    if (command == u"requests"_s)
        return HttpAnswer::text(200, m_received.join(u'\n'));
    if (command == u"media_requests"_s)
        return HttpAnswer::text(200, m_mediaReceived.join(u'\n'));
    if (command == u"faults"_s)
        return listFaults();
    if (command == u"codes"_s)
        return lastCode(request);
    if (command == u"msisdn"_s) {
        m_network.setNumber(PhoneNumber::digitsOnly(request.form.text(u"number"_s)));
        return ok();
    }
    if (command == u"expire"_s)
        return expire(request);
    if (command == u"push"_s)
        return push(request);
    if (command == u"retitle"_s)
        return retitle(request);
    if (command == u"variables"_s)
        return lastVariables(request);
    if (command == u"facebook_me"_s)
        return facebookMe();
    if (command == u"facebook_profile"_s) {
        // All four fields are overwritten: one left out of the request becomes empty text and does
        // not keep its former value.
        for (const QString &field : {u"email"_s, u"first_name"_s, u"last_name"_s, u"gender"_s})
            m_facebookProfile[field] = request.form.text(field);
        return ok();
    }
    return HttpAnswer::text(404, u"unknown control command"_s);
}

HttpAnswer ControlApi::listFaults() const
{
    QString text;
    for (const Fault &fault : m_faults.all())
        text += u"path=%1,kind=%2,value=%3,times=%4\n"_s.arg(fault.pathPrefix, Fault::nameOf(fault.kind), fault.value)
                    .arg(fault.remaining);
    return HttpAnswer::bytes(200, "text/plain; charset=utf-8", text.toUtf8());
}

// Names only: the values may be passwords, and a test reads those from the
// state they change.
HttpAnswer ControlApi::lastVariables(const IncomingRequest &request) const
{
    // The path must equal a noted one in full, with no prefix matching. A reset empties the map,
    // so earlier paths then give the 404 too.
    const auto found = m_lastVariables.find(request.form.text(u"path"_s));
    if (found == m_lastVariables.end())
        return HttpAnswer::text(404, u"no request to that path yet"_s);
    return HttpAnswer::bytes(200, "text/plain; charset=utf-8", found->join(u'\n').toUtf8());
}

HttpAnswer ControlApi::lastCode(const IncomingRequest &request) const
{
    const QString typed = request.form.text(u"phone"_s);
    // The international form is tried first, then the bare digits as typed, so a code filed under
    // either form is found.
    QString code = m_sms.lastCode(PhoneNumber::international(typed, PhoneNumber::homeCallingCode()));
    if (code.isEmpty())
        code = m_sms.lastCode(PhoneNumber::digitsOnly(typed));
    if (code.isEmpty())
        return HttpAnswer::text(404, u"no code was sent to that number"_s);
    return HttpAnswer::bytes(200, "text/plain; charset=utf-8", code.toUtf8());
}

HttpAnswer ControlApi::expire(const IncomingRequest &request)
{
    auto purchase = m_purchases.byId(request.form.text(u"purchase_id"_s).toInt());
    if (!purchase)
        return HttpAnswer::text(404, u"no such purchase"_s);
    // The stored text has whole seconds and no time zone. A minute back puts it clearly before the
    // local time, where the present second could still compare as equal.
    purchase->expires = QDateTime::currentDateTime().addSecs(-60).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    m_purchases.update(*purchase);
    return ok();
}

// Only the known fields are sent, and only those given: a test leaves a field
// out to send a notification without it.
HttpAnswer ControlApi::push(const IncomingRequest &request)
{
    if (!m_push)
        return HttpAnswer::text(404, u"no push channel"_s);
    QJsonObject payload;
    for (const QString &field : {u"id"_s, u"movie_type"_s, u"title"_s, u"artwork"_s, u"alert"_s, u"filename"_s,
                                 u"resized_file_url"_s, u"resolution"_s, u"click_url"_s}) {
        // A field given but empty is still sent, as an empty string. Values go out as JSON
        // strings, the id included.
        if (request.form.has(field))
            payload.insert(field, request.form.text(field));
    }
    const int sent = m_push->send(payload);
    if (sent == 0)
        return HttpAnswer::text(409, u"no app is listening on the push channel"_s);
    return ok();
}

// For tests of what the app shows of a title: any text, markup included.
HttpAnswer ControlApi::retitle(const IncomingRequest &request)
{
    if (!m_catalogue)
        return HttpAnswer::text(404, u"no catalogue"_s);
    // An absent synopsis is passed as a null string, by which the catalogue knows that none was
    // given.
    const QString synopsis = request.form.has(u"synopsis"_s) ? request.form.text(u"synopsis"_s) : QString();
    if (!m_catalogue->retitle(request.form.text(u"id"_s).toInt(), request.form.text(u"title"_s), synopsis))
        return HttpAnswer::text(404, u"no such movie"_s);
    return ok();
}

HttpAnswer ControlApi::facebookMe() const
{
    QJsonObject profile;
    for (auto it = m_facebookProfile.cbegin(); it != m_facebookProfile.cend(); ++it)
        profile.insert(it.key(), it.value());
    profile.insert(u"location"_s, QJsonObject{{u"name"_s, u"Lagos, Nigeria"_s}});
    return HttpAnswer::bytes(200, "application/json", QJsonDocument(profile).toJson(QJsonDocument::Compact));
}
