/*
 * Checks the requests the app makes at two levels. The first test compares the path built for an
 * endpoint and its values with a literal, then sends that path to the development service to see
 * that it is routed. The second starts the whole app against a RecordingServer, reports a finished
 * download and compares the method, path and body that arrive. The literals are written out by
 * hand on purpose: deriving them from Endpoints would make the comparison prove nothing.
 */
#include "AppHarness.h"
#include "DevService.h"
#include "RecordingServer.h"

#include "api/Endpoints.h"
#include "core/LocalStore.h"
#include "core/StoreKeys.h"
#include "downloads/Downloads.h"

#include <QtTest>

// Lets an Endpoint be stored in a test data column and fetched back with QFETCH.
Q_DECLARE_METATYPE(Endpoint)

// Every endpoint's path, written out as the service's own table has it, beside
// what the app builds; and each of them answered by the development service's
// routes, so that a misspelt path, a swapped value or a lost query fails here.
class EndpointsTest : public QObject
{
    Q_OBJECT

    DevService m_service;

private slots:
    // A failure here makes Qt Test skip the remaining tests, so a service that did not start shows
    // up once and not as a failure in every row.
    void initTestCase() { QVERIFY(m_service.isRunning()); }

    void everyPath_data()
    {
        QTest::addColumn<Endpoint>("endpoint");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("get");
        // Rows are POST requests unless the last argument says otherwise; only pre-registration
        // passes true.
        const auto row = [](const char *name, Endpoint endpoint, const QStringList &values, const char *expected,
                            bool get = false) {
            QTest::newRow(name) << endpoint << values << QString::fromLatin1(expected) << get;
        };
        row("home", Endpoint::Home, {}, "home/index.xml?api=1.1");
        // The first value carries the section, "index/" and its trailing slash, and the page
        // number follows it directly: "home/index/" and "2" give home/index/2.xml.
        row("home page", Endpoint::SectionPage, {"home/index/", "2"}, "home/index/2.xml?api=1.1");
        row("movie page", Endpoint::SectionPage, {"zarnel/index/", "3"}, "zarnel/index/3.xml?api=1.1");
        row("trailer page", Endpoint::SectionPage, {"kelvat/index/", "1"}, "kelvat/index/1.xml?api=1.1");
        row("clip page", Endpoint::SectionPage, {"ombrel/index/", "1"}, "ombrel/index/1.xml?api=1.1");
        row("date and time page", Endpoint::SectionPage, {"datetime/index/", "1"}, "datetime/index/1.xml?api=1.1");
        // The search word comes before the api variable in the query, and the comparison is on the
        // whole string, so a change of order fails.
        row("movie search", Endpoint::SectionSearch, {"zarnel", "harbour"}, "zarnel.xml?keyword=harbour&api=1.1");
        row("trailer search", Endpoint::SectionSearch, {"kelvat", "drama"}, "kelvat.xml?keyword=drama&api=1.1");
        row("music catalogue", Endpoint::TamvorIndex, {}, "tamvor/index.xml?api=1.1");
        row("music search", Endpoint::TamvorSearch, {}, "tamvor/tamvor_search.xml?api=1.1");
        row("product", Endpoint::ZarnelView, {"5"}, "zarnel/view/5.xml?api=1.1");
        row("trailer watch", Endpoint::KelvatWatch, {"5"}, "kelvat/watch/5.xml?api=1.1");
        row("viewed", Endpoint::MovieViewed, {"5"}, "movies/viewed/5.xml?api=1.1");
        // Same path as the row above but without the api variable; the two endpoints must stay
        // distinct.
        row("viewed, plain", Endpoint::MovieViewedPlain, {"5"}, "movies/viewed/5.xml");
        row("music view count", Endpoint::TamvorUpdateCount, {"7"}, "tamvor/update_tamvor_count/7.xml");
        row("music details", Endpoint::TamvorDetails, {"7"}, "tamvor/tamvor_details/7.xml?api=1.1");
        row("clip details", Endpoint::OmbrelDetails, {"3"}, "ombrel/ombrel_details/3.xml?api=1.1");
        row("countries", Endpoint::Countries, {}, "countries.xml?api=1.1");
        row("confirm purchase", Endpoint::ZarnelConfirmPurchase, {"11"}, "zarnel/confirm_purchase/11.xml?api=1.1");
        // Takes one value like the plain confirmation; the closing /1 belongs to the endpoint's
        // own path and is not passed in.
        row("confirm renewal", Endpoint::ZarnelConfirmRenewal, {"11"}, "zarnel/confirm_purchase/11/1.xml?api=1.1");
        row("purchase", Endpoint::ZarnelPurchase, {"11", "1"}, "zarnel/purchase/11/1.xml?api=1.1");
        row("free download", Endpoint::ZarnelDownload, {"74", "1"}, "zarnel/download/74/1.xml?api=1.1");
        row("renew", Endpoint::ZarnelRenewPurchase, {"9", "1"}, "zarnel/renew_purchase/9/1.xml?api=1.1");
        // Goes without the api variable, unlike the trailer and music reports below.
        row("movie completed", Endpoint::ZarnelDownloadCompleted, {"11", "1"}, "zarnel/download_completed/11/1.xml");
        row("confirm trailer", Endpoint::KelvatConfirmDownload, {"5"}, "kelvat/confirm_download/5.xml?api=1.1");
        row("trailer download", Endpoint::KelvatDownload, {"5"}, "kelvat/download/5.xml?api=1.1");
        row("trailer completed", Endpoint::KelvatDownloadCompleted, {"5", "1"},
            "kelvat/download_completed/5/1.xml?api=1.1");
        row("confirm music", Endpoint::TamvorConfirmDownload, {"7"}, "tamvor/confirm_download/7.xml?api=1.1");
        row("music download", Endpoint::TamvorDownload, {"7"}, "tamvor/download/7.xml?api=1.1");
        row("music completed", Endpoint::TamvorDownloadCompleted, {"7", "1"},
            "tamvor/download_completed/7/1.xml?api=1.1");
        row("login", Endpoint::Login, {}, "users/login.xml?api=1.1");
        row("facebook login", Endpoint::FacebookLogin, {}, "users/facebook_login.xml");
        row("pre-registration", Endpoint::PreRegister, {}, "users/pre_register.xml?api=1.1", true);
        row("submit mobile", Endpoint::SubmitMobile, {}, "users/submit_mobile_no_new.xml");
        row("verify mobile", Endpoint::VerifyMobile, {}, "users/verify_mobile_no.xml?api=1.1");
        row("change mobile", Endpoint::ChangeMobile, {}, "users/change_mobile_no_new.xml?api=1.1");
        row("resend code", Endpoint::ResendCode, {"2348000000001"}, "users/resend_code_new/2348000000001.xml?api=1.1");
        row("join", Endpoint::Join, {}, "users/join_new.xml?api=1.1");
        row("recover password", Endpoint::RecoverPassword, {}, "users/recover_password.xml?api=1.1");
        row("activate password", Endpoint::ActivateNewPassword, {}, "users/activate_new_password.xml?api=1.1");
        // The five values fill the query by position: old password, new password, user id,
        // platform, version. Swapping two of them still builds a valid path, and only this literal
        // would show it.
        row("change password", Endpoint::ChangePassword, {"old1", "new2", "1", "Android", "1.1.58"},
            "users/change_password.xml?api=1.1&password=old1&new_password=new2&user_id=1&platform=Android&version=1.1.58");
        row("update profile", Endpoint::UpdateProfile, {}, "users/update_profile.xml?api=1.1");
    }
    // Runs three checks on each row: the built path and method, the form used for the log, and a
    // real request to the development service.
    void everyPath()
    {
        QFETCH(Endpoint, endpoint);
        QFETCH(QStringList, values);
        QFETCH(QString, expected);
        QFETCH(bool, get);
        QCOMPARE(Endpoints::path(endpoint, values), expected);
        QCOMPARE(Endpoints::isGet(endpoint), get);
        // The log's form names every value and holds no template mark.
        const QString described = Endpoints::described(endpoint);
        QVERIFY2(!described.contains(QLatin1Char('{')), qPrintable(described));
        // Each value appears in the described form behind one '<', so the count of that sign must
        // equal the number of values the row passes.
        QCOMPARE(described.count(QLatin1Char('<')), values.size());
        // The service knows the path: whatever it answers, it is not "no such request".
        const DevService::Reply reply = get ? m_service.get(QStringLiteral("api/") + expected)
                                            : m_service.post(QStringLiteral("api/") + expected);
        QVERIFY(!reply.failed);
        // Requests go out without the form variables or login that some endpoints would want, so
        // other error statuses are accepted. Only 404 (unknown path) and 405 (wrong method) mean
        // that the route does not match.
        QVERIFY2(reply.httpStatus != 404 && reply.httpStatus != 405, reply.body.constData());
    }

    // The completion reports send the common variables, in their order, to
    // the report's path with the logged-in user's id.
    void completionReportsSendTheCommonVariables_data()
    {
        // The list column selects the kind of download: 0 movie, 1 trailer, 2 music video. The
        // expected paths carry no query because they are compared with QUrl::path(), which leaves
        // it out.
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("path");
        QTest::newRow("movie") << 0 << "/api/zarnel/download_completed/11/42.xml";
        QTest::newRow("trailer") << 1 << "/api/kelvat/download_completed/11/42.xml";
        QTest::newRow("music video") << 2 << "/api/tamvor/download_completed/11/42.xml";
    }
    void completionReportsSendTheCommonVariables()
    {
        QFETCH(int, list);
        QFETCH(QString, path);
        // Its default reply is a bare SUCCESS, enough for the start to finish, and it keeps each
        // request's body for the exact comparison below.
        RecordingServer server;
        AppHarness app(server.base());
        {
            // The login is written into the app's data directory before the app starts, so that
            // the start finds it. The block ends this store object's life before the app opens its
            // own.
            LocalStore store(app.dataDir() + QStringLiteral("/norvi.store"));
            store.setText(StoreKey::token, QStringLiteral("tok"));
            store.setText(StoreKey::uid, QStringLiteral("42"));
            store.flush();
        }
        AppRoot &root = app.start();
        QVERIFY(app.waitForHome());
        Database &db = root.downloads().database();
        // Taken once the home has been handled, so that start requests fall before this index and
        // the report is the first one after it. The country list request is not recorded, so it
        // cannot land there.
        const qsizetype before = server.requests.size();
        // Each branch first inserts a row with id 11 and then reports that same id as downloaded.
        // The ids must agree, since 11 is also the product number expected in the path.
        if (list == 0) {
            QVERIFY(db.insertMovie({{"movie_product_id", "11"}, {"fileName", "m.mp4"}}));
            root.downloads().MovieDownloaded(QStringLiteral("11"), 900);
        } else if (list == 1) {
            QVERIFY(db.insertTrailer({{"movie_product_id", "11"}, {"fileName", "t.mp4"}}));
            root.downloads().TrailerDownloaded(QStringLiteral("11"), 900);
        } else {
            QVERIFY(db.insertMusicVideo({{"music_id", "11"}, {"fileName", "v.mp4"}}));
            root.downloads().MusicVideoDownloaded(QStringLiteral("11"), 900);
        }
        QVERIFY(QTest::qWaitFor([&] { return server.requests.size() > before; }, 10000));
        // The reference points into the server's list, which grows when a request is handled. It
        // stays valid because nothing below runs the event loop.
        const RecordingServer::Request &report = server.requests.at(before);
        QCOMPARE(report.method, QByteArray("POST"));
        QCOMPARE(report.url.path(), path);
        // Compared byte for byte, so the order of the variables counts too. The token is the one
        // stored above, while the stored user id 42 is the last part of the path.
        QCOMPARE(report.body, QByteArray("token=tok&version=1.1.58&platform=Android"));
    }
};

QTEST_MAIN(EndpointsTest)
#include "tst_endpoints.moc"
