/*
 * Runs ServiceClient against servers started by the tests and checks both what it sends and how it
 * sorts what comes back. Much of the work goes through exchange(), which sends one request, runs
 * the event loop until a callback has filled an Outcome, and hands that back to be compared along
 * with the requests the server recorded. Tests that need a chunked body, a closed port or a
 * context that dies early build their own client instead. FormBody, Endpoints and ServiceAnswer
 * are also checked directly, with no network involved. A scripted answer has to be set on the
 * server before the request is sent.
 */
#include "RecordingServer.h"

#include "api/AnswerLimits.h"
#include "api/Endpoints.h"
#include "api/FormBody.h"
#include "api/ServiceClient.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

// What one request ended in.
struct Outcome
{
    // Pending is the starting value and the one the waits poll against, so an Outcome still
    // Pending afterwards means that no callback ran. Malformed is set by the client's hook, not by
    // either of the two handlers.
    enum Kind { Pending, Answer, Failure, Malformed } kind = Pending;
    QString status;
    // The answer handler assigns a braced pair, which puts this back to its default, so the value
    // says nothing unless kind is Failure.
    ServiceClient::Failure cause = ServiceClient::Failure::Connection; // of a Failure
};

// Qt Test runs each private slot as a test. A slot ending in _data supplies rows for the slot it
// is named after, which then runs once per row and fetches the columns by the same names and
// types.
class ServiceRequestsTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the clients of all tests and outlives them, since they are locals of the test
    // functions. Its finished signal also serves as the end mark in
    // noHandlerRunsOnceTheContextIsGone().
    QNetworkAccessManager m_network;

    // Sends one request with a fresh client and blocks until the hook or a handler has run, or 10
    // s have passed. The callbacks write to the local outcome by reference, and the client serves
    // as their context.
    Outcome exchange(RecordingServer &server, Endpoint endpoint, const QStringList &values = {},
                     const FormBody &form = {})
    {
        ServiceClient client(&m_network);
        // The pieces are joined without a separator, so base() has to end in a slash; the recorded
        // path /api/home/index.xml depends on it.
        client.setApiBase(server.base() + QStringLiteral("api/"));
        Outcome outcome;
        // Makes a dropped answer visible. Without the hook, a request whose broken answer reaches
        // neither handler would stay Pending for the full 10 s and look like a server that never
        // replied.
        client.setMalformedAnswerHook([&] { outcome.kind = Outcome::Malformed; });
        client.send(endpoint, values, form, &client,
                    [&](const ServiceAnswer &answer) { outcome = {Outcome::Answer, answer.status()}; },
                    [&] {
                        outcome.kind = Outcome::Failure;
                        outcome.cause = client.failureCause();
                    });
        // The wait keeps processing events, which the reply needs in order to arrive. A timeout
        // only warns: the Outcome goes back as Pending, and it is the caller's comparison that
        // fails.
        if (!QTest::qWaitFor([&] { return outcome.kind != Outcome::Pending; }, 10000))
            qWarning("no reply within 10 s");
        return outcome;
    }

private slots:
    // add() with an empty optional still writes the name and the equals sign, so the body opens
    // with "token=&". The fields must also appear in the order they were added, because the body
    // is compared byte for byte.
    void unsetTokenIsSentWithoutAValue()
    {
        RecordingServer server;
        FormBody form;
        form.add(QStringLiteral("token"), std::optional<QString>());
        form.add(QStringLiteral("version"), "1.1.58");
        form.add(QStringLiteral("platform"), "Android");
        exchange(server, Endpoint::Home, {}, form);

        // Checked before first() is called, as that needs a non-empty list; a failing QCOMPARE
        // leaves the test function at once.
        QCOMPARE(server.requests.size(), 1);
        const auto &request = server.requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.url.path(), QStringLiteral("/api/home/index.xml"));
        QCOMPARE(request.url.query(), QStringLiteral("api=1.1"));
        QCOMPARE(request.body, QByteArray("token=&version=1.1.58&platform=Android"));
    }

    // The counterpart of add() with an empty optional: addIfSet() writes neither the name nor a
    // separator, so the next field starts the body without a leading ampersand.
    void leftOutVariableIsNotSent()
    {
        FormBody form;
        form.addIfSet(QStringLiteral("token"), std::nullopt);
        form.add(QStringLiteral("keyword"), "x");
        QCOMPARE(form.encoded(), QByteArray("keyword=x"));
    }

    // The rows hold characters that mean something in a URL or a form. Sent raw, "tom & jerry =
    // fun" would be split at the ampersand into two fields, and the plus in "a+b" would stand for
    // a space.
    void valuesArriveWhole_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("spaces") << QStringLiteral("the long night");
        QTest::newRow("ampersand and equals") << QStringLiteral("tom & jerry = fun");
        QTest::newRow("plus, hash, percent") << QStringLiteral("a+b #1 100%");
        QTest::newRow("slash and question mark") << QStringLiteral("../x?y");
        QTest::newRow("non-ASCII") << QStringLiteral("café ñ");
    }

    // The value travels twice, in the query of the URL and in the posted form, and both copies
    // must decode to the original. The first endpoint value, "zarnel", becomes the file name in
    // the path.
    void valuesArriveWhole()
    {
        QFETCH(QString, value);
        RecordingServer server;
        FormBody form;
        form.add(QStringLiteral("keyword"), value);
        exchange(server, Endpoint::SectionSearch, {QStringLiteral("zarnel"), value}, form);

        QCOMPARE(server.requests.size(), 1);
        const auto &request = server.requests.first();
        QCOMPARE(request.url.path(), QStringLiteral("/api/zarnel.xml"));
        const QUrlQuery query(request.url);
        // Full decoding is needed for an exact comparison: the default form keeps a percent sign
        // encoded, so "100%" would come back as "100%25".
        QCOMPARE(query.queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded), value);
        QCOMPARE(query.queryItemValue(QStringLiteral("api")), QStringLiteral("1.1"));
        QCOMPARE(request.form().queryItemValue(QStringLiteral("keyword"), QUrl::FullyDecoded), value);
    }

    // Slashes inside an id are encoded, so "../users/1" becomes the single segment
    // "..%2Fusers%2F1" and the path keeps its depth.
    void pathValuesCannotLeaveTheirSegment()
    {
        QCOMPARE(Endpoints::path(Endpoint::ZarnelView, {QStringLiteral("../users/1")}),
                 QStringLiteral("zarnel/view/..%2Fusers%2F1.xml?api=1.1"));
        QCOMPARE(Endpoints::path(Endpoint::ZarnelPurchase, {QStringLiteral("12"), QStringLiteral("7")}),
                 QStringLiteral("zarnel/purchase/12/7.xml?api=1.1"));
        // The first value of a section page is itself a piece of path: its slashes stay as they
        // are and the page number follows directly, giving "kelvat/index/3.xml".
        QCOMPARE(Endpoints::path(Endpoint::SectionPage, {QStringLiteral("kelvat/index/"), QStringLiteral("3")}),
                 QStringLiteral("kelvat/index/3.xml?api=1.1"));
    }

    // The form of a POST travels in its body, so besides the method the test checks that this
    // request arrives with none.
    void preRegistrationIsTheOneGet()
    {
        RecordingServer server;
        exchange(server, Endpoint::PreRegister);
        QCOMPARE(server.requests.first().method, QByteArray("GET"));
        QVERIFY(server.requests.first().body.isEmpty());
    }

    // The rows cross the HTTP status with the body. With 200, XML that parses is an answer even
    // without a status element, and anything else is malformed. With an error code the body counts
    // only if it parses and names a status: the refusal sent with 500 is an answer, while "<r/>"
    // sent with 503 is a failure.
    void replyKinds_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        // The enum is passed as an int, which needs no metatype declaration; the test casts it
        // back for the comparison.
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("status");

        const QByteArray refusal = "<response><status>ERROR</status><caption>No</caption>"
                                   "<statusMessage>Not now</statusMessage></response>";
        QTest::newRow("200 answer") << 200 << QByteArray("<r><status>SUCCESS</status></r>") << int(Outcome::Answer) << "SUCCESS";
        QTest::newRow("200 malformed") << 200 << QByteArray("<r><status>SUCC") << int(Outcome::Malformed) << "";
        QTest::newRow("200 empty") << 200 << QByteArray() << int(Outcome::Malformed) << "";
        QTest::newRow("200 answer without status") << 200 << QByteArray("<r><x/></r>") << int(Outcome::Answer) << "";
        QTest::newRow("500 with a service answer") << 500 << refusal << int(Outcome::Answer) << "ERROR";
        QTest::newRow("500 with a web page") << 500 << QByteArray("<html><body>Oops</body>") << int(Outcome::Failure) << "";
        QTest::newRow("404 empty") << 404 << QByteArray() << int(Outcome::Failure) << "";
        QTest::newRow("503 answer without status") << 503 << QByteArray("<r/>") << int(Outcome::Failure) << "";
        // Beyond the bounds: an answer nested too deep is not one, a body too
        // long is a failure however its status reads (on any endpoint).
        QTest::newRow("200 nested 300 levels") << 200
            << "<r><status>SUCCESS</status>" + QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300) + "</r>"
            << int(Outcome::Malformed) << "";
        // Counting the root, this body is 251 elements deep and the one above 301, so the two rows
        // place the limit between those depths without fixing its exact value.
        QTest::newRow("200 nested 250 levels") << 200
            << "<r><status>SUCCESS</status>" + QByteArray("<a>").repeated(250) + QByteArray("</a>").repeated(250) + "</r>"
            << int(Outcome::Answer) << "SUCCESS";
        // 9 << 20 is 9,437,184 filler bytes, a full megabyte past 8 MB. The XML is well formed and
        // says SUCCESS, so only its length can make it fail.
        QTest::newRow("200 answer over 8 MB") << 200
            << "<r><status>SUCCESS</status><x>" + QByteArray(9 << 20, 'x') + "</x></r>" << int(Outcome::Failure) << "";
        QTest::newRow("500 answer over 8 MB") << 500
            << "<r><status>ERROR</status><x>" + QByteArray(9 << 20, 'x') + "</x></r>" << int(Outcome::Failure) << "";
    }

    // The rule for "/" has to cover paths below it, as the request goes to one under /api/.
    void replyKinds()
    {
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        QFETCH(QString, status);
        RecordingServer server;
        server.answer(QStringLiteral("/"), {httpStatus, body, {}});
        // The country list: a read whose broken answer is dropped.
        const Outcome outcome = exchange(server, Endpoint::Countries);
        QCOMPARE(int(outcome.kind), expected);
        QCOMPARE(outcome.status, status);
    }

    // Why a request failed: a server in trouble is no lost connection, and a
    // broken answer to a read the user browses with, or to the home feed,
    // fails it (elsewhere it is dropped).
    void failuresSayWhy_data()
    {
        QTest::addColumn<int>("endpoint");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("cause");
        using F = ServiceClient::Failure;
        // Cut off inside the status element, so it cannot parse even though the word SUCCESS has
        // begun.
        const QByteArray broken("<r><status>SUCC");
        const QByteArray page("<html><body>Oops</body>");
        QTest::newRow("list, 500 web page") << int(Endpoint::SectionPage) << 500 << page << int(Outcome::Failure)
                                            << int(F::ServerError);
        QTest::newRow("details, 404 empty") << int(Endpoint::ZarnelView) << 404 << QByteArray() << int(Outcome::Failure)
                                            << int(F::ServerError);
        QTest::newRow("purchase, 502 web page") << int(Endpoint::ZarnelPurchase) << 502 << page << int(Outcome::Failure)
                                                << int(F::ServerError);
        QTest::newRow("list, broken answer") << int(Endpoint::SectionPage) << 200 << broken << int(Outcome::Failure)
                                             << int(F::BrokenAnswer);
        QTest::newRow("music search, broken answer") << int(Endpoint::TamvorSearch) << 200 << broken
                                                     << int(Outcome::Failure) << int(F::BrokenAnswer);
        QTest::newRow("home, broken answer") << int(Endpoint::Home) << 200 << broken << int(Outcome::Failure)
                                             << int(F::BrokenAnswer);
        // The 0 is only a filler: failuresSayWhy() compares the cause just for outcomes of kind
        // Failure.
        QTest::newRow("countries, broken answer") << int(Endpoint::Countries) << 200 << broken
                                                  << int(Outcome::Malformed) << 0;
        // A purchase's broken answer leaves its outcome unknown: its flow is told.
        QTest::newRow("purchase, broken answer") << int(Endpoint::ZarnelPurchase) << 200 << broken
                                                 << int(Outcome::Failure) << int(F::BrokenAnswer);
        // A body over the limit is reported as a connection failure, not as a broken answer,
        // although the HTTP status is 200 and the XML is sound.
        QTest::newRow("list, 200 answer over 8 MB")
            << int(Endpoint::SectionPage) << 200 << "<r><status>SUCCESS</status><x>" + QByteArray(9 << 20, 'x') + "</x></r>"
            << int(Outcome::Failure) << int(F::Connection);
    }
    void failuresSayWhy()
    {
        QFETCH(int, endpoint);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        QFETCH(int, cause);
        RecordingServer server;
        server.answer(QStringLiteral("/"), {httpStatus, body, {}});
        // A section page needs a path prefix and a page number. The other endpoints share one pair
        // of ids, of which the purchase uses both.
        const QStringList values = Endpoint(endpoint) == Endpoint::SectionPage
                                       ? QStringList{QStringLiteral("zarnel/index/"), QStringLiteral("1")}
                                       : QStringList{QStringLiteral("1"), QStringLiteral("2")};
        const Outcome outcome = exchange(server, Endpoint(endpoint), values);
        QCOMPARE(int(outcome.kind), expected);
        if (outcome.kind == Outcome::Failure)
            QCOMPARE(int(outcome.cause), cause);
    }

    // An answer without a length (chunked) is cut off once the bytes received
    // pass the cap, and the request fails as one whose connection broke; one
    // just under the cap is an answer.
    void chunkedAnswerIsCutAtTheCap_data()
    {
        QTest::addColumn<qint64>("bodyBytes");
        QTest::addColumn<int>("expected");
        // The margin of 1024 bytes on either side tests the cap closely without depending on how
        // the exact boundary is treated.
        QTest::newRow("just under the cap") << AnswerLimits::maxAnswerBytes - 1024 << int(Outcome::Answer);
        QTest::newRow("just past the cap") << AnswerLimits::maxAnswerBytes + 1024 << int(Outcome::Failure);
        QTest::newRow("three times the cap") << 3 * AnswerLimits::maxAnswerBytes << int(Outcome::Failure);
    }
    // Uses a hand-written server, because the reply must not declare its length: the client then
    // has nothing to refuse up front and must count the bytes as they arrive.
    void chunkedAnswerIsCutAtTheCap()
    {
        QFETCH(qint64, bodyBytes);
        QFETCH(int, expected);
        const QByteArray head = "<r><status>SUCCESS</status><x>";
        const QByteArray tail = "</x></r>";
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            QTcpSocket *socket = server.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket, head, tail, bodyBytes] {
                // The reply starts with the read that holds the blank line ending the request
                // headers. The property stops a later read from starting a second reply on the
                // same socket.
                if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                    return;
                socket->setProperty("answered", true);
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n");
                auto chunk = [socket](const QByteArray &bytes) {
                    // A chunk is its size in hexadecimal, a line break, the bytes and another line
                    // break; a 64 KB filler is announced as "10000".
                    socket->write(QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n");
                };
                chunk(head);
                const QByteArray filler(64 * 1024, 'x');
                // Counting starts with the 38 bytes of head and tail, so the XML comes to exactly
                // bodyBytes. For 100,000, the first filler raises sent to 65,574 and the second is
                // cut to 34,426. No filler is ever empty, which matters because a chunk of size
                // zero ends the body.
                for (qint64 sent = head.size() + tail.size(); sent < bodyBytes; sent += filler.size())
                    chunk(filler.left(qMin<qint64>(filler.size(), bodyBytes - sent)));
                chunk(tail);
                // The zero-sized chunk ends the body; without it the client would go on waiting
                // for more.
                socket->write("0\r\n\r\n");
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        ServiceClient client(&m_network);
        client.setApiBase(QStringLiteral("http://127.0.0.1:%1/api/").arg(server.serverPort()));
        Outcome outcome;
        client.send(Endpoint::Home, {}, {}, &client,
                    [&](const ServiceAnswer &answer) { outcome = {Outcome::Answer, answer.status()}; },
                    [&] {
                        outcome.kind = Outcome::Failure;
                        outcome.cause = client.failureCause();
                    });
        // Allows longer than exchange() does, since megabytes pass through the event loop here.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.kind != Outcome::Pending, 30000);
        QCOMPARE(int(outcome.kind), expected);
        if (expected == Outcome::Answer)
            QCOMPARE(outcome.status, QStringLiteral("SUCCESS"));
        else
            QCOMPARE(outcome.cause, ServiceClient::Failure::Connection);
    }

    // For 301, 302 and 303 a client may or must turn a POST into a GET, which loses the form, so
    // the request is expected to fail there. 307 and 308 require the method and the body to be
    // kept.
    void redirects_data()
    {
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<bool>("followed");
        QTest::newRow("301") << 301 << false;
        QTest::newRow("302") << 302 << false;
        QTest::newRow("303") << 303 << false;
        QTest::newRow("307") << 307 << true;
        QTest::newRow("308") << 308 << true;
    }

    // A POST is followed only where the method and the form survive.
    void redirects()
    {
        QFETCH(int, httpStatus);
        QFETCH(bool, followed);
        RecordingServer server;
        // The target lies outside /api/, so the redirect rule does not match it and the second
        // request gets an ordinary answer instead of another redirect.
        const QByteArray target = server.base().toUtf8() + "moved/home.xml";
        server.answer(QStringLiteral("/api/"), {httpStatus, QByteArray(), {{"Location", target}}});
        FormBody form;
        form.add(QStringLiteral("token"), "t1");
        const Outcome outcome = exchange(server, Endpoint::Home, {}, form);

        QCOMPARE(outcome.kind, followed ? Outcome::Answer : Outcome::Failure);
        // The count shows that a refused redirect never reached its target: one request on record,
        // against two when it is followed.
        QCOMPARE(server.requests.size(), followed ? 2 : 1);
        if (followed) {
            QCOMPARE(server.requests[1].method, QByteArray("POST"));
            QCOMPARE(server.requests[1].url.path(), QStringLiteral("/moved/home.xml"));
            QCOMPARE(server.requests[1].body, QByteArray("token=t1"));
        }
    }

    // Listening on port 0 lets the system choose a free port. The number is read before close(),
    // because a closed server reports 0, and afterwards nothing listens there.
    void connectionRefusedIsAFailure()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();

        ServiceClient client(&m_network);
        client.setApiBase(QStringLiteral("http://127.0.0.1:%1/api/").arg(port));
        bool failed = false;
        bool answered = false;
        // failed turns true only for the cause Connection, so a failure with another cause makes
        // the wait below time out.
        client.send(Endpoint::Home, {}, {}, &client, [&](const ServiceAnswer &) { answered = true; },
                    [&] { failed = client.failureCause() == ServiceClient::Failure::Connection; });
        QTRY_VERIFY_WITH_TIMEOUT(failed, 10000);
        QVERIFY(!answered);
    }

    // The context is destroyed right after send(), before the event loop has run, so neither
    // handler may be called. The flag lives outside that scope, which lets it be checked
    // afterwards.
    void noHandlerRunsOnceTheContextIsGone()
    {
        RecordingServer server;
        ServiceClient client(&m_network);
        client.setApiBase(server.base() + QStringLiteral("api/"));
        bool called = false;
        {
            QObject context;
            client.send(Endpoint::Home, {}, {}, &context, [&](const ServiceAnswer &) { called = true; },
                        [&] { called = true; });
        }
        // The manager reports the reply's end before the client's own
        // handling of it, in the same emission, which is over once the wait
        // returns.
        QSignalSpy ended(&m_network, &QNetworkAccessManager::finished);
        // Waiting for the reply's end proves that the request ran its course, so the silence of
        // the handlers is not just a missing reply. The spy can be created after send() because
        // the reply finishes from the event loop.
        QVERIFY(ended.wait(10000));
        QCOMPARE(server.requests.size(), 1);
        QVERIFY(!called);
    }

    // Paths start below the root, whose own name does not matter. A missing step gives empty text
    // or an empty list, and text that is not XML gives no answer at all.
    void answerPaths()
    {
        const auto answer = ServiceAnswer::parse(
            "<anything><status>SUCCESS</status><caption>Hi</caption><statusMessage>&lt;b&gt;ok&lt;/b&gt;</statusMessage>"
            "<user><User><token>abc</token><user_id>00077</user_id></User><Store><symbol>N</symbol></Store></user>"
            "<movies><Movie><movie_id>1</movie_id></Movie><Movie><movie_id>2</movie_id></Movie><Other/></movies>"
            "</anything>");
        QVERIFY(answer);
        QVERIFY(answer->isSuccess());
        QCOMPARE(answer->caption(), QStringLiteral("Hi"));
        // The escaped markup is decoded into plain text and does not become a child element.
        QCOMPARE(answer->statusMessage(), QStringLiteral("<b>ok</b>"));
        QCOMPARE(answer->text(QStringLiteral("user/User/token")), QStringLiteral("abc"));
        // Ids stay text, so the leading zeros survive.
        QCOMPARE(answer->text(QStringLiteral("user/User/user_id")), QStringLiteral("00077"));
        // children() counts the Other element as well, while childrenNamed() keeps just the two
        // movies, in document order.
        QCOMPARE(answer->children(QStringLiteral("movies")).size(), 3);
        QCOMPARE(answer->childrenNamed(QStringLiteral("movies"), QStringLiteral("Movie")).size(), 2);
        QCOMPARE(answer->childrenNamed(QStringLiteral("movies"), QStringLiteral("Movie"))[1].text(QStringLiteral("movie_id")),
                 QStringLiteral("2"));
        QCOMPARE(answer->text(QStringLiteral("user/Nope/token")), QString());
        QVERIFY(answer->children(QStringLiteral("nothing/here")).isEmpty());
        QVERIFY(!ServiceAnswer::parse("not xml at all"));
    }
};

// Creates an application object without a GUI, which supplies the event loop the network needs on
// machines with no display.
QTEST_GUILESS_MAIN(ServiceRequestsTest)
#include "tst_service.moc"
