#include "DevService.h"
#include "ServiceProbe.h"

#include <QElapsedTimer>
#include <QImage>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

using Form = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(Form)

namespace {

const QString version = u"1.1.58"_s;

Form common(const QString &token = {})
{
    return {{u"token"_s, token}, {u"version"_s, version}, {u"platform"_s, u"Android"_s}};
}

bool matchesPattern(const QByteArray &bytes, qint64 offset)
{
    for (qint64 i = 0; i < bytes.size(); ++i) {
        const qint64 index = offset + i;
        if (static_cast<unsigned char>(bytes[i]) != (index * 131 + (index >> 12)) % 251)
            return false;
    }
    return true;
}

} // namespace

// The development service over real loopback HTTP: its answers, pictures,
// media ranges, faults, account and purchase flows, and its refusals.
class DevServiceTest : public QObject
{
    Q_OBJECT

private:
    DevService m_service;
    std::unique_ptr<ServiceProbe> m_probe;

    QDomDocument api(const QString &path, const Form &form, ServiceProbe::Result *raw = nullptr)
    {
        const ServiceProbe::Result result = m_probe->post(u"api/"_s + path, form);
        if (raw)
            *raw = result;
        bool ok = false;
        QDomDocument document = ServiceProbe::parse(result.body, &ok);
        if (!ok)
            qWarning("not XML: %s", result.body.left(200).constData());
        return document;
    }

    QString login(const QString &email, const QString &password)
    {
        const QDomDocument answer = api(u"users/login.xml?api=1.1"_s,
                                        {{u"email"_s, email}, {u"password"_s, password}, {u"version"_s, version},
                                         {u"platform"_s, u"Android"_s}, {u"imei"_s, u"000000000000000"_s}});
        return ServiceProbe::textAt(answer, u"user/User/token"_s);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(m_service.isRunning(), "norvi-devservice did not start");
        m_probe = std::make_unique<ServiceProbe>(m_service.base());
    }

    // Faults are cheap to clear before every case; the state is reset only by
    // the cases that change it, since reseeding hashes the sample passwords.
    void init()
    {
        m_service.clearFaults();
    }

    void catalogueAnswers_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<Form>("form");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("expected");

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
        QTest::newRow("zarnel search") << u"zarnel.xml?keyword=harbour&api=1.1"_s << listForm
                                       << u"SUCCESS"_s << u"moviesPaging/display"_s << u"hidden"_s;
        QTest::newRow("search keyword with & and spaces") << u"zarnel.xml?keyword=a%20%26%20b&api=1.1"_s
                                                          << listForm << u"SUCCESS"_s << u"total"_s
                                                          << u"0 result(s) found for \"a & b\""_s;
        QTest::newRow("search without keyword") << u"kelvat.xml?api=1.1"_s << listForm
                                                << u"INVALID_REQUEST"_s << u"caption"_s << u"Request Error"_s;
        QTest::newRow("product") << u"zarnel/view/1.xml?api=1.1"_s << common() + Form{{u"store"_s, {}}}
                                 << u"SUCCESS"_s << u"movie/Movie/movie_title"_s << u"The Silent Harbour"_s;
        QTest::newRow("product rent price") << u"zarnel/view/1.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                            << u"movie/RentProduct/MovieProduct/price"_s << u"N300.00"_s;
        QTest::newRow("product free offer id") << u"zarnel/view/7.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                               << u"movie/RentProduct/id"_s << u"74"_s;
        QTest::newRow("product without buy offer") << u"zarnel/view/5.xml?api=1.1"_s << common()
                                                   << u"SUCCESS"_s << u"movie/BuyProduct"_s << u"0"_s;
        QTest::newRow("trailer product type") << u"zarnel/view/101.xml?api=1.1"_s << common() << u"SUCCESS"_s
                                              << u"movie/MovieType/type_name"_s << u"Kelvat"_s;
        QTest::newRow("unknown product") << u"zarnel/view/999.xml?api=1.1"_s << common() << u"NOT_FOUND"_s
                                         << u"caption"_s << u"Not Found"_s;
        QTest::newRow("malformed product id") << u"zarnel/view/abc.xml?api=1.1"_s << common()
                                              << u"INVALID_REQUEST"_s << u"caption"_s << u"Request Error"_s;
        QTest::newRow("negative product id") << u"zarnel/view/-3.xml?api=1.1"_s << common()
                                             << u"INVALID_REQUEST"_s << u"caption"_s << u"Request Error"_s;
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
        QTest::newRow("old version") << u"home/index.xml?api=1.1"_s
                                     << Form{{u"token"_s, {}}, {u"version"_s, u"1.1.57"_s}, {u"platform"_s, u"Android"_s}}
                                     << u"UPGRADE REQUIRED"_s << u"caption"_s << u"Upgrade Required"_s;
        QTest::newRow("newer version") << u"home/index.xml?api=1.1"_s
                                       << Form{{u"token"_s, {}}, {u"version"_s, u"1.2.0"_s}, {u"platform"_s, u"Android"_s}}
                                       << u"SUCCESS"_s << u"caption"_s << u"Home"_s;
        QTest::newRow("garbled version") << u"home/index.xml?api=1.1"_s
                                         << Form{{u"version"_s, u"x.y"_s}} << u"UPGRADE REQUIRED"_s
                                         << u"caption"_s << u"Upgrade Required"_s;
        QTest::newRow("unknown token") << u"home/index.xml?api=1.1"_s << common(u"not-a-token"_s)
                                       << u"INVALID_TOKEN"_s << u"caption"_s << u"Session Expired"_s;
        QTest::newRow("unknown token, music") << u"tamvor/index.xml?api=1.1"_s << common(u"not-a-token"_s)
                                              << u"INVALID_TOKEN"_s << u"caption"_s << u"Session Expired"_s;
        QTest::newRow("unknown endpoint") << u"zarnel/nothing.xml"_s << common() << u"NOT_FOUND"_s
                                          << u"caption"_s << u"Not Found"_s;
    }

    void catalogueAnswers()
    {
        QFETCH(QString, path);
        QFETCH(Form, form);
        QFETCH(QString, status);
        QFETCH(QString, element);
        QFETCH(QString, expected);
        const QDomDocument answer = api(path, form);
        QCOMPARE(ServiceProbe::status(answer), status);
        QVERIFY(!ServiceProbe::elementAt(answer, u"statusMessage"_s).isNull());
        QCOMPARE(ServiceProbe::textAt(answer, element), expected);
    }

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
        QTest::newRow("hot list") << u"tamvor/index.xml?api=1.1"_s << QString() << u"hotBox"_s << 36;
        QTest::newRow("new list") << u"tamvor/index.xml?api=1.1"_s << QString() << u"inBox"_s << 32;
        QTest::newRow("general list") << u"tamvor/index.xml?api=1.1"_s << QString() << u"general"_s << 40;
        QTest::newRow("detail adverts") << u"home/index.xml?api=1.1"_s << u"adverts/AndroidMovieDetailsPage"_s
                                        << u"ActiveAdvert"_s << 2;
        QTest::newRow("advert places") << u"home/index.xml?api=1.1"_s << u"adverts"_s << u"advertsNodes"_s << 4;
    }

    void listSizes()
    {
        QFETCH(QString, path);
        QFETCH(QString, list);
        QFETCH(QString, element);
        QFETCH(int, count);
        const QDomDocument answer = api(path, common() + Form{{u"section"_s, u"movies"_s}});
        QCOMPARE(ServiceProbe::status(answer), u"SUCCESS"_s);
        QCOMPARE(ServiceProbe::countAt(answer, list, element), count);
    }

    void musicSearch()
    {
        const QDomDocument all = api(u"tamvor/index.xml?api=1.1"_s, common());
        const QString title = ServiceProbe::textAt(all, u"hotBox/Tamvor/music_title"_s);
        const QDomDocument found = api(u"tamvor/tamvor_search.xml?api=1.1"_s,
                                       {{u"section"_s, u"Thumbs"_s}, {u"version"_s, version},
                                        {u"platform"_s, u"Android"_s}, {u"keyword"_s, title}});
        QCOMPARE(ServiceProbe::status(found), u"SUCCESS"_s);
        const int records = ServiceProbe::textAt(found, u"recordCount"_s).toInt();
        QVERIFY(records >= 1);
        QCOMPARE(ServiceProbe::countAt(found, u"videos"_s, u"Tamvor"_s), records);
        const QDomDocument none = api(u"tamvor/tamvor_search.xml?api=1.1"_s,
                                      common() + Form{{u"keyword"_s, u"zzzz-nothing"_s}});
        QCOMPARE(ServiceProbe::textAt(none, u"recordCount"_s), u"0"_s);
    }

    void imageScript_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("movie tile") << u"src=files/artwork/zarnel-1.jpg&w=160&h=240"_s << 200 << QByteArray("jpeg") << QSize(160, 240);
        QTest::newRow("png artwork") << u"src=files/artwork/poster.png&w=200&h=300"_s << 200 << QByteArray("png") << QSize(200, 300);
        QTest::newRow("clip") << u"src=files/ombrel/ombrel-3.jpg&w=210&h=140"_s << 200 << QByteArray("jpeg") << QSize(210, 140);
        QTest::newRow("music, leading slash") << u"src=/files/tamvor/tamvor-4.jpg&w=210&h=140"_s << 200 << QByteArray("jpeg") << QSize(210, 140);
        QTest::newRow("banner") << u"src=files/banners/banner-2.jpg&w=660&h=300"_s << 200 << QByteArray("jpeg") << QSize(660, 300);
        QTest::newRow("one pixel") << u"src=files/artwork/zarnel-1.png&w=1&h=1"_s << 200 << QByteArray("png") << QSize(1, 1);
        QTest::newRow("zero width") << u"src=files/artwork/zarnel-1.jpg&w=0&h=240"_s << 400 << QByteArray() << QSize();
        QTest::newRow("huge") << u"src=files/artwork/zarnel-1.jpg&w=50000&h=240"_s << 400 << QByteArray() << QSize();
        QTest::newRow("text size") << u"src=files/artwork/zarnel-1.jpg&w=abc&h=240"_s << 400 << QByteArray() << QSize();
        QTest::newRow("unknown folder") << u"src=files/secret/x.png&w=10&h=10"_s << 404 << QByteArray() << QSize();
        QTest::newRow("escape") << u"src=files/artwork/../../../etc/passwd&w=10&h=10"_s << 404 << QByteArray() << QSize();
        QTest::newRow("encoded escape") << u"src=files%2Fartwork%2F..%2F..%2Fx.png&w=10&h=10"_s << 404 << QByteArray() << QSize();
        QTest::newRow("no source") << u"w=10&h=10"_s << 404 << QByteArray() << QSize();
    }

    void imageScript()
    {
        QFETCH(QString, query);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        const ServiceProbe::Result result = m_probe->get(u"image.php?"_s + query);
        QCOMPARE(result.httpStatus, httpStatus);
        if (httpStatus != 200)
            return;
        QCOMPARE(result.headers.value("content-type"), "image/" + format);
        QImage picture;
        QVERIFY(picture.loadFromData(result.body, format.constData()));
        QCOMPARE(picture.size(), size);
    }

    void picturesDifferByName()
    {
        const QByteArray first = m_probe->get(u"image.php?src=files/artwork/zarnel-1.png&w=80&h=120"_s).body;
        const QByteArray again = m_probe->get(u"image.php?src=files/artwork/zarnel-1.png&w=80&h=120"_s).body;
        const QByteArray other = m_probe->get(u"image.php?src=files/artwork/zarnel-2.png&w=80&h=120"_s).body;
        QCOMPARE(first, again);
        QVERIFY(first != other);
    }

    void mediaRanges_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("length");
        const QString gen = u"gen-10000.bin"_s;
        QTest::newRow("whole") << gen << QByteArray() << 200 << QByteArray() << qint64(0) << qint64(10000);
        QTest::newRow("middle") << gen << QByteArray("bytes=100-199") << 206 << QByteArray("bytes 100-199/10000") << qint64(100) << qint64(100);
        QTest::newRow("open end") << gen << QByteArray("bytes=9000-") << 206 << QByteArray("bytes 9000-9999/10000") << qint64(9000) << qint64(1000);
        QTest::newRow("end equals size") << gen << QByteArray("bytes=120-10000") << 206 << QByteArray("bytes 120-9999/10000") << qint64(120) << qint64(9880);
        QTest::newRow("end past size") << gen << QByteArray("bytes=5000-999999") << 206 << QByteArray("bytes 5000-9999/10000") << qint64(5000) << qint64(5000);
        QTest::newRow("last byte") << gen << QByteArray("bytes=9999-10000") << 206 << QByteArray("bytes 9999-9999/10000") << qint64(9999) << qint64(1);
        QTest::newRow("suffix") << gen << QByteArray("bytes=-500") << 206 << QByteArray("bytes 9500-9999/10000") << qint64(9500) << qint64(500);
        QTest::newRow("start at size") << gen << QByteArray("bytes=10000-10000") << 416 << QByteArray("bytes */10000") << qint64(0) << qint64(-1);
        QTest::newRow("start past size") << gen << QByteArray("bytes=20000-") << 416 << QByteArray("bytes */10000") << qint64(0) << qint64(-1);
        QTest::newRow("malformed range") << gen << QByteArray("bytes=abc") << 200 << QByteArray() << qint64(0) << qint64(10000);
        QTest::newRow("reversed range") << gen << QByteArray("bytes=500-100") << 200 << QByteArray() << qint64(0) << qint64(10000);
        QTest::newRow("across a 4096 block") << u"gen-70000.bin"_s << QByteArray("bytes=4090-8200") << 206 << QByteArray("bytes 4090-8200/70000") << qint64(4090) << qint64(4111);
        QTest::newRow("empty body") << u"gen-0.bin"_s << QByteArray() << 200 << QByteArray() << qint64(0) << qint64(0);
        QTest::newRow("range on empty") << u"gen-0.bin"_s << QByteArray("bytes=0-") << 416 << QByteArray("bytes */0") << qint64(0) << qint64(-1);
    }

    void mediaRanges()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, range);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, contentRange);
        QFETCH(qint64, first);
        QFETCH(qint64, length);
        QMap<QByteArray, QByteArray> headers;
        if (!range.isEmpty())
            headers.insert("range", range); // the client sends the header name in lower case
        const ServiceProbe::Result result = m_probe->get(u"media/"_s + name, headers);
        QCOMPARE(result.httpStatus, httpStatus);
        QCOMPARE(result.headers.value("content-range"), contentRange);
        if (length < 0)
            return;
        QCOMPARE(result.headers.value("content-length").toLongLong(), length);
        QCOMPARE(result.body.size(), length);
        QVERIFY(matchesPattern(result.body, first));
    }

    void sampleVideos_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("brand");
        QTest::newRow("mp4") << u"sample.mp4"_s << QByteArray("video/mp4") << QByteArray("ftyp");
        QTest::newRow("3gp") << u"sample.3gp"_s << QByteArray("video/3gpp") << QByteArray("ftyp3gp");
    }

    void sampleVideos()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, brand);
        const ServiceProbe::Result whole = m_probe->get(u"media/"_s + name);
        if (whole.httpStatus == 404)
            QSKIP("the sample videos were not made (no ffmpeg at build time)");
        QCOMPARE(whole.httpStatus, 200);
        QCOMPARE(whole.headers.value("content-type"), contentType);
        QVERIFY(whole.body.mid(4, brand.size()) == brand);
        const qint64 size = whole.body.size();
        const ServiceProbe::Result tail = m_probe->get(u"media/"_s + name,
                                                       {{"Range", "bytes=" + QByteArray::number(size - 100) + '-'
                                                                      + QByteArray::number(size)}});
        QCOMPARE(tail.httpStatus, 206);
        QCOMPARE(tail.body, whole.body.right(100));
    }

    void largeGeneratedFile()
    {
        const qint64 size = Q_INT64_C(256) * 1024 * 1024;
        const QString name = u"media/gen-%1.bin"_s.arg(size);
        const ServiceProbe::Result head = m_probe->head(name);
        QCOMPARE(head.httpStatus, 200);
        QCOMPARE(head.headers.value("content-length").toLongLong(), size);
        QVERIFY(head.body.isEmpty());
        const ServiceProbe::Result tail = m_probe->get(name, {{"range", "bytes=" + QByteArray::number(size - 5000)
                                                                            + '-' + QByteArray::number(size)}});
        QCOMPARE(tail.httpStatus, 206);
        QCOMPARE(tail.body.size(), 5000);
        QVERIFY(matchesPattern(tail.body, size - 5000));
        const ServiceProbe::Result whole = m_probe->get(u"media/gen-33554432.bin"_s);
        QCOMPARE(whole.body.size(), 33554432);
        QVERIFY(matchesPattern(whole.body, 0));
    }

    void pathEscapes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("dot dot") << u"media/../devservice.db"_s;
        QTest::newRow("encoded dot dot") << u"media/%2e%2e/devservice.db"_s;
        QTest::newRow("encoded slashes") << u"media/..%2f..%2f..%2fetc%2fpasswd"_s;
        QTest::newRow("absolute") << u"media//etc/passwd"_s;
        QTest::newRow("backslash") << u"media/..%5c..%5cetc%5cpasswd"_s;
        QTest::newRow("hidden") << u"media/.hidden"_s;
        QTest::newRow("folder itself") << u"media/"_s;
        QTest::newRow("generated with sign") << u"media/gen-+5.bin"_s;
        QTest::newRow("generated too large") << u"media/gen-99999999999.bin"_s;
        QTest::newRow("nul byte") << u"media/sample.mp4%00.txt"_s;
    }

    void pathEscapes()
    {
        QFETCH(QString, path);
        const ServiceProbe::Result result = m_probe->get(path);
        QCOMPARE(result.httpStatus, 404);
        QVERIFY(!result.body.contains("root:"));
        QVERIFY(!result.body.contains("SQLite"));
    }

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
        QTest::newRow("status of our own") << u"status"_s << u"SERVICE_PAUSED"_s << 200 << u"SERVICE_PAUSED"_s;
        QTest::newRow("malformed") << u"malformed"_s << QString() << 200 << QString();
        QTest::newRow("http 500") << u"http-status"_s << u"500"_s << 500 << QString();
        QTest::newRow("http 404") << u"http-status"_s << u"404"_s << 404 << QString();
        QTest::newRow("delay") << u"delay"_s << u"300"_s << 200 << u"SUCCESS"_s;
    }

    void answeredFaults()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(int, httpStatus);
        QFETCH(QString, status);
        QCOMPARE(m_service.control(u"fault"_s, {{u"path"_s, u"api/home/index.xml"_s}, {u"kind"_s, kind},
                                               {u"value"_s, value}}),
                 QByteArray("ok\n"));
        QElapsedTimer clock;
        clock.start();
        const ServiceProbe::Result result = m_probe->post(u"api/home/index.xml?api=1.1"_s, common());
        QCOMPARE(result.httpStatus, httpStatus);
        if (kind == u"delay"_s)
            QVERIFY(clock.elapsed() >= value.toInt()); // the service held the answer at least that long
        bool parsed = false;
        const QDomDocument answer = ServiceProbe::parse(result.body, &parsed);
        QCOMPARE(parsed, !status.isEmpty());
        if (parsed)
            QCOMPARE(ServiceProbe::status(answer), status);

        // Another path is not touched, and clearing restores the path.
        QCOMPARE(ServiceProbe::status(api(u"zarnel/index/1.xml?api=1.1"_s, common())), u"SUCCESS"_s);
        m_service.clearFaults();
        QCOMPARE(ServiceProbe::status(api(u"home/index.xml?api=1.1"_s, common())), u"SUCCESS"_s);
    }

    void dropFault()
    {
        m_service.setFault(u"media/"_s, u"drop"_s, u"1000"_s);
        const ServiceProbe::Result cut = m_probe->get(u"media/gen-100000.bin"_s);
        QCOMPARE(cut.httpStatus, 200);
        QCOMPARE(cut.headers.value("content-length"), QByteArray("100000"));
        QCOMPARE(cut.body.size(), 1000);
        QVERIFY(cut.error != QNetworkReply::NoError);
        QVERIFY(matchesPattern(cut.body, 0));
        // A resumed request is cut after as many bytes of its own body.
        const ServiceProbe::Result resumed = m_probe->get(u"media/gen-100000.bin"_s, {{"range", "bytes=1000-100000"}});
        QCOMPARE(resumed.httpStatus, 206);
        QCOMPARE(resumed.body.size(), 1000);
        QVERIFY(matchesPattern(resumed.body, 1000));
    }

    void ignoreRangeFault()
    {
        m_service.setFault(u"media/gen-"_s, u"ignore-range"_s);
        const ServiceProbe::Result result = m_probe->get(u"media/gen-5000.bin"_s, {{"range", "bytes=100-"}});
        QCOMPARE(result.httpStatus, 200);
        QVERIFY(!result.headers.contains("content-range"));
        QCOMPARE(result.body.size(), 5000);
        QVERIFY(matchesPattern(result.body, 0));
    }

    void hangFault()
    {
        m_service.setFault(u"api/home/"_s, u"hang"_s);
        const ServiceProbe::Result result = m_probe->post(u"api/home/index.xml?api=1.1"_s, common(), 1000);
        QVERIFY(!result.finished);
        QVERIFY(result.body.isEmpty());
        // The service itself still answers other requests.
        QCOMPARE(ServiceProbe::status(api(u"zarnel/index/1.xml?api=1.1"_s, common())), u"SUCCESS"_s);
    }

    void countedFault()
    {
        QCOMPARE(m_service.control(u"fault"_s, {{u"path"_s, u"api/"_s}, {u"kind"_s, u"http-status"_s},
                                               {u"value"_s, u"503"_s}, {u"times"_s, u"1"_s}}),
                 QByteArray("ok\n"));
        QCOMPARE(m_probe->post(u"api/countries.xml?api=1.1"_s, {}).httpStatus, 503);
        QCOMPARE(m_probe->post(u"api/countries.xml?api=1.1"_s, {}).httpStatus, 200);
    }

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

    void faultRefusals()
    {
        QFETCH(Form, form);
        const ServiceProbe::Result result = m_probe->post(u"_control/fault"_s, form);
        QCOMPARE(result.httpStatus, 400);
        QVERIFY(m_service.control(u"faults"_s).isEmpty());
    }

    void faultsFromTheCommandLine()
    {
        DevService started({u"--fault"_s, u"path=api/home/index.xml,kind=status,value=UPGRADE REQUIRED"_s,
                            u"--fault"_s, u"path=media/,kind=drop,value=10"_s});
        QVERIFY(started.isRunning());
        ServiceProbe probe(started.base());
        const auto home = probe.post(u"api/home/index.xml?api=1.1"_s, common());
        QCOMPARE(ServiceProbe::status(ServiceProbe::parse(home.body)), u"UPGRADE REQUIRED"_s);
        QCOMPARE(probe.get(u"media/gen-500.bin"_s).body.size(), 10);
    }
};

QTEST_GUILESS_MAIN(DevServiceTest)
#include "tst_devservice.moc"
