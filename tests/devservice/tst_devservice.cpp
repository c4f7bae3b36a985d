/*
 * Drives one running development service over loopback HTTP and compares its XML answers,
 * pictures, media bytes and side effects with fixed sample data. Table-driven cases pair a _data
 * method, which fills rows, with the method of the same name, which runs once per row. API
 * requests go through api(), which posts a form and parses the reply; pictures and media go
 * straight to the probe, so that headers and raw bytes can be examined. The cases share that
 * service and its stored accounts, so one that spends money or edits an account resets the state
 * first and logs in after, because a reset also ends sessions.
 */
#include "DevService.h"
#include "ServiceProbe.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QImage>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

using Form = QList<QPair<QString, QString>>;
// Rows store their values by meta type, so this lets a whole form be a test column for addColumn
// and QFETCH. The macro specialises a Qt template and therefore stands outside the anonymous
// namespace below.
Q_DECLARE_METATYPE(Form)

namespace {

// The app version sent with nearly all requests. The service refuses 1.1.57, so lowering this
// would turn the answers into UPGRADE REQUIRED. changePassword() repeats the number literally in
// its address, so both have to change together.
const QString version = u"1.1.58"_s;

// The fields an ordinary app request carries. Without an argument the token is sent empty, which
// the service takes as a visitor, not as a bad session. Callers append endpoint fields with +,
// which keeps duplicates: a field named twice is sent twice.
Form common(const QString &token = {})
{
    // The fields keep this order in the list.
    return {{u"token"_s, token}, {u"version"_s, version}, {u"platform"_s, u"Android"_s}};
}

// Checks bytes of a generated media file against the formula for their place in the file. The
// offset is the file position of the first byte, so a partial answer is judged by where it claims
// to start. At position 100 the value is 13100 % 251 = 48, or 51 for content version 3. An empty
// array gives true, so this says nothing about length.
bool matchesPattern(const QByteArray &bytes, qint64 offset, int version = 0)
{
    // The counter and index are 64-bit because tested positions reach 3999990000, and that times
    // 131 is about 524 thousand million, far past 32 bits.
    for (qint64 i = 0; i < bytes.size(); ++i) {
        const qint64 index = offset + i;
        // The cast matters because char may be signed, and values from 128 to 250 would then
        // compare as negative. The shifted term adds one more every 4096 bytes: position 4096
        // gives (536576 + 1) % 251 = 190, where 189 would follow without it. A block served in the
        // wrong place therefore shows up.
        if (static_cast<unsigned char>(bytes[i]) != (index * 131 + (index >> 12) + version) % 251)
            return false;
    }
    // Reached only when no byte differed, which includes the case of no bytes.
    return true;
}

} // namespace

// The development service over real loopback HTTP: its answers, pictures,
// media ranges, faults, account and purchase flows, and its refusals.
class DevServiceTest : public QObject
{
    Q_OBJECT

private:
    // Shared by the cases of this class and already started when initTestCase() looks at it. It is
    // declared before the probe, so it is destroyed after it.
    DevService m_service;
    // Held by pointer because the base address is known only once the service runs. A probe keeps
    // the base it was built with, so a restart of the service calls for a new probe.
    std::unique_ptr<ServiceProbe> m_probe;

    // Posts a form to a path below api/ and returns the parsed answer. The path carries its own
    // query string. The HTTP status is not looked at here, so cases that care about it use the
    // probe directly.
    QDomDocument api(const QString &path, const Form &form, ServiceProbe::Result *raw = nullptr)
    {
        const ServiceProbe::Result result = m_probe->post(u"api/"_s + path, form);
        if (raw)
            *raw = result;
        bool ok = false;
        // A reply that is not XML only leaves a warning, and the case goes on to its own
        // comparisons. The log then shows what came in place of a document.
        QDomDocument document = ServiceProbe::parse(result.body, &ok);
        // Cut to 200 bytes, so that a long page does not flood the log.
        if (!ok)
            qWarning("not XML: %s", result.body.left(200).constData());
        return document;
    }

    // Logs in and returns the session token, or an empty string when the service refuses, as
    // loginOutcomes() verifies. Several cases use that emptiness to find out which password an
    // account currently has. A phone number works in place of the e-mail.
    QString login(const QString &email, const QString &password)
    {
        // The answer is not checked here; a refused login shows up in the caller, either as an
        // empty token or as a failed request made with it.
        const QDomDocument answer = api(u"users/login.xml?api=1.1"_s,
                                        {{u"email"_s, email}, {u"password"_s, password}, {u"version"_s, version},
                                         {u"platform"_s, u"Android"_s}, {u"imei"_s, u"000000000000000"_s}});
        return ServiceProbe::textAt(answer, u"user/User/token"_s);
    }

private slots:
    // Qt Test runs this once before the other cases and skips them all when it fails, so a service
    // that did not start is reported once and not by each case.
    void initTestCase()
    {
        QVERIFY2(m_service.isRunning(), "norvi-devservice did not start");
        // Built only now, since the address belongs to the running service.
        m_probe = std::make_unique<ServiceProbe>(m_service.base());
    }

    // Faults are cheap to clear before every case; the state is reset only by
    // the cases that change it, since reseeding hashes the sample passwords.
    void init()
    {
        // Qt Test calls init() before each data row as well, so a case may end, or fail half-way,
        // with its fault still set.
        m_service.clearFaults();
    }

    // Each row posts one form to one path and names the expected status word plus one element
    // whose text proves that the right answer came back. Refusals are recognised by their caption
    // in the same way. Numbers in view paths are movie ids, not the offer ids used for purchases.
    void catalogueAnswers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");

        // List requests add a section to the common fields; the first home rows show that the feed
        // also answers without one.
        const Form listForm = common() + Form{{u"section"_s, u"movies"_s}};
        QTest::newRow("home feed") << u"home/index.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                   << u"moviesPaging/total_pages"_s << u"3"_s;
        QTest::newRow("home banner") << u"home/index.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                     << u"banners/Movie/movie_banner"_s << u"banner-1.jpg"_s;
        QTest::newRow("home page 2") << u"home/index/2.xml?api=1.1"_s << listForm << u"SUCCESS"_s
                                     << u"moviesPaging/paging"_s << u"Page 2 of 3"_s;
        QTest::newRow("zarnel page 1") << u"zarnel/index/1.xml?api=1.1"_s << listForm << u"SUCCESS"_s
                                       << u"movies/Movie/movie_artwork"_s << u"zarnel-1.jpg"_s;
        QTest::newRow("zarnel last page") << u"zarnel/index/5.xml?api=1.1"_s << listForm << u"SUCCESS"_s
                                          << u"moviesPaging/paging"_s << u"Page 5 of 5"_s;
        // Page 5 is the last, and page 6 is an error answer instead of an empty list, so a client
        // that pages too far gets a status it can tell apart.
        QTest::newRow("zarnel past the end") << u"zarnel/index/6.xml?api=1.1"_s << listForm
                                             << u"NOT_FOUND"_s << u"caption"_s << u"Not Found"_s;
        QTest::newRow("kelvat page") << u"kelvat/index/1.xml?api=1.1"_s << listForm << u"SUCCESS"_s
                                     << u"caption"_s << u"Kelvat"_s;
        QTest::newRow("ombrel is captioned Ombrel") << u"ombrel/index/1.xml?api=1.1"_s << listForm
                                                    << u"SUCCESS"_s << u"caption"_s << u"Ombrel"_s;
        QTest::newRow("ombrel clip") << u"ombrel/index/1.xml?api=1.1"_s << listForm << u"SUCCESS"_s
                                     << u"movies/Ombrel/ombrel_filename"_s << u"ombrel-1.jpg"_s;
        QTest::newRow("date and time") << u"datetime/index/1.xml?api=1.1"_s << listForm << u"SUCCESS"_s
                                       << u"caption"_s << u"Date & Time"_s;
        // A search hides the paging control, where a plain list reports "Page n of m".
        QTest::newRow("zarnel search") << u"zarnel.xml?keyword=harbour&api=1.1"_s << listForm
                                       << u"SUCCESS"_s << u"moviesPaging/display"_s << u"hidden"_s;
        // The keyword decodes to "a & b", and the ampersand has to survive both the address and
        // the XML escaping of the answer. Finding nothing is still SUCCESS, with a count of 0 in
        // the text.
        QTest::newRow("search keyword with & and spaces") << u"zarnel.xml?keyword=a%20%26%20b&api=1.1"_s
                                                          << listForm << u"SUCCESS"_s << u"total"_s
                                                          << u"0 result(s) found for \"a & b\""_s;
        // Leaving out the keyword is a malformed request, unlike a keyword without matches in the
        // row above.
        QTest::newRow("search without keyword") << u"kelvat.xml?api=1.1"_s << listForm
                                                << u"INVALID_REQUEST"_s << u"caption"_s << u"Request Error"_s;
        // The store field is present but empty, and the request is accepted all the same.
        QTest::newRow("product") << u"zarnel/view/1.xml?api=1.1"_s << common() + Form{{u"store"_s, {}}}
                                 << u"SUCCESS"_s << u"movie/Movie/movie_title"_s << u"The Silent Harbour"_s;
        QTest::newRow("product rent price") << u"zarnel/view/1.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                            << u"movie/RentProduct/MovieProduct/price"_s << u"N300.00"_s;
        // Movie 7 has a free offer whose own id is 74. That id, not the 7, is what the free
        // download path takes in purchaseRefusals_data().
        QTest::newRow("product free offer id") << u"zarnel/view/7.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                               << u"movie/RentProduct/id"_s << u"74"_s;
        // A missing offer is reported as an element with the text "0", not by leaving the element
        // out, so a reader has to compare the text.
        QTest::newRow("product without buy offer") << u"zarnel/view/5.xml?api=1.1"_s << common()
                                                   << u"SUCCESS"_s << u"movie/BuyProduct"_s << u"0"_s;
        // Item 101 is a trailer, yet the ordinary view path serves it; the type name in the answer
        // tells the two apart.
        QTest::newRow("trailer product type") << u"zarnel/view/101.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                              << u"movie/MovieType/type_name"_s << u"Kelvat"_s;
        QTest::newRow("unknown product") << u"zarnel/view/999.xml?api=1.1"_s << common() << u"NOT_FOUND"_s
                                         << u"caption"_s << u"Not Found"_s;
        // An id that is not a plain number is INVALID_REQUEST, while a well-formed id without a
        // product, such as 999 above, is NOT_FOUND.
        QTest::newRow("malformed product id") << u"zarnel/view/abc.xml?api=1.1"_s << common()
                                              << u"INVALID_REQUEST"_s << u"caption"_s << u"Request Error"_s;
        QTest::newRow("negative product id") << u"zarnel/view/-3.xml?api=1.1"_s << common()
                                             << u"INVALID_REQUEST"_s << u"caption"_s << u"Request Error"_s;
        // Links in answers are absolute and start with the address of the running service. The row
        // can use it because data methods run after initTestCase().
        QTest::newRow("trailer watch") << u"kelvat/watch/101.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                       << u"movie/Movie/trailer_url"_s << m_service.base() + u"media/sample.mp4"_s;
        QTest::newRow("viewed") << u"movies/viewed/3.xml"_s << common() << u"SUCCESS"_s << u"caption"_s
                                << u"Viewed"_s;
        QTest::newRow("music details") << u"tamvor/tamvor_details/5.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                       << u"tamvor/Tamvor/music_id"_s << u"5"_s;
        QTest::newRow("unknown music") << u"tamvor/tamvor_details/5000.xml?api=1.1"_s << common()
                                       << u"NOT_FOUND"_s << u"caption"_s << u"Not Found"_s;
        QTest::newRow("clip details") << u"ombrel/ombrel_details/2.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                      << u"ombrel/Ombrel/ombrel_filename"_s << u"ombrel-2.jpg"_s;
        QTest::newRow("music count") << u"tamvor/update_tamvor_count/2.xml"_s << common() << u"SUCCESS"_s
                                     << u"caption"_s << u"Tamvor"_s;
        QTest::newRow("countries") << u"countries.xml?api=1.1"_s << Form() << u"SUCCESS"_s
                                   << u"countries/Country/calling_code"_s << u"234"_s;
        // One step below the accepted version. The service still answers with a document, whose
        // status tells the app to upgrade.
        QTest::newRow("old version") << u"home/index.xml?api=1.1"_s
                                     << Form{{u"token"_s, {}}, {u"version"_s, u"1.1.57"_s}, {u"platform"_s, u"Android"_s}}
                                     << u"UPGRADE REQUIRED"_s << u"caption"_s << u"Upgrade Required"_s;
        // The last part, 0, is smaller than 58, yet 1.2.0 counts as newer: the parts are compared
        // from the left and the second one decides.
        QTest::newRow("newer version") << u"home/index.xml?api=1.1"_s
                                       << Form{{u"token"_s, {}}, {u"version"_s, u"1.2.0"_s}, {u"platform"_s, u"Android"_s}}
                                       << u"SUCCESS"_s << u"caption"_s << u"Home"_s;
        // A version that cannot be read is treated as too old, not as a malformed request.
        QTest::newRow("garbled version") << u"home/index.xml?api=1.1"_s
                                         << Form{{u"version"_s, u"x.y"_s}} << u"UPGRADE REQUIRED"_s
                                         << u"caption"_s << u"Upgrade Required"_s;
        // A token that is present but unknown is an expired session. Only an empty token makes a
        // visitor.
        QTest::newRow("unknown token") << u"home/index.xml?api=1.1"_s << common(u"not-a-token"_s)
                                       << u"INVALID_TOKEN"_s << u"caption"_s << u"Session Expired"_s;
        // The same token check holds for the music endpoints, which are reached by another path.
        QTest::newRow("unknown token, music") << u"tamvor/index.xml?api=1.1"_s << common(u"not-a-token"_s)
                                              << u"INVALID_TOKEN"_s << u"caption"_s << u"Session Expired"_s;
        // Even an unknown endpoint yields a parseable answer with a status, so the app can handle
        // it like other refusals.
        QTest::newRow("unknown endpoint") << u"zarnel/nothing.xml"_s << common() << u"NOT_FOUND"_s
                                          << u"caption"_s << u"Not Found"_s;
    }

    // Runs one row of the table: the status word first, then the presence of a message, then the
    // telling element.
    void catalogueAnswers()
    {
        QFETCH(QString, path);
        QFETCH(Form, form);
        QFETCH(QString, status);
        QFETCH(QString, element);
        QFETCH(QString, expected);
        const QDomDocument answer = api(path, form);
        QCOMPARE(ServiceProbe::status(answer), status);
        // Looks only for the presence of the element, which may be empty on success; the refusal
        // cases further down require text in it.
        QVERIFY(!ServiceProbe::elementAt(answer, u"statusMessage"_s).isNull());
        QCOMPARE(ServiceProbe::textAt(answer, element), expected);
    }

    // Each row counts the children called element below the path list; an empty list means the
    // root. The home feed repeats movies once per tile directly under the root, so its count is
    // 12, while a product has one movies element holding 9 Movie children.
    void listSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("count");
        QTest::newRow("home tiles") << u"home/index.xml?api=1.1"_s << QString() << u"movies"_s << 12;
        QTest::newRow("home banners") << u"home/index.xml?api=1.1"_s << QString() << u"banners"_s << 5;
        QTest::newRow("zarnel tiles") << u"zarnel/index/2.xml?api=1.1"_s << QString() << u"movies"_s << 12;
        QTest::newRow("ombrel tiles") << u"ombrel/index/1.xml?api=1.1"_s << QString() << u"movies"_s << 9;
        QTest::newRow("related titles") << u"zarnel/view/1.xml?api=1.1"_s << u"movies"_s << u"Movie"_s << 9;
        // The three music lists arrive together and unpaged: 125 + 98 + 277 = 500 entries in one
        // answer. Each row fetches that answer again.
        QTest::newRow("hot list") << u"tamvor/index.xml?api=1.1"_s << QString() << u"hotBox"_s << 125;
        QTest::newRow("new list") << u"tamvor/index.xml?api=1.1"_s << QString() << u"inBox"_s << 98;
        QTest::newRow("general list") << u"tamvor/index.xml?api=1.1"_s << QString() << u"general"_s << 277;
        // Two depths of the same advert tree are counted: the entries of one place here, and the
        // places themselves in the next row.
        QTest::newRow("detail adverts") << u"home/index.xml?api=1.1"_s << u"adverts/AndroidMovieDetailsPage"_s
                                        << u"ActiveAdvert"_s << 2;
        QTest::newRow("advert places") << u"home/index.xml?api=1.1"_s << u"adverts"_s << u"advertsNodes"_s << 4;
    }

    // Sends the same form to all paths, the music and product ones included, which accept the
    // section field without complaint.
    void listSizes()
    {
        QFETCH(QString, path);
        QFETCH(QString, list);
        QFETCH(QString, element);
        QFETCH(int, count);
        const QDomDocument answer = api(path, common() + Form{{u"section"_s, u"movies"_s}});
        // Checked before the count, so a refused request is reported as such and not as a list of
        // the wrong length.
        QCOMPARE(ServiceProbe::status(answer), u"SUCCESS"_s);
        QCOMPARE(ServiceProbe::countAt(answer, list, element), count);
    }

    // Takes a title from the live music list and searches for it, so the case needs no fixed title
    // and is sure to look for something that exists.
    void musicSearch()
    {
        const QDomDocument all = api(u"tamvor/index.xml?api=1.1"_s, common());
        const QString title = ServiceProbe::textAt(all, u"hotBox/Tamvor/music_title"_s);
        // This form has no token field at all, where the second search sends an empty one. Both
        // are answered as a visitor's request.
        const QDomDocument found = api(u"tamvor/tamvor_search.xml?api=1.1"_s,
                                       {{u"section"_s, u"Thumbs"_s}, {u"version"_s, version},
                                        {u"platform"_s, u"Android"_s}, {u"keyword"_s, title}});
        QCOMPARE(ServiceProbe::status(found), u"SUCCESS"_s);
        const int records = ServiceProbe::textAt(found, u"recordCount"_s).toInt();
        // Only a lower bound, since other titles may match the same words. The next check ties the
        // announced number to the entries really present.
        QVERIFY(records >= 1);
        QCOMPARE(ServiceProbe::countAt(found, u"videos"_s, u"Tamvor"_s), records);
        const QDomDocument none = api(u"tamvor/tamvor_search.xml?api=1.1"_s,
                                      common() + Form{{u"keyword"_s, u"zzzz-nothing"_s}});
        // No match is reported as a count of 0.
        QCOMPARE(ServiceProbe::textAt(none, u"recordCount"_s), u"0"_s);
    }

    // Rows with a status other than 200 leave format and size empty, because imageScript() stops
    // before it would read them. The expected format follows the extension of the source name.
    void imageScript_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("movie tile") << u"src=files/artwork/zarnel-1.jpg&w=160&h=240"_s << 200 << QByteArray("jpeg") << QSize(160, 240);
        QTest::newRow("png artwork") << u"src=files/artwork/poster.png&w=200&h=300"_s << 200 << QByteArray("png") << QSize(200, 300);
        QTest::newRow("clip") << u"src=files/ombrel/ombrel-3.jpg&w=210&h=140"_s << 200 << QByteArray("jpeg") << QSize(210, 140);
        // A source with a leading slash is accepted like one without.
        QTest::newRow("music, leading slash") << u"src=/files/tamvor/tamvor-4.jpg&w=210&h=140"_s << 200 << QByteArray("jpeg") << QSize(210, 140);
        QTest::newRow("banner") << u"src=files/banners/banner-2.jpg&w=660&h=300"_s << 200 << QByteArray("jpeg") << QSize(660, 300);
        // The smallest size served; a width of 0 in the next row is refused.
        QTest::newRow("one pixel") << u"src=files/artwork/zarnel-1.png&w=1&h=1"_s << 200 << QByteArray("png") << QSize(1, 1);
        // A bad width is a malformed request, 400, whether it is zero, far too large or not a
        // number. Trouble with the source in the later rows is 404 instead.
        QTest::newRow("zero width") << u"src=files/artwork/zarnel-1.jpg&w=0&h=240"_s << 400 << QByteArray() << QSize();
        QTest::newRow("huge") << u"src=files/artwork/zarnel-1.jpg&w=50000&h=240"_s << 400 << QByteArray() << QSize();
        QTest::newRow("text size") << u"src=files/artwork/zarnel-1.jpg&w=abc&h=240"_s << 400 << QByteArray() << QSize();
        QTest::newRow("unknown folder") << u"src=files/secret/x.png&w=10&h=10"_s << 404 << QByteArray() << QSize();
        // A source that climbs out of its folder is answered like an unknown one. The next row
        // repeats this with the slashes percent-encoded.
        QTest::newRow("escape") << u"src=files/artwork/../../../etc/passwd&w=10&h=10"_s << 404 << QByteArray() << QSize();
        QTest::newRow("encoded escape") << u"src=files%2Fartwork%2F..%2F..%2Fx.png&w=10&h=10"_s << 404 << QByteArray() << QSize();
        QTest::newRow("no source") << u"w=10&h=10"_s << 404 << QByteArray() << QSize();
    }

    // Fetches one picture and compares its type and its decoded size with the row.
    void imageScript()
    {
        QFETCH(QString, query);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        const ServiceProbe::Result result = m_probe->get(u"image.php?"_s + query);
        QCOMPARE(result.httpStatus, httpStatus);
        // Refusals carry no picture, so there is nothing more to compare.
        if (httpStatus != 200)
            return;
        // An exact comparison: the header holds the bare type, with no parameters after it.
        QCOMPARE(result.headers.value("content-type"), "image/" + format);
        QImage picture;
        QVERIFY(picture.loadFromData(result.body, format.constData()));
        // The picture fills the requested box exactly; it is not fitted inside it with one side
        // shorter.
        QCOMPARE(picture.size(), size);
    }

    // The same request twice has to give identical bytes, and another name different ones. The
    // size is the same in all three, so the difference comes from the name alone. That lets other
    // tests tell pictures apart.
    void picturesDifferByName()
    {
        const QByteArray first = m_probe->get(u"image.php?src=files/artwork/zarnel-1.png&w=80&h=120"_s).body;
        const QByteArray again = m_probe->get(u"image.php?src=files/artwork/zarnel-1.png&w=80&h=120"_s).body;
        const QByteArray other = m_probe->get(u"image.php?src=files/artwork/zarnel-2.png&w=80&h=120"_s).body;
        QCOMPARE(first, again);
        QVERIFY(first != other);
    }

    // A row names the file, the Range header to send and the expected answer. Here first is the
    // file position of the first body byte, used to check the pattern, and a length of -1 marks a
    // refusal whose body is not examined.
    void mediaRanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("length");
        // The number in the name is the size of the file: gen-10000.bin has the positions 0 to
        // 9999.
        const QString gen = u"gen-10000.bin"_s;
        QTest::newRow("whole") << gen << QByteArray() << 200 << QByteArray() << qint64(0) << qint64(10000);
        // Both ends of a range are included, so 100-199 is 100 bytes.
        QTest::newRow("middle") << gen << QByteArray("bytes=100-199") << 206 << QByteArray("bytes 100-199/10000") << qint64(100) << qint64(100);
        QTest::newRow("open end") << gen << QByteArray("bytes=9000-") << 206 << QByteArray("bytes 9000-9999/10000") << qint64(9000) << qint64(1000);
        // The end lies one past the last byte and is pulled back to 9999, which leaves 10000 - 120
        // = 9880 bytes. Several cases below ask for ranges in this form.
        QTest::newRow("end equals size") << gen << QByteArray("bytes=120-10000") << 206 << QByteArray("bytes 120-9999/10000") << qint64(120) << qint64(9880);
        QTest::newRow("end past size") << gen << QByteArray("bytes=5000-999999") << 206 << QByteArray("bytes 5000-9999/10000") << qint64(5000) << qint64(5000);
        QTest::newRow("last byte") << gen << QByteArray("bytes=9999-10000") << 206 << QByteArray("bytes 9999-9999/10000") << qint64(9999) << qint64(1);
        // Without a start the number counts from the end: the last 500 bytes begin at 10000 - 500
        // = 9500.
        QTest::newRow("suffix") << gen << QByteArray("bytes=-500") << 206 << QByteArray("bytes 9500-9999/10000") << qint64(9500) << qint64(500);
        // A start at the file size has no byte to serve, so the range is refused with 416, and
        // Content-Range gives only the true size. One position earlier, in the "last byte" row, a
        // single byte is served.
        QTest::newRow("start at size") << gen << QByteArray("bytes=10000-10000") << 416 << QByteArray("bytes */10000") << qint64(0) << qint64(-1);
        QTest::newRow("start past size") << gen << QByteArray("bytes=20000-") << 416 << QByteArray("bytes */10000") << qint64(0) << qint64(-1);
        // A range that cannot be read, or whose end is before its start, is ignored: the whole
        // file comes with 200 instead of an error.
        QTest::newRow("malformed range") << gen << QByteArray("bytes=abc") << 200 << QByteArray() << qint64(0) << qint64(10000);
        QTest::newRow("reversed range") << gen << QByteArray("bytes=500-100") << 200 << QByteArray() << qint64(0) << qint64(10000);
        // 8200 - 4090 + 1 = 4111 bytes, which span the block edges at 4096 and 8192.
        QTest::newRow("across a 4096 block") << u"gen-70000.bin"_s << QByteArray("bytes=4090-8200") << 206 << QByteArray("bytes 4090-8200/70000") << qint64(4090) << qint64(4111);
        QTest::newRow("empty body") << u"gen-0.bin"_s << QByteArray() << 200 << QByteArray() << qint64(0) << qint64(0);
        // An empty file has no first byte, so even a range from 0 is refused, while a plain
        // request in the row above succeeds with no bytes.
        QTest::newRow("range on empty") << u"gen-0.bin"_s << QByteArray("bytes=0-") << 416 << QByteArray("bytes */0") << qint64(0) << qint64(-1);
    }

    // Checks a partial answer from three sides: the status, the headers that describe it and the
    // bytes themselves.
    void mediaRanges()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, range);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, contentRange);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        QMap<QByteArray, QByteArray> headers;
        // A row without a range sends no header at all, which is not the same as an empty one.
        if (!range.isEmpty())
            headers.insert("range", range); // the client sends the header name in lower case
        const ServiceProbe::Result result = m_probe->get(u"media/"_s + name, headers);
        QCOMPARE(result.httpStatus, httpStatus);
        // A missing header reads as an empty array, so rows that expect the whole file also check
        // here that no Content-Range came.
        QCOMPARE(result.headers.value("content-range"), contentRange);
        if (length < 0)
            return;
        // Content-Length counts the bytes of the part sent, not of the file.
        QCOMPARE(result.headers.value("content-length").toLongLong(), length);
        QCOMPARE(result.body.size(), length);
        // Judged by absolute position, so a part of the right length taken from the wrong place
        // fails.
        QVERIFY(matchesPattern(result.body, first));
    }

    // The brand column holds the bytes expected from position 4. An MP4 or 3GP file opens with a
    // four-byte box size, then the letters ftyp and then its major brand, so a 3GP file can be
    // told from an MP4 by what follows ftyp.
    void sampleVideos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("brand");
        QTest::newRow("mp4") << u"sample.mp4"_s << QByteArray("video/mp4") << QByteArray("ftyp");
        QTest::newRow("3gp") << u"sample.3gp"_s << QByteArray("video/3gpp") << QByteArray("ftyp3gp");
    }

    // Fetches a real video whole, then its tail by range, and compares the two.
    void sampleVideos()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, brand);
        const ServiceProbe::Result whole = m_probe->get(u"media/"_s + name);
        // The videos exist only if they could be made at build time, so their absence skips the
        // row instead of failing it.
        if (whole.httpStatus == 404)
            QSKIP("the sample videos were not made (no ffmpeg at build time)");
        QCOMPARE(whole.httpStatus, 200);
        QCOMPARE(whole.headers.value("content-type"), contentType);
        // Position 4 steps over the box size, which differs from file to file.
        QVERIFY(whole.body.mid(4, brand.size()) == brand);
        const qint64 size = whole.body.size();
        // Asks from size - 100 up to size, one past the end, and gets exactly the last 100 bytes.
        const ServiceProbe::Result tail = m_probe->get(u"media/"_s + name,
                                                       {{"Range", "bytes=" + QByteArray::number(size - 100) + '-'
                                                                      + QByteArray::number(size)}});
        QCOMPARE(tail.httpStatus, 206);
        // These bytes follow no formula, so the whole file fetched before serves as the reference.
        QCOMPARE(tail.body, whole.body.right(100));
    }

    // Sizes that would be slow to move whole: 256 MiB is probed by its header and its last 5000
    // bytes only, and a file of 32 MiB is read from end to end.
    void largeGeneratedFile()
    {
        const qint64 size = Q_INT64_C(256) * 1024 * 1024;
        const QString name = u"media/gen-%1.bin"_s.arg(size);
        // A HEAD request gives the length without sending the body.
        const ServiceProbe::Result head = m_probe->head(name);
        QCOMPARE(head.httpStatus, 200);
        QCOMPARE(head.headers.value("content-length").toLongLong(), size);
        QVERIFY(head.body.isEmpty());
        const ServiceProbe::Result tail = m_probe->get(name, {{"range", "bytes=" + QByteArray::number(size - 5000)
                                                                            + '-' + QByteArray::number(size)}});
        QCOMPARE(tail.httpStatus, 206);
        QCOMPARE(tail.body.size(), 5000);
        // The first byte received sits at size - 5000, which anchors the pattern.
        QVERIFY(matchesPattern(tail.body, size - 5000));
        const ServiceProbe::Result whole = m_probe->get(u"media/gen-33554432.bin"_s);
        // The length goes first, as the pattern check alone would accept a shortened body.
        QCOMPARE(whole.body.size(), 33554432);
        QVERIFY(matchesPattern(whole.body, 0));
    }

    // All of these names have to end in 404. They reach for other folders in plain, encoded and
    // backslash form, or name something that is not a servable file.
    void pathEscapes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << u"media/../devservice.db"_s;
        QTest::newRow("encoded dot dot") << u"media/%2e%2e/devservice.db"_s;
        QTest::newRow("encoded slashes") << u"media/..%2f..%2f..%2fetc%2fpasswd"_s;
        QTest::newRow("absolute") << u"media//etc/passwd"_s;
        QTest::newRow("backslash") << u"media/..%5c..%5cetc%5cpasswd"_s;
        QTest::newRow("hidden") << u"media/.hidden"_s;
        // The bare folder gives no listing.
        QTest::newRow("folder itself") << u"media/"_s;
        // The size in a generated name has to be plain digits, so a sign makes the name unknown.
        QTest::newRow("generated with sign") << u"media/gen-+5.bin"_s;
        // Generated files have an upper limit: this size of about 100 thousand million is refused,
        // while generatedBytesAcrossBlocks() uses one of 4 thousand million.
        QTest::newRow("generated too large") << u"media/gen-99999999999.bin"_s;
        // The name is not cut at the nul byte, which would have turned it into the existing
        // sample.
        QTest::newRow("nul byte") << u"media/sample.mp4%00.txt"_s;
    }

    // One status for all rows, so a caller cannot learn from it which paths exist.
    void pathEscapes()
    {
        QFETCH(QString, path);
        const ServiceProbe::Result result = m_probe->get(path);
        QCOMPARE(result.httpStatus, 404);
        // A look at the body as well as the status: the first text is typical of a system's passwd
        // file, the second opens an SQLite database.
        QVERIFY(!result.body.contains("root:"));
        QVERIFY(!result.body.contains("SQLite"));
    }

    // Each row sets one fault on the home feed and says what a client then receives. The HTTP
    // status and the status word inside the document are separate: a status fault still comes with
    // 200.
    void answeredFaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QString>("status"); // empty: the body is not an answer document
        QTest::newRow("status INVALID_TOKEN") << u"status"_s << u"INVALID_TOKEN"_s << 200 << u"INVALID_TOKEN"_s;
        QTest::newRow("status UPGRADE REQUIRED") << u"status"_s << u"UPGRADE REQUIRED"_s << 200 << u"UPGRADE REQUIRED"_s;
        QTest::newRow("status INSUFFICIENT_DISK_SPACE") << u"status"_s << u"INSUFFICIENT_DISK_SPACE"_s << 200
                                                        << u"INSUFFICIENT_DISK_SPACE"_s;
        // The word is passed through as given, so a test can send one that the app does not know.
        QTest::newRow("status of our own") << u"status"_s << u"SERVICE_PAUSED"_s << 200 << u"SERVICE_PAUSED"_s;
        // Both of these kinds arrive with 200 but cannot be parsed, which puts the failure in the
        // client's parser and not in its network code.
        QTest::newRow("malformed") << u"malformed"_s << QString() << 200 << QString();
        QTest::newRow("garble") << u"garble"_s << QString() << 200 << QString();
        QTest::newRow("http 500") << u"http-status"_s << u"500"_s << 500 << QString();
        QTest::newRow("http 404") << u"http-status"_s << u"404"_s << 404 << QString();
        // A delay changes only the time: the ordinary answer follows after 300 milliseconds.
        QTest::newRow("delay") << u"delay"_s << u"300"_s << 200 << u"SUCCESS"_s;
    }

    // Sets a fault, sees its effect, then shows that it was limited to its path and ends when
    // cleared.
    void answeredFaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(int, httpStatus);
        QFETCH(QString, status);
        // Goes through control() to see that the fault was accepted. The fault path has no query
        // string, yet it applies to the request below, which carries one.
        QCOMPARE(m_service.control(u"fault"_s, {{u"path"_s, u"api/home/index.xml"_s}, {u"kind"_s, kind},
                                               {u"value"_s, value}}),
                 QByteArray("ok\n"));
        QElapsedTimer clock;
        // Started before the request is sent, so the whole wait is measured.
        clock.start();
        const ServiceProbe::Result result = m_probe->post(u"api/home/index.xml?api=1.1"_s, common());
        QCOMPARE(result.httpStatus, httpStatus);
        // Only a lower bound is checked, since the upper one would depend on how busy the machine
        // is.
        if (kind == u"delay"_s)
            QVERIFY(clock.elapsed() >= value.toInt()); // the service held the answer at least that long
        bool parsed = false;
        const QDomDocument answer = ServiceProbe::parse(result.body, &parsed);
        // An empty status column means that parsing must fail, so an answer that is readable
        // against expectation fails the row too.
        QCOMPARE(parsed, !status.isEmpty());
        if (parsed)
            QCOMPARE(ServiceProbe::status(answer), status);

        // Another path is not touched, and clearing restores the path.
        QCOMPARE(ServiceProbe::status(api(u"zarnel/index/1.xml?api=1.1"_s, common())), u"SUCCESS"_s);
        // Cleared inside the case, ahead of the next init(), because the recovery itself is being
        // tested.
        m_service.clearFaults();
        QCOMPARE(ServiceProbe::status(api(u"home/index.xml?api=1.1"_s, common())), u"SUCCESS"_s);
    }

    // The connection breaks after a given number of body bytes while the headers still promise all
    // of them. That mismatch is what lets a client notice the loss.
    void dropFault()
    {
        // The path works as a prefix, so media/ covers each file below it.
        m_service.setFault(u"media/"_s, u"drop"_s, u"1000"_s);
        const ServiceProbe::Result cut = m_probe->get(u"media/gen-100000.bin"_s);
        QCOMPARE(cut.httpStatus, 200);
        // The full length is announced although only 1000 bytes follow.
        QCOMPARE(cut.headers.value("content-length"), QByteArray("100000"));
        QCOMPARE(cut.body.size(), 1000);
        // The short body reaches the client as a network error, even though the status was 200.
        QVERIFY(cut.error != QNetworkReply::NoError);
        QVERIFY(matchesPattern(cut.body, 0));
        // A resumed request is cut after as many bytes of its own body.
        const ServiceProbe::Result resumed = m_probe->get(u"media/gen-100000.bin"_s, {{"range", "bytes=1000-100000"}});
        QCOMPARE(resumed.httpStatus, 206);
        // The limit counts from the start of each answer, so this one brings positions 1000 to
        // 1999. A client that resumes again and again therefore makes progress.
        QCOMPARE(resumed.body.size(), 1000);
        QVERIFY(matchesPattern(resumed.body, 1000));
    }

    // Generated in blocks: every byte right across block edges and far out.
    void generatedBytesAcrossBlocks()
    {
        // A position past 2147483647, the largest signed 32-bit number. The file ends at
        // 3999999999, so the open range holds 10000 bytes.
        const ServiceProbe::Result far = m_probe->get(u"media/gen-4000000000.bin"_s, {{"range", "bytes=3999990000-"}});
        QCOMPARE(far.httpStatus, 206);
        QCOMPARE(far.body.size(), 10000);
        QVERIFY(matchesPattern(far.body, 3999990000));
        // Starts and ends inside blocks and crosses the edges at 4096, 8192 and 12288, for 8211
        // bytes in all.
        const ServiceProbe::Result edges = m_probe->get(u"media/gen-20000.bin"_s, {{"range", "bytes=4090-12300"}});
        QVERIFY(matchesPattern(edges.body, 4090));
        QCOMPARE(edges.body.size(), 12300 - 4090 + 1);
    }

    // A range is served with If-Range only while the validator is current.
    void validatorsAndIfRange()
    {
        // A plain request first, to learn the validators that the later ones send back.
        const ServiceProbe::Result first = m_probe->get(u"media/gen-5000.bin"_s);
        const QByteArray etag = first.headers.value("etag");
        const QByteArray modified = first.headers.value("last-modified");
        // The tag of a generated file is made of its size and its content version, with version 0
        // when no fault is set.
        QCOMPARE(etag, QByteArray("\"5000-v0\""));
        QVERIFY(modified.endsWith(" GMT"));
        // Either validator may be sent with If-Range, the tag or the date, and both have to be
        // recognised as current.
        for (const QByteArray &current : {etag, modified}) {
            const ServiceProbe::Result same = m_probe->get(u"media/gen-5000.bin"_s, {{"range", "bytes=100-"}, {"if-range", current}});
            QCOMPARE(same.httpStatus, 206);
            QVERIFY(matchesPattern(same.body, 100));
        }
        // Stands for a file replaced on the server: the size stays 5000, but the bytes, the tag
        // and the date all change to those of version 3.
        m_service.setFault(u"media/"_s, u"replace"_s, u"3"_s);
        const ServiceProbe::Result replaced = m_probe->get(u"media/gen-5000.bin"_s, {{"range", "bytes=100-"}, {"if-range", etag}});
        // The old tag no longer matches, so the range is set aside and the whole new file is sent.
        // A client that appended a part here would join two different files.
        QCOMPARE(replaced.httpStatus, 200);
        QCOMPARE(replaced.body.size(), 5000);
        // Version 3 raises each value by 3 before the remainder is taken, so the first byte is 3
        // and not 0.
        QVERIFY(matchesPattern(replaced.body, 0, 3));
        QCOMPARE(replaced.headers.value("etag"), QByteArray("\"5000-v3\""));
        // The date has to change along with the tag, or a client that keeps only the date would
        // miss the replacement.
        QVERIFY(replaced.headers.value("last-modified") != modified);
    }

    // Answers that are wrong in ways a downloader has to notice, all for a file of 5000 bytes. A
    // length of -1 means the body is not compared with the pattern. The text literals for kind and
    // value are turned into QString by the row operator.
    void mediaFaults_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("length");
        // The client follows the redirect by itself and the range survives it: 5000 - 100 = 4900
        // bytes come from the new place.
        QTest::newRow("redirect, followed") << "redirect" << "" << QByteArray("bytes=100-") << 206
                                            << QByteArray("bytes 100-4999/5000") << qint64(100) << qint64(4900);
        // The file is now 60 bytes long, so a resume at 100 starts past its end. The refusal
        // reports the new size.
        QTest::newRow("shrunk below the range") << "shrink" << "60" << QByteArray("bytes=100-") << 416
                                                << QByteArray("bytes */60") << qint64(0) << qint64(-1);
        QTest::newRow("shrunk, whole") << "shrink" << "60" << QByteArray() << 200 << QByteArray() << qint64(0)
                                       << qint64(60);
        // The service starts 80 bytes later than asked, 120 + 80 = 200, and says so in
        // Content-Range. A client that trusts the 206 alone would write these bytes to the wrong
        // place.
        QTest::newRow("206 from a later byte") << "wrong-start" << "80" << QByteArray("bytes=120-4999") << 206
                                               << QByteArray("bytes 200-4999/5000") << qint64(200) << qint64(4800);
        // A page served with 200 in place of the file, as HTML unless the value names another
        // type.
        QTest::newRow("error page") << "error-page" << "" << QByteArray("bytes=100-") << 200 << QByteArray()
                                    << qint64(-1) << qint64(-1);
        QTest::newRow("plain-text error page") << "error-page" << "text/plain" << QByteArray("bytes=100-") << 200
                                               << QByteArray() << qint64(-1) << qint64(-1);
        QTest::newRow("error page as a 206") << "error-page" << "206 text/plain" << QByteArray("bytes=100-") << 206
                                             << QByteArray("bytes 100-135/*") << qint64(-1) << qint64(-1);
    }
    // Sets the fault of the row and compares status, Content-Range and, where a length is given,
    // the bytes.
    void mediaFaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        m_service.setFault(u"media/"_s, kind, value);
        QMap<QByteArray, QByteArray> headers;
        if (!range.isEmpty())
            headers.insert("range", range);
        const ServiceProbe::Result result = m_probe->get(u"media/gen-5000.bin"_s, headers);
        QCOMPARE(result.httpStatus, status);
        QCOMPARE(result.headers.value("content-range"), contentRange);
        if (length >= 0) {
            QCOMPARE(result.body.size(), length);
            QVERIFY(matchesPattern(result.body, first));
        }
        // For a page the type header and the opening of the body have to agree, so the plain-text
        // variant must not begin as an HTML document.
        if (kind == u"error-page"_s) {
            const bool plain = value.contains(u"text/plain"_s);
            QVERIFY(result.headers.value("content-type").startsWith(plain ? "text/plain" : "text/html"));
            QCOMPARE(result.body.startsWith("<!DOCTYPE html>"), !plain);
        }
    }

    // The headers arrive but the body never completes and the connection stays open, so only the
    // probe's own limit of 1500 milliseconds ends the wait.
    void stallFault()
    {
        m_service.setFault(u"media/"_s, u"stall"_s, u"1000"_s);
        const ServiceProbe::Result result = m_probe->get(u"media/gen-100000.bin"_s, {}, 1500);
        QVERIFY(!result.finished);
        // The length was received, which shows that the answer had begun and was not held back
        // entirely.
        QCOMPARE(result.headers.value("content-length"), QByteArray("100000"));
    }

    // Behaves like a server without range support: the whole file comes with 200, although a part
    // was asked for.
    void ignoreRangeFault()
    {
        // A prefix may end in the middle of a name, so this covers the generated files and leaves
        // the samples alone.
        m_service.setFault(u"media/gen-"_s, u"ignore-range"_s);
        const ServiceProbe::Result result = m_probe->get(u"media/gen-5000.bin"_s, {{"range", "bytes=100-"}});
        QCOMPARE(result.httpStatus, 200);
        // Tests for the header itself, which is stricter than finding its value empty.
        QVERIFY(!result.headers.contains("content-range"));
        QCOMPARE(result.body.size(), 5000);
        QVERIFY(matchesPattern(result.body, 0));
    }

    // No answer comes at all, not even headers, in contrast to the stalled body above.
    void hangFault()
    {
        m_service.setFault(u"api/home/"_s, u"hang"_s);
        // The short limit keeps the case to about a second, where the default of the probe would
        // wait 30.
        const ServiceProbe::Result result = m_probe->post(u"api/home/index.xml?api=1.1"_s, common(), 1000);
        QVERIFY(!result.finished);
        QVERIFY(result.body.isEmpty());
        // The service itself still answers other requests.
        QCOMPARE(ServiceProbe::status(api(u"zarnel/index/1.xml?api=1.1"_s, common())), u"SUCCESS"_s);
    }

    // A fault with a count ends by itself: the first request gets 503 and the next one the normal
    // answer. That is how a test can provoke a single failure followed by a successful retry.
    void countedFault()
    {
        // Sent through control() because it takes the extra field times.
        QCOMPARE(m_service.control(u"fault"_s, {{u"path"_s, u"api/"_s}, {u"kind"_s, u"http-status"_s},
                                               {u"value"_s, u"503"_s}, {u"times"_s, u"1"_s}}),
                 QByteArray("ok\n"));
        QCOMPARE(m_probe->post(u"api/countries.xml?api=1.1"_s, {}).httpStatus, 503);
        QCOMPARE(m_probe->post(u"api/countries.xml?api=1.1"_s, {}).httpStatus, 200);
    }

    // Forms the control address has to refuse: an unknown kind, a value that is missing, not a
    // number or out of range, and a count below one.
    void faultRefusals_data()
    {
        QTest::addColumn<Form>("form");
        QTest::newRow("unknown kind") << Form{{u"path"_s, u"api/"_s}, {u"kind"_s, u"explode"_s}};
        QTest::newRow("delay without ms") << Form{{u"path"_s, u"api/"_s}, {u"kind"_s, u"delay"_s}, {u"value"_s, u"soon"_s}};
        QTest::newRow("drop without count") << Form{{u"path"_s, u"media/"_s}, {u"kind"_s, u"drop"_s}};
        QTest::newRow("status without word") << Form{{u"path"_s, u"api/"_s}, {u"kind"_s, u"status"_s}};
        QTest::newRow("http status out of range") << Form{{u"path"_s, u"api/"_s}, {u"kind"_s, u"http-status"_s}, {u"value"_s, u"42"_s}};
        QTest::newRow("zero times") << Form{{u"path"_s, u"api/"_s}, {u"kind"_s, u"hang"_s}, {u"times"_s, u"0"_s}};
    }

    // Posts straight to the control address, so that the HTTP status of the refusal can be seen.
    void faultRefusals()
    {
        QFETCH(Form, form);
        const ServiceProbe::Result result = m_probe->post(u"_control/fault"_s, form);
        QCOMPARE(result.httpStatus, 400);
        // A refused fault leaves nothing behind, not even in part, that could disturb later
        // requests.
        QVERIFY(m_service.control(u"faults"_s).isEmpty());
    }

    // One account can be reached by e-mail in any case of letters and by its number in two forms:
    // the leading 0 of the local form stands for the calling code 234.
    void loginOutcomes_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("versionSent");
        QTest::addColumn<QString>("status");
        QTest::newRow("e-mail") << u"test@norvi.local"_s << u"secret123"_s << version << u"SUCCESS"_s;
        QTest::newRow("e-mail in capitals") << u"TEST@norvi.local"_s << u"secret123"_s << version << u"SUCCESS"_s;
        QTest::newRow("international number") << u"2348000000001"_s << u"secret123"_s << version << u"SUCCESS"_s;
        QTest::newRow("local number") << u"08000000001"_s << u"secret123"_s << version << u"SUCCESS"_s;
        // A wrong password and, in the next row, an unknown user get the same word, so the answer
        // does not tell which of the two was wrong.
        QTest::newRow("wrong password") << u"test@norvi.local"_s << u"secret124"_s << version << u"INVALID_LOGIN"_s;
        QTest::newRow("unknown user") << u"nobody@norvi.local"_s << u"secret123"_s << version << u"INVALID_LOGIN"_s;
        // A missing password is a malformed request, not a failed login.
        QTest::newRow("no password") << u"test@norvi.local"_s << QString() << version << u"INVALID_REQUEST"_s;
        QTest::newRow("facebook account has no password") << u"fb@norvi.local"_s << u"secret123"_s << version
                                                           << u"INVALID_LOGIN"_s;
        // Correct credentials do not help an app that is too old.
        QTest::newRow("old app") << u"test@norvi.local"_s << u"secret123"_s << u"1.0.9"_s << u"UPGRADE REQUIRED"_s;
    }

    // Does not reset the state. The expected balance holds because the cases that spend money are
    // declared further down, and Qt Test runs cases in the order of declaration.
    void loginOutcomes()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, versionSent);
        QFETCH(QString, status);
        const QDomDocument answer = api(u"users/login.xml?api=1.1"_s,
                                        {{u"email"_s, email}, {u"password"_s, password}, {u"version"_s, versionSent},
                                         {u"platform"_s, u"Android"_s}, {u"imei"_s, u"1"_s}});
        QCOMPARE(ServiceProbe::status(answer), status);
        // A token comes with success and only then, which login() relies on.
        QCOMPARE(ServiceProbe::textAt(answer, u"user/User/token"_s).isEmpty(), status != u"SUCCESS"_s);
        if (status == u"SUCCESS"_s) {
            // All accepted spellings have to lead to the same account.
            QCOMPARE(ServiceProbe::textAt(answer, u"user/User/user_id"_s), u"1"_s);
            QCOMPARE(ServiceProbe::textAt(answer, u"user/Store/symbol"_s), u"N"_s);
            // A bare amount here, with the symbol in an element of its own, whereas the home feed
            // writes both together, as in N5000.00.
            QCOMPARE(ServiceProbe::textAt(answer, u"user/Wallet/user_balance"_s), u"5000.00"_s);
        }
    }

    // This login sends no password, so it accepts only accounts that belong to Facebook users. An
    // account with a password is refused, although its address exists.
    void facebookLogin_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("status");
        QTest::newRow("facebook account") << u"fb@norvi.local"_s << u"SUCCESS"_s;
        QTest::newRow("password account") << u"test@norvi.local"_s << u"INVALID_LOGIN"_s;
        QTest::newRow("unknown") << u"new@norvi.local"_s << u"INVALID_LOGIN"_s;
        QTest::newRow("not an address") << u"fb"_s << u"INVALID_REQUEST"_s;
    }

    // The outcome depends on the address alone, as the other fields are the same in all rows.
    void facebookLogin()
    {
        QFETCH(QString, email);
        QFETCH(QString, status);
        const QDomDocument answer = api(u"users/facebook_login.xml"_s,
                                        {{u"email"_s, email}, {u"version"_s, version}, {u"platform"_s, u"Android"_s},
                                         {u"imei"_s, u"1"_s}});
        QCOMPARE(ServiceProbe::status(answer), status);
    }

    // Offer ids in the sample data are the movie id followed by a digit for the kind: 11, 12 and
    // 13 are the rent, buy and stream offers of movie 1. From 5000.00 they take 300, 1600 and 150.
    // The type field has codes of its own, 0, 1 and 3, and only the stream is limited in views.
    void purchaseKinds_data()
    {
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("typeName");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("maxViews");
        QTest::newRow("rent") << 11 << u"0"_s << u"Rent"_s << u"N4700.00"_s << u"0"_s;
        QTest::newRow("buy") << 12 << u"1"_s << u"Buy"_s << u"N3400.00"_s << u"0"_s;
        QTest::newRow("stream") << 13 << u"3"_s << u"Stream"_s << u"N4850.00"_s << u"3"_s;
    }

    // Follows one purchase from the offer through the grant and the home feed to the completed
    // download.
    void purchaseKinds()
    {
        QFETCH(int, product);
        QFETCH(QString, type);
        QFETCH(QString, typeName);
        QFETCH(QString, balance);
        QFETCH(QString, maxViews);
        // Each row has to start from the full wallet. The login comes after, because a reset ends
        // existing sessions.
        m_service.control(u"reset"_s);
        const QString token = login(u"test@norvi.local"_s, u"secret123"_s);
        // The confirmation only describes the offer; the purchase below is the request that
        // charges for it.
        const QDomDocument offer = api(u"zarnel/confirm_purchase/%1.xml?api=1.1"_s.arg(product), common(token));
        QCOMPARE(ServiceProbe::status(offer), u"SUCCESS"_s);
        QVERIFY(ServiceProbe::textAt(offer, u"fileDetails/file_mp4"_s) != u"0"_s);

        // Three ids meet here: the path holds the offer and then the user, and the form field id
        // holds the movie. purchaseRefusals_data() shows that they have to agree with one another
        // and with the token.
        const QDomDocument granted = api(u"zarnel/purchase/%1/1.xml?api=1.1"_s.arg(product),
                                         common(token) + Form{{u"id"_s, u"1"_s}, {u"type"_s, type},
                                                              {u"fileType"_s, u"3gp"_s},
                                                              {u"spaceAvailable"_s, u"100000000"_s}});
        QCOMPARE(ServiceProbe::status(granted), u"SUCCESS"_s);
        QCOMPARE(ServiceProbe::textAt(granted, u"balance"_s), balance);
        QCOMPARE(ServiceProbe::textAt(granted, u"movie/PurchaseType/name"_s), typeName);
        QCOMPARE(ServiceProbe::textAt(granted, u"movie/MovieProduct/id"_s), QString::number(product));
        QCOMPARE(ServiceProbe::textAt(granted, u"movie/MovieProduct/max_views"_s), maxViews);
        // The file type chosen in the form decides both the link and the name to save under.
        QVERIFY(ServiceProbe::textAt(granted, u"movie/Movie/download_url"_s).endsWith(u"media/sample.3gp"_s));
        QVERIFY(ServiceProbe::textAt(granted, u"movie/Movie/download_filename"_s).endsWith(u".3gp"_s));
        // Parsing with the exact pattern fails on missing text and on another format alike.
        QVERIFY(QDateTime::fromString(ServiceProbe::textAt(granted, u"movie/ActivePurchase/expires"_s),
                                      u"yyyy-MM-dd HH:mm:ss"_s).isValid());

        // The home feed lists the purchase for the downloads box and the new balance.
        const QDomDocument home = api(u"home/index.xml?api=1.1"_s, common(token));
        QCOMPARE(ServiceProbe::textAt(home, u"balance"_s), balance);
        // Exactly one, since the reset removed earlier purchases.
        QCOMPARE(ServiceProbe::countAt(home, u"movieProducts"_s, u"movie"_s), 1);
        // The same number goes by two names: purchase_id in the feed is the id of the
        // ActivePurchase in the grant.
        QCOMPARE(ServiceProbe::textAt(home, u"movieProducts/movie/ActivePurchase/purchase_id"_s),
                 ServiceProbe::textAt(granted, u"movie/ActivePurchase/id"_s));

        // Completion is addressed by the offer and the user, not by the purchase.
        const QDomDocument completed = api(u"zarnel/download_completed/%1/1.xml"_s.arg(product), common(token));
        QCOMPARE(ServiceProbe::status(completed), u"SUCCESS"_s);
        QCOMPARE(ServiceProbe::textAt(completed, u"movieProduct/MovieProduct/id"_s), QString::number(product));
        QVERIFY(!ServiceProbe::textAt(completed, u"expires"_s).isEmpty());
    }

    // A held purchase is neither carried out nor answered until released; a
    // garbled one is carried out and its answer broken; the service lists
    // the paths it was asked for.
    void heldAndGarbledPurchases()
    {
        // The balances and the request list checked below count from here.
        m_service.control(u"reset"_s);
        const QString token = login(u"test@norvi.local"_s, u"secret123"_s);
        const Form purchase = common(token) + Form{{u"id"_s, u"1"_s}, {u"type"_s, u"0"_s}, {u"fileType"_s, u"mp4"_s},
                                                   {u"spaceAvailable"_s, u"100000000"_s}};
        // The closing slash keeps the hold to offer 11; without it a longer id with the same
        // beginning would match too.
        m_service.setFault(u"api/zarnel/purchase/11/"_s, u"hold"_s);
        // The probe waits for its answer before it returns, so a request that has to stay open is
        // sent with a manager of its own. The reply is declared after the manager and is therefore
        // freed before it.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(m_service.base() + u"api/zarnel/purchase/11/1.xml?api=1.1"_s));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        QUrlQuery body;
        for (const auto &[name, value] : purchase)
            body.addQueryItem(name, value);
        std::unique_ptr<QNetworkReply> held(network.post(request, body.query(QUrl::FullyEncoded).toUtf8()));
        // Waits until the service has logged the request. Without this, an unfinished reply could
        // simply mean that it had not arrived yet.
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(m_service.control(u"requests"_s)).count(u"api/zarnel/purchase/11/"_s),
                                  1, 15000);
        QVERIFY(!held->isFinished());
        // The full balance shows that the purchase has not been carried out, and the answer itself
        // shows that the hold does not block other requests.
        QCOMPARE(ServiceProbe::textAt(api(u"home/index.xml?api=1.1"_s, common(token)), u"balance"_s), u"N5000.00"_s);
        // Release reports how many held requests it let go.
        QCOMPARE(m_service.control(u"release"_s, {{u"path"_s, u"api/zarnel/purchase/11/"_s}}), QByteArray("1\n"));
        QTRY_VERIFY_WITH_TIMEOUT(held->isFinished(), 15000);
        QCOMPARE(ServiceProbe::status(ServiceProbe::parse(held->readAll())), u"SUCCESS"_s);
        // Only now is the rent taken: 5000 - 300 = 4700.
        QCOMPARE(ServiceProbe::textAt(api(u"home/index.xml?api=1.1"_s, common(token)), u"balance"_s), u"N4700.00"_s);
        m_service.clearFaults();

        // The purchase of offer 21 goes through, but its answer cannot be read. The client has
        // been charged without knowing it, which is the state a retry has to cope with.
        m_service.setFault(u"api/zarnel/purchase/21/"_s, u"garble"_s);
        const ServiceProbe::Result garbled = m_probe->post(u"api/zarnel/purchase/21/1.xml?api=1.1"_s,
                                                           common(token) + Form{{u"id"_s, u"2"_s}, {u"type"_s, u"0"_s},
                                                                                {u"fileType"_s, u"mp4"_s},
                                                                                {u"spaceAvailable"_s, u"100000000"_s}});
        QCOMPARE(garbled.httpStatus, 200);
        // Starts as true, so the check below passes only if parse() really reports the failure.
        bool parsed = true;
        ServiceProbe::parse(garbled.body, &parsed);
        QVERIFY(!parsed);
        const QDomDocument home = api(u"home/index.xml?api=1.1"_s, common(token));
        // Charged once more: 4700 - 300 = 4400.
        QCOMPARE(ServiceProbe::textAt(home, u"balance"_s), u"N4400.00"_s);
        QCOMPARE(ServiceProbe::countAt(home, u"movieProducts"_s, u"movie"_s), 2);

        const QStringList received = QString::fromUtf8(m_service.control(u"requests"_s)).split(u'\n', Qt::SkipEmptyParts);
        // The list is in order of arrival and leaves out query strings. Each purchase appears
        // once, so neither was sent twice.
        QCOMPARE(received.filter(u"api/zarnel/purchase/"_s),
                 (QStringList{u"api/zarnel/purchase/11/1.xml"_s, u"api/zarnel/purchase/21/1.xml"_s}));
        m_service.control(u"reset"_s);
        // A reset empties the request list as well. What remains is a lone newline, since requests
        // to the control address are not listed.
        QCOMPARE(m_service.control(u"requests"_s), QByteArray("\n"));
    }

    // Only offers that run out can be renewed, the rental and the stream. A bought movie is
    // refused with ERROR.
    void renewal_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<int>("product");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("status");
        QTest::newRow("rental") << u"test@norvi.local"_s << 21 << u"0"_s << u"SUCCESS"_s;
        QTest::newRow("stream") << u"test@norvi.local"_s << 23 << u"3"_s << u"SUCCESS"_s;
        QTest::newRow("bought movie") << u"test@norvi.local"_s << 22 << u"1"_s << u"ERROR"_s;
    }

    // Buys, lets the purchase expire, renews it and then tries the same as another user.
    void renewal()
    {
        QFETCH(QString, email);
        QFETCH(int, product);
        QFETCH(QString, type);
        QFETCH(QString, status);
        m_service.control(u"reset"_s);
        const QString token = login(email, u"secret123"_s);
        const QDomDocument granted = api(u"zarnel/purchase/%1/1.xml?api=1.1"_s.arg(product),
                                         common(token) + Form{{u"id"_s, u"2"_s}, {u"type"_s, type},
                                                              {u"fileType"_s, u"mp4"_s},
                                                              {u"spaceAvailable"_s, u"100000000"_s}});
        const QString purchase = ServiceProbe::textAt(granted, u"movie/ActivePurchase/id"_s);
        // Expires the purchase at once, so the case need not wait for its term to end.
        QCOMPARE(m_service.control(u"expire"_s, {{u"purchase_id"_s, purchase}}), QByteArray("ok\n"));
        // An expired purchase does not stop the movie from being offered again.
        const QDomDocument offer = api(u"zarnel/confirm_purchase/%1/1.xml?api=1.1"_s.arg(product), common(token));
        QCOMPARE(ServiceProbe::status(offer), u"SUCCESS"_s);
        // Renewal takes the purchase id from the grant, not the offer id used in the steps before.
        const QDomDocument renewed = api(u"zarnel/renew_purchase/%1/1.xml?api=1.1"_s.arg(purchase), common(token));
        QCOMPARE(ServiceProbe::status(renewed), status);
        if (status != u"SUCCESS"_s)
            return;
        // The text names no time zone and is read as local time, which fits because the service
        // runs on the same machine.
        const QDateTime expires = QDateTime::fromString(
            ServiceProbe::textAt(renewed, u"movie/ActivePurchase/expires"_s), u"yyyy-MM-dd HH:mm:ss"_s);
        // The purchase had just been expired, so a date in the future can only come from the
        // renewal.
        QVERIFY(expires > QDateTime::currentDateTime());
        // The renewal extends the old purchase and creates no new one.
        QCOMPARE(ServiceProbe::textAt(renewed, u"movie/ActivePurchase/purchase_id"_s), purchase);
        QCOMPARE(ServiceProbe::textAt(renewed, u"movie/ActivePurchase/movie_product_id"_s), QString::number(product));
        QVERIFY(ServiceProbe::textAt(renewed, u"balance"_s).startsWith(u'N'));
        // Another user cannot renew it.
        const QString other = login(u"poor@norvi.local"_s, u"secret123"_s);
        // The user id in the path and the token both belong to the second user, so nothing but the
        // owner of the purchase can be the reason for the refusal.
        QCOMPARE(ServiceProbe::status(api(u"zarnel/renew_purchase/%1/2.xml?api=1.1"_s.arg(purchase), common(other))),
                 u"ERROR"_s);
    }

    // Refusals of the purchase, download and completion paths, each next to a request that differs
    // in one detail. A few of those neighbours succeed, which shows that the detail is what
    // counts.
    void purchaseRefusals_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("status");
        const QString test = u"test@norvi.local"_s;
        // Builds a purchase form. A null space leaves the field out, while a null type is still
        // sent as an empty field, so the two "missing" rows test different things.
        const auto buy = [](const QString &id, const QString &type, const QString &fileType, const QString &space) {
            Form form{{u"id"_s, id}, {u"type"_s, type}, {u"fileType"_s, fileType}};
            if (!space.isNull())
                form.append({u"spaceAvailable"_s, space});
            return form;
        };
        const QString big = u"100000000"_s;
        QTest::newRow("unknown product") << test << u"zarnel/purchase/999/1.xml?api=1.1"_s << buy(u"99"_s, u"0"_s, u"mp4"_s, big) << u"NOT_FOUND"_s;
        // Offer 11 is a rental, type 0, so type 1 contradicts it.
        QTest::newRow("type of another offer") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"1"_s, u"1"_s, u"mp4"_s, big) << u"INVALID_REQUEST"_s;
        QTest::newRow("no type") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"1"_s, QString(), u"mp4"_s, big) << u"INVALID_REQUEST"_s;
        QTest::newRow("movie id of another movie") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"2"_s, u"0"_s, u"mp4"_s, big) << u"INVALID_REQUEST"_s;
        QTest::newRow("bad file type") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"1"_s, u"0"_s, u"avi"_s, big) << u"INVALID_REQUEST"_s;
        // The file type is valid in general, but this movie has no such file, so the answer is
        // NOT_FOUND and not INVALID_REQUEST.
        QTest::newRow("no 3gp for this movie") << test << u"zarnel/purchase/91/1.xml?api=1.1"_s << buy(u"9"_s, u"0"_s, u"3gp"_s, big) << u"NOT_FOUND"_s;
        QTest::newRow("no free space given") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"1"_s, u"0"_s, u"mp4"_s, QString()) << u"INVALID_REQUEST"_s;
        QTest::newRow("free space not a number") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"1"_s, u"0"_s, u"mp4"_s, u"lots"_s) << u"INVALID_REQUEST"_s;
        // A readable number that is too small has its own status, apart from a missing or
        // unreadable one in the two rows above.
        QTest::newRow("too little space") << test << u"zarnel/purchase/11/1.xml?api=1.1"_s << buy(u"1"_s, u"0"_s, u"mp4"_s, u"1000"_s) << u"INSUFFICIENT_DISK_SPACE"_s;
        // The path names user 2 while the token belongs to user 1.
        QTest::newRow("user id of another user") << test << u"zarnel/purchase/11/2.xml?api=1.1"_s << buy(u"1"_s, u"0"_s, u"mp4"_s, big) << u"INVALID_REQUEST"_s;
        // This wallet holds 50.00, less than the 300 of the rental.
        QTest::newRow("wallet too low") << u"poor@norvi.local"_s << u"zarnel/purchase/11/2.xml?api=1.1"_s << buy(u"1"_s, u"0"_s, u"mp4"_s, big) << u"INSUFFICIENT_FUNDS"_s;
        // The same offer is paid in two ways: as mp4 from the wallet, which is too low, and as 3gp
        // in the next row from airtime, which succeeds.
        QTest::newRow("operator offer paid from the wallet") << u"poor@norvi.local"_s << u"zarnel/purchase/41/2.xml?api=1.1"_s << buy(u"4"_s, u"0"_s, u"mp4"_s, big) << u"INSUFFICIENT_FUNDS"_s;
        QTest::newRow("operator offer billed to airtime") << u"poor@norvi.local"_s << u"zarnel/purchase/41/2.xml?api=1.1"_s << buy(u"4"_s, u"0"_s, u"3gp"_s, big) << u"SUCCESS"_s;
        // Offer 14 exists but costs money, hence NOT_FREE. In the next row 71 is not the free
        // offer of movie 7, and only 74 is granted.
        QTest::newRow("free download of a paid movie") << test << u"zarnel/download/14/1.xml?api=1.1"_s << buy(u"1"_s, u"2"_s, u"mp4"_s, big) << u"NOT_FREE"_s;
        QTest::newRow("free download by product id") << test << u"zarnel/download/71/1.xml?api=1.1"_s << buy(u"7"_s, u"2"_s, u"mp4"_s, big) << u"NOT_FOUND"_s;
        QTest::newRow("free download") << test << u"zarnel/download/74/1.xml?api=1.1"_s << buy(u"7"_s, u"2"_s, u"mp4"_s, big) << u"SUCCESS"_s;
        QTest::newRow("trailer offer, little space") << test << u"kelvat/confirm_download/101.xml?api=1.1"_s << Form{{u"spaceAvailable"_s, u"10"_s}} << u"INSUFFICIENT_DISK_SPACE"_s;
        QTest::newRow("trailer offer") << test << u"kelvat/confirm_download/101.xml?api=1.1"_s << Form{{u"spaceAvailable"_s, big}} << u"SUCCESS"_s;
        QTest::newRow("trailer offer, no space given") << test << u"kelvat/confirm_download/101.xml?api=1.1"_s << Form() << u"INVALID_REQUEST"_s;
        // Music uses the field AvailableSpace, where movies and trailers use spaceAvailable. The
        // service expects each name in its own place.
        QTest::newRow("music offer, little space") << test << u"tamvor/confirm_download/3.xml?api=1.1"_s << Form{{u"AvailableSpace"_s, u"0"_s}} << u"INSUFFICIENT_DISK_SPACE"_s;
        QTest::newRow("music offer") << test << u"tamvor/confirm_download/3.xml?api=1.1"_s << Form{{u"AvailableSpace"_s, big}} << u"SUCCESS"_s;
        QTest::newRow("unknown music offer") << test << u"tamvor/confirm_download/999.xml?api=1.1"_s << Form{{u"AvailableSpace"_s, big}} << u"NOT_FOUND"_s;
        QTest::newRow("music grant, bad file type") << test << u"tamvor/download/3.xml?api=1.1"_s << Form{{u"fileType"_s, u""_s}} << u"INVALID_REQUEST"_s;
        QTest::newRow("completion of nothing") << test << u"zarnel/download_completed/11/1.xml"_s << Form() << u"NOT_FOUND"_s;
        // A readable id without a purchase gives ERROR, an unreadable one in the next row
        // INVALID_REQUEST.
        QTest::newRow("renewal of nothing") << test << u"zarnel/renew_purchase/77/1.xml?api=1.1"_s << Form() << u"ERROR"_s;
        QTest::newRow("renewal, bad id") << test << u"zarnel/renew_purchase/x/1.xml?api=1.1"_s << Form() << u"INVALID_REQUEST"_s;
        // An empty e-mail makes purchaseRefusals() skip the login, so this request comes from a
        // visitor.
        QTest::newRow("visitor completion") << QString() << u"kelvat/download_completed/101/1.xml?api=1.1"_s << Form() << u"LOGIN_REQUIRED"_s;
    }

    // Runs a request against fresh state, then looks at the home feed to see that a refusal left
    // nothing behind.
    void purchaseRefusals()
    {
        QFETCH(QString, email);
        QFETCH(QString, path);
        QFETCH(Form, form);
        QFETCH(QString, status);
        m_service.control(u"reset"_s);
        // The sample accounts used in these rows share one password, so a row needs to name only
        // the account.
        const QString token = email.isEmpty() ? QString() : login(email, u"secret123"_s);
        const QDomDocument answer = api(path, common(token) + form);
        QCOMPARE(ServiceProbe::status(answer), status);
        QVERIFY(!ServiceProbe::textAt(answer, u"statusMessage"_s).isEmpty());
        // Among the rows only the airtime one both succeeds and asks for 3gp, and its wallet still
        // shows the 50.00 it began with.
        if (status == u"SUCCESS"_s && form.contains({u"fileType"_s, u"3gp"_s})) // the operator bills it, not the wallet
            QCOMPARE(ServiceProbe::textAt(answer, u"balance"_s), u"N50.00"_s);
        if (status != u"SUCCESS"_s) { // a refusal takes nothing from the wallet
            const QDomDocument home = api(u"home/index.xml?api=1.1"_s, common(token));
            // No purchase may be listed after a refusal; the reset above makes none the starting
            // point.
            QVERIFY(ServiceProbe::countAt(home, u"movieProducts"_s, u"movie"_s) == 0);
        }
    }

    // Grants asked for without a session. Each row names the element in which its link arrives, as
    // that differs between movies, trailers and music.
    void visitorGrants_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("element");
        QTest::newRow("trailer") << u"kelvat/download/101.xml?api=1.1"_s << Form{{u"fileType"_s, u"mp4"_s}}
                                 << u"movie/Movie/trailer_url"_s;
        QTest::newRow("music video") << u"tamvor/download/4.xml?api=1.1"_s << Form{{u"fileType"_s, u"3gp"_s}}
                                     << u"tamvor/Tamvor/video_download_url"_s;
        // The word undefined stands in the path where a logged-in app sends its user id, and the
        // service accepts it for a visitor.
        QTest::newRow("rental") << u"zarnel/purchase/11/undefined.xml?api=1.1"_s
                                << Form{{u"id"_s, u"1"_s}, {u"type"_s, u"0"_s}, {u"fileType"_s, u"mp4"_s},
                                        {u"spaceAvailable"_s, u"100000000"_s}}
                                << u"movie/Movie/download_url"_s;
    }

    // A grant to a visitor also creates an account and returns its token, so the visitor is logged
    // in from then on. This follows that account until its profile is complete.
    void visitorGrants()
    {
        QFETCH(QString, path);
        QFETCH(Form, form);
        QFETCH(QString, element);
        m_service.control(u"reset"_s);
        const QDomDocument granted = api(path, common() + form);
        QCOMPARE(ServiceProbe::status(granted), u"SUCCESS"_s);
        QVERIFY(ServiceProbe::textAt(granted, element).startsWith(m_service.base() + u"media/"_s));
        // Marks the new account as incomplete; completing the profile below turns it to 0.
        QCOMPARE(ServiceProbe::textAt(granted, u"user/User/force_update"_s), u"1"_s);
        const QString token = ServiceProbe::textAt(granted, u"user/User/token"_s);
        const QString uid = ServiceProbe::textAt(granted, u"user/User/user_id"_s);
        QVERIFY(!token.isEmpty());
        // The highest sample account used in this class is 4, so a larger id belongs to an account
        // created by the grant.
        QVERIFY(uid.toInt() > 4);
        // The new account is a real one: its token opens the home feed, and its
        // profile can be completed once without a token.
        QCOMPARE(ServiceProbe::status(api(u"home/index.xml?api=1.1"_s, common(token))), u"SUCCESS"_s);
        // The profile form carries the user id in place of a token.
        const Form profile{{u"password"_s, u"guest-pass"_s}, {u"password_control"_s, u"guest-pass"_s},
                           {u"password_required"_s, u"1"_s}, {u"firstname"_s, u"Ngozi"_s},
                           {u"lastname"_s, u"Okeke"_s}, {u"gender"_s, u"F"_s}, {u"user_id"_s, uid},
                           {u"version"_s, version}, {u"platform"_s, u"Android"_s}};
        const QDomDocument updated = api(u"users/update_profile.xml?api=1.1"_s, profile);
        QCOMPARE(ServiceProbe::status(updated), u"SUCCESS"_s);
        QCOMPARE(ServiceProbe::textAt(updated, u"user/User/force_update"_s), u"0"_s);
        QCOMPARE(ServiceProbe::textAt(updated, u"user/User/name"_s), u"Ngozi Okeke"_s);
        // The same form a second time is refused, because the account is complete by now and may
        // no longer be changed without a token.
        QCOMPARE(ServiceProbe::status(api(u"users/update_profile.xml?api=1.1"_s, profile)), u"NOT_ALLOWED"_s);
    }

    // Account 1 is complete and account 4 is not. Names of 2 and 16 letters are refused and one of
    // 5 is accepted; a password of 5 characters is too short and one of 8 is enough.
    void profileUpdateRefusals_data()
    {
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("status");
        QTest::newRow("complete account without token") << u"1"_s << u"Tunde"_s << u"secret99"_s << u"secret99"_s << u"NOT_ALLOWED"_s;
        QTest::newRow("unknown user") << u"4000"_s << u"Tunde"_s << u"secret99"_s << u"secret99"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("no user id") << QString() << u"Tunde"_s << u"secret99"_s << u"secret99"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("short name") << u"4"_s << u"Tu"_s << u"secret99"_s << u"secret99"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("long name") << u"4"_s << u"Abcdefghijklmnop"_s << u"secret99"_s << u"secret99"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("passwords differ") << u"4"_s << u"Tunde"_s << u"secret99"_s << u"secret98"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("short password") << u"4"_s << u"Tunde"_s << u"abcde"_s << u"abcde"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("incomplete account") << u"4"_s << u"Tunde"_s << u"secret99"_s << u"secret99"_s << u"SUCCESS"_s;
    }

    // Judges a refusal by its effect as well as by its status.
    void profileUpdateRefusals()
    {
        QFETCH(QString, userId);
        QFETCH(QString, firstName);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, status);
        m_service.control(u"reset"_s);
        const QDomDocument answer = api(u"users/update_profile.xml?api=1.1"_s,
                                        {{u"password"_s, password}, {u"password_control"_s, confirmation},
                                         {u"password_required"_s, u"1"_s}, {u"firstname"_s, firstName},
                                         {u"lastname"_s, u"Bello"_s}, {u"gender"_s, u"M"_s},
                                         {u"user_id"_s, userId}, {u"version"_s, version},
                                         {u"platform"_s, u"Android"_s}});
        QCOMPARE(ServiceProbe::status(answer), status);
        // Tries the row's password on the incomplete account. Rows aimed at another user have to
        // leave this account alone too, so the same test fits all of them.
        const bool changed = !login(u"incomplete@norvi.local"_s, password).isEmpty();
        QCOMPARE(changed, status == u"SUCCESS"_s);
    }

    // Walks through a registration in the order the service requires: submit the number, receive a
    // code, confirm it, then join. A join without the confirmed number is refused.
    void registrationWithCode()
    {
        m_service.control(u"reset"_s);
        // A GET request, so it goes through the probe and not through api(), which posts.
        const ServiceProbe::Result pre = m_probe->get(u"api/users/pre_register.xml?api=1.1"_s);
        const QDomDocument preAnswer = ServiceProbe::parse(pre.body);
        // The headers element stays empty as long as no number is reported by the network;
        // registrationWithNetworkNumber() shows the other case.
        QVERIFY(ServiceProbe::elementAt(preAnswer, u"headers"_s).firstChildElement().isNull());
        // This is the id of a country in the list, not its calling code, which is 234.
        QCOMPARE(ServiceProbe::textAt(preAnswer, u"user_country/country_id"_s), u"160"_s);
        QVERIFY(ServiceProbe::countAt(preAnswer, QString(), u"countries"_s) >= 10);

        // There is no account yet, so these requests carry no token field.
        const Form device{{u"version"_s, version}, {u"platform"_s, u"Android"_s}};
        const QDomDocument submitted = api(u"users/submit_mobile_no_new.xml"_s,
                                           Form{{u"country2"_s, u"160"_s}, {u"phone"_s, u"8031234567"_s}} + device);
        QCOMPARE(ServiceProbe::status(submitted), u"SUCCESS"_s);
        // Reads the code that a real service would send by message. The number is given with its
        // calling code here and with a leading 0 further down, and both find the entry.
        const QString firstCode = QString::fromUtf8(m_service.control(u"codes?phone=2348031234567"_s));
        // Exactly six characters, with no newline after them, unlike the ok answers of the control
        // address.
        QCOMPARE(firstCode.size(), 6);

        // A resend replaces the code; the first one no longer works.
        QCOMPARE(ServiceProbe::status(api(u"users/resend_code_new/8031234567.xml?api=1.1"_s, device)), u"SUCCESS"_s);
        const QString code = QString::fromUtf8(m_service.control(u"codes?phone=08031234567"_s));
        QCOMPARE(code.size(), 6);
        const Form verifyForm = Form{{u"phone"_s, u"8031234567"_s}} + device;
        // Two codes drawn in a row may be equal. The first would then still be valid, so the check
        // is left out in that case.
        if (code != firstCode)
            QCOMPARE(ServiceProbe::status(api(u"users/verify_mobile_no.xml?api=1.1"_s,
                                              Form{{u"verification_code"_s, firstCode}} + verifyForm)),
                     u"INVALID_CODE"_s);
        QCOMPARE(ServiceProbe::status(api(u"users/verify_mobile_no.xml?api=1.1"_s,
                                          Form{{u"verification_code"_s, code}} + verifyForm)),
                 u"SUCCESS"_s);

        // The join repeats the confirmed code. The password holds a space and an ampersand, which
        // have to survive form encoding.
        const Form bio{{u"password"_s, u"pass word&1"_s}, {u"password_control"_s, u"pass word&1"_s},
                       {u"firstname"_s, u"Chioma"_s}, {u"lastname"_s, u"Eze"_s}, {u"gender"_s, u"F"_s},
                       {u"version"_s, version}, {u"platform"_s, u"Android"_s}, {u"phone"_s, u"8031234567"_s},
                       {u"country2"_s, u"160"_s}, {u"verification_code"_s, code}};
        const QDomDocument joined = api(u"users/join_new.xml?api=1.1"_s, bio);
        QCOMPARE(ServiceProbe::status(joined), u"SUCCESS"_s);
        // Entered without a prefix, the number is stored in its international form.
        QCOMPARE(ServiceProbe::textAt(joined, u"user/User/phone"_s), u"2348031234567"_s);
        QCOMPARE(ServiceProbe::textAt(joined, u"user/Wallet/user_balance"_s), u"1000.00"_s);
        // Logs in with the local form of the number, which also proves that the password was
        // stored unaltered.
        QVERIFY(!login(u"08031234567"_s, u"pass word&1"_s).isEmpty());
        // The number is now taken.
        QCOMPARE(ServiceProbe::status(api(u"users/join_new.xml?api=1.1"_s, bio)), u"UNVERIFIED_MOBILE"_s);
        // A registered number is now refused at the first step, before any code is made.
        QCOMPARE(ServiceProbe::status(api(u"users/submit_mobile_no_new.xml"_s,
                                          Form{{u"country2"_s, u"160"_s}, {u"phone"_s, u"8031234567"_s}} + device)),
                 u"MOBILE_EXISTS"_s);
    }

    // The sample data holds one number that is verified but has no account and one that is
    // registered. The rows use them to reach later steps without going through the earlier ones.
    void registrationRefusals_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("status");
        // No new code is needed for this number, and the status lets the app go straight on to the
        // join.
        QTest::newRow("submit, verified number") << u"users/submit_mobile_no_new.xml"_s
                                                 << Form{{u"country2"_s, u"160"_s}, {u"phone"_s, u"8000000009"_s}} << u"VERIFIED"_s;
        QTest::newRow("submit, registered number") << u"users/submit_mobile_no_new.xml"_s
                                                   << Form{{u"country2"_s, u"160"_s}, {u"phone"_s, u"8000000001"_s}} << u"MOBILE_EXISTS"_s;
        QTest::newRow("submit, no country") << u"users/submit_mobile_no_new.xml"_s
                                            << Form{{u"phone"_s, u"8031234567"_s}} << u"INVALID_REQUEST"_s;
        QTest::newRow("submit, letters") << u"users/submit_mobile_no_new.xml"_s
                                         << Form{{u"country2"_s, u"160"_s}, {u"phone"_s, u"80312abc"_s}} << u"INVALID_REQUEST"_s;
        QTest::newRow("verify, nothing pending") << u"users/verify_mobile_no.xml?api=1.1"_s
                                                 << Form{{u"verification_code"_s, u"123456"_s}, {u"phone"_s, u"8099999999"_s}} << u"NOT_FOUND"_s;
        QTest::newRow("verify, no code") << u"users/verify_mobile_no.xml?api=1.1"_s
                                         << Form{{u"phone"_s, u"8000000009"_s}} << u"INVALID_REQUEST"_s;
        // The resend path carries the number in its address, so the row needs no form fields of
        // its own.
        QTest::newRow("resend, nothing pending") << u"users/resend_code_new/8099999999.xml?api=1.1"_s << Form() << u"NOT_FOUND"_s;
        QTest::newRow("resend, bad number") << u"users/resend_code_new/abc.xml?api=1.1"_s << Form() << u"INVALID_REQUEST"_s;
        // A join of a named person with a password for phone; without drops
        // fields, extra adds some.
        const auto join = [](const QString &phone, const Form &extra = {}, const QStringList &without = {}) {
            Form form{{u"password"_s, u"secret99"_s}, {u"password_control"_s, u"secret99"_s},
                      {u"firstname"_s, u"Amaka"_s}, {u"lastname"_s, u"Obi"_s}, {u"gender"_s, u"F"_s},
                      {u"phone"_s, phone}, {u"country2"_s, u"160"_s}};
            // The fields are dropped first and the extra ones appended after, so an extra field is
            // never removed by the same call.
            form.removeIf([&](const QPair<QString, QString> &field) { return without.contains(field.first); });
            return form + extra;
        };
        const QString joinPath = u"users/join_new.xml?api=1.1"_s;
        QTest::newRow("join, unverified") << joinPath << join(u"8077777777"_s) << u"UNVERIFIED_MOBILE"_s;
        // The full form succeeds for the verified number. The next row leaves out only the gender
        // and is refused.
        QTest::newRow("join, verified earlier") << joinPath << join(u"8000000009"_s) << u"SUCCESS"_s;
        QTest::newRow("join, no gender") << joinPath << join(u"8000000009"_s, {}, {u"gender"_s}) << u"INVALID_REQUEST"_s;
        // The form claims that the network reported the number, but the service has no such report
        // and so treats the number as unverified.
        QTest::newRow("join, network number not reported")
            << joinPath << join(u"8066666666"_s, {{u"header_enrichment"_s, u"1"_s}, {u"country"_s, u"234"_s}})
            << u"UNVERIFIED_MOBILE"_s;
        // A Facebook join needs no password, so both password fields are left out. What remains
        // wrong is the e-mail, which already has an account.
        QTest::newRow("join, facebook e-mail taken")
            << joinPath
            << join(u"8000000009"_s, {{u"is_facebook"_s, u"1"_s}, {u"email"_s, u"fb@norvi.local"_s}},
                    {u"password"_s, u"password_control"_s})
            << u"INVALID_REQUEST"_s;
        QTest::newRow("change number, nothing pending") << u"users/change_mobile_no_new.xml?api=1.1"_s
                                                        << Form{{u"calling_code"_s, u"234"_s}, {u"old_mobile"_s, u"8099999999"_s},
                                                                {u"new_mobile"_s, u"8088888888"_s}} << u"NOT_FOUND"_s;
        // The number itself is acceptable here; only the confirmation method is unknown.
        QTest::newRow("change number, bad method") << u"users/change_mobile_no_new.xml?api=1.1"_s
                                                   << Form{{u"calling_code"_s, u"234"_s}, {u"old_mobile"_s, u"8000000009"_s},
                                                           {u"new_mobile"_s, u"8088888888"_s}, {u"confirmation_method"_s, u"pigeon"_s}}
                                                   << u"INVALID_REQUEST"_s;
    }

    // Adds the version and platform to the form of the row, so the rows list only what matters to
    // them.
    void registrationRefusals()
    {
        QFETCH(QString, path);
        QFETCH(Form, form);
        QFETCH(QString, status);
        // One row joins with the verified number and uses it up, so the rows after it need the
        // sample data restored.
        m_service.control(u"reset"_s);
        const QDomDocument answer = api(path, form + Form{{u"version"_s, version}, {u"platform"_s, u"Android"_s}});
        QCOMPARE(ServiceProbe::status(answer), status);
        QVERIFY(!ServiceProbe::textAt(answer, u"statusMessage"_s).isEmpty());
    }

    // When the network itself reports the phone number, a join needs no code: the form says so and
    // the reported number vouches for it.
    void registrationWithNetworkNumber()
    {
        m_service.control(u"reset"_s);
        // Plays the part of the mobile network, which would add the number to the requests.
        m_service.control(u"msisdn"_s, {{u"number"_s, u"2348035550000"_s}});
        const QDomDocument pre = ServiceProbe::parse(m_probe->get(u"api/users/pre_register.xml?api=1.1"_s).body);
        QCOMPARE(ServiceProbe::textAt(pre, u"headers/HTTP_MSISDN"_s), u"2348035550000"_s);
        // There is no verification code in this form. Calling code and phone together give the
        // reported number.
        const QDomDocument joined = api(u"users/join_new.xml?api=1.1"_s,
                                        {{u"password"_s, u"secret99"_s}, {u"password_control"_s, u"secret99"_s},
                                         {u"firstname"_s, u"Bayo"_s}, {u"lastname"_s, u"Ade"_s}, {u"gender"_s, u"M"_s},
                                         {u"version"_s, version}, {u"platform"_s, u"Android"_s},
                                         {u"header_enrichment"_s, u"1"_s}, {u"country"_s, u"234"_s},
                                         {u"phone"_s, u"8035550000"_s}, {u"country2"_s, u"160"_s}});
        QCOMPARE(ServiceProbe::status(joined), u"SUCCESS"_s);
        QCOMPARE(ServiceProbe::textAt(joined, u"user/User/phone"_s), u"2348035550000"_s);
        // Withdraws the number again, both to see the element become empty and to leave none
        // behind for the cases after this one.
        m_service.control(u"msisdn"_s, {{u"number"_s, QString()}});
        const QDomDocument plain = ServiceProbe::parse(m_probe->get(u"api/users/pre_register.xml?api=1.1"_s).body);
        QVERIFY(ServiceProbe::elementAt(plain, u"headers"_s).firstChildElement().isNull());
    }

    // Replaces the number of a registration that is still waiting for its code, here with one from
    // another country.
    void changeOfNumber()
    {
        m_service.control(u"reset"_s);
        const Form device{{u"version"_s, version}, {u"platform"_s, u"Android"_s}};
        // Creates the waiting registration. Its answer is not checked, since the change below
        // would be NOT_FOUND without it.
        api(u"users/submit_mobile_no_new.xml"_s, Form{{u"country2"_s, u"160"_s}, {u"phone"_s, u"8031110000"_s}} + device);
        const QDomDocument changed = api(u"users/change_mobile_no_new.xml?api=1.1"_s,
                                         device + Form{{u"calling_code"_s, u"233"_s}, {u"old_mobile"_s, u"8031110000"_s},
                                                       {u"new_mobile"_s, u"241112222"_s},
                                                       {u"confirmation_method"_s, u"call"_s}});
        QCOMPARE(ServiceProbe::status(changed), u"SUCCESS"_s);
        // The code is filed under the new calling code and number, even though a call was chosen
        // as the way to deliver it.
        const QString code = QString::fromUtf8(m_service.control(u"codes?phone=233241112222"_s));
        QCOMPARE(code.size(), 6);
        QCOMPARE(ServiceProbe::status(api(u"users/resend_code_new/241112222.xml?api=1.1"_s, device)), u"SUCCESS"_s);
        // The waiting entry has moved and was not copied: the new number can ask for another code,
        // the old one no longer can.
        QCOMPARE(ServiceProbe::status(api(u"users/resend_code_new/8031110000.xml?api=1.1"_s, device)), u"NOT_FOUND"_s);
    }

    // Recovery takes two steps: the new password is handed in first and takes effect only when the
    // code confirms it. Until then the old one keeps working.
    void passwordRecovery()
    {
        m_service.control(u"reset"_s);
        const Form device{{u"version"_s, version}, {u"platform"_s, u"Android"_s}};
        const QDomDocument unknown = api(u"users/recover_password.xml?api=1.1"_s,
                                         common() + Form{{u"is_mobile"_s, u"1"_s}, {u"mobile_no"_s, u"08099999999"_s},
                                                         {u"password"_s, u"brandnew1"_s}});
        // An unknown number has a status of its own, unlike a login, where the reason for the
        // refusal is not told.
        QCOMPARE(ServiceProbe::status(unknown), u"INVALID_MOBILE"_s);
        const QDomDocument asked = api(u"users/recover_password.xml?api=1.1"_s,
                                       common() + Form{{u"is_mobile"_s, u"1"_s}, {u"mobile_no"_s, u"08000000001"_s},
                                                       {u"password"_s, u"brandnew1"_s}});
        QCOMPARE(ServiceProbe::status(asked), u"SUCCESS"_s);
        const QString code = QString::fromUtf8(m_service.control(u"codes?phone=08000000001"_s));
        QCOMPARE(code.size(), 6);
        // Picks a code that is certain to differ from the real one, whatever that is.
        const QString wrong = code == u"000000"_s ? u"111111"_s : u"000000"_s;
        // A wrong code is refused but does not use up the waiting change, as the right one still
        // works below.
        QCOMPARE(ServiceProbe::status(api(u"users/activate_new_password.xml?api=1.1"_s,
                                          device + Form{{u"reset_code"_s, wrong}, {u"mobile_no"_s, u"08000000001"_s}})),
                 u"INVALID_CODE"_s);
        QVERIFY(!login(u"test@norvi.local"_s, u"secret123"_s).isEmpty()); // unchanged until activated
        QCOMPARE(ServiceProbe::status(api(u"users/activate_new_password.xml?api=1.1"_s,
                                          device + Form{{u"reset_code"_s, code}, {u"mobile_no"_s, u"08000000001"_s}})),
                 u"SUCCESS"_s);
        // The old password has to stop working, not merely the new one start.
        QVERIFY(login(u"test@norvi.local"_s, u"secret123"_s).isEmpty());
        QVERIFY(!login(u"test@norvi.local"_s, u"brandnew1"_s).isEmpty());
        // The code is used up.
        QCOMPARE(ServiceProbe::status(api(u"users/activate_new_password.xml?api=1.1"_s,
                                          device + Form{{u"reset_code"_s, code}, {u"mobile_no"_s, u"08000000001"_s}})),
                 u"NOT_FOUND"_s);
    }

    // The new password contains an ampersand, an equals sign and a space, which would break up the
    // address if they were not encoded.
    void changePassword_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("userId");
        QTest::addColumn<QString>("status");
        QTest::newRow("changed") << u"secret123"_s << u"a&b=c d"_s << u"1"_s << u"SUCCESS"_s;
        QTest::newRow("wrong current") << u"secret999"_s << u"a&b=c d"_s << u"1"_s << u"INVALID_PASSWORD"_s;
        QTest::newRow("short new") << u"secret123"_s << u"abc"_s << u"1"_s << u"INVALID_REQUEST"_s;
        QTest::newRow("unknown user") << u"secret123"_s << u"a&b=c d"_s << u"77"_s << u"INVALID_REQUEST"_s;
    }

    // This request carries its values in the address, not in the form, so they are encoded here by
    // hand.
    void changePassword()
    {
        QFETCH(QString, current);
        QFETCH(QString, newPassword);
        QFETCH(QString, userId);
        QFETCH(QString, status);
        m_service.control(u"reset"_s);
        const auto encode = [](const QString &value) { return QString::fromUtf8(QUrl::toPercentEncoding(value)); };
        // The three values are filled in by one arg() call. Chained calls would search the text
        // already inserted, and an encoded password such as a%26b%3Dc%20d contains sequences that
        // look like place markers.
        const QString path = u"users/change_password.xml?api=1.1&password=%1&new_password=%2&user_id=%3"
                             "&platform=Android&version=1.1.58"_s.arg(encode(current), encode(newPassword), userId);
        const QDomDocument answer = api(path, {{u"version"_s, version}, {u"platform"_s, u"Android"_s}});
        QCOMPARE(ServiceProbe::status(answer), status);
        // Logs in with the new password to see whether it really took effect, which it may do only
        // in the successful row.
        QCOMPARE(login(u"test@norvi.local"_s, newPassword).isEmpty(), status != u"SUCCESS"_s);
    }

    // Purchases and sessions outlive the process, and only a reset removes them.
    void stateSurvivesARestartAndResetClearsIt()
    {
        m_service.control(u"reset"_s);
        const QString token = login(u"test@norvi.local"_s, u"secret123"_s);
        api(u"zarnel/purchase/11/1.xml?api=1.1"_s, common(token) + Form{{u"id"_s, u"1"_s}, {u"type"_s, u"0"_s},
                                                                        {u"fileType"_s, u"mp4"_s},
                                                                        {u"spaceAvailable"_s, u"100000000"_s}});
        m_service.stop();
        // Starts the service again on the state it left behind.
        QVERIFY(m_service.start());
        // The old probe holds the address from before the restart.
        m_probe = std::make_unique<ServiceProbe>(m_service.base());
        const QDomDocument home = api(u"home/index.xml?api=1.1"_s, common(token));
        // The token issued before the restart is still accepted, and the rent stays charged: 5000
        // - 300 = 4700.
        QCOMPARE(ServiceProbe::textAt(home, u"balance"_s), u"N4700.00"_s);
        QCOMPARE(ServiceProbe::countAt(home, u"movieProducts"_s, u"movie"_s), 1);
        m_service.control(u"reset"_s);
        // The same token is now unknown, which is why other cases log in only after their reset.
        QCOMPARE(ServiceProbe::status(api(u"home/index.xml?api=1.1"_s, common(token))), u"INVALID_TOKEN"_s);
    }

    // Faults given at the start are active from the first request on. Each option is one argument
    // of comma-separated pairs, so a value may contain a space.
    void faultsFromTheCommandLine()
    {
        // A second service beside the shared one, with its own probe, since api() talks to the
        // shared one. It ends with this scope.
        DevService started({u"--fault"_s, u"path=api/home/index.xml,kind=status,value=UPGRADE REQUIRED"_s,
                            u"--fault"_s, u"path=media/,kind=drop,value=10"_s});
        QVERIFY(started.isRunning());
        ServiceProbe probe(started.base());
        const auto home = probe.post(u"api/home/index.xml?api=1.1"_s, common());
        QCOMPARE(ServiceProbe::status(ServiceProbe::parse(home.body)), u"UPGRADE REQUIRED"_s);
        // Cut after 10 of 500 bytes, so the second option was taken as well as the first.
        QCOMPARE(probe.get(u"media/gen-500.bin"_s).body.size(), 10);
    }
};

// No window is needed, so the tests run on a plain core application; decoding pictures with QImage
// works without a display.
QTEST_GUILESS_MAIN(DevServiceTest)
#include "tst_devservice.moc"
