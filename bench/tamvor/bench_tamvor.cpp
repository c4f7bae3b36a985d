// Rebuild of the music catalogue cache (addMusicVideoToTable: the answer's
// three lists read, tamvorcontent dropped, created and filled in one
// transaction, the page totals and the day stamp stored) from answers of 120,
// 1,000 and 10,000 videos, beside a plain prepared-statement loop inserting
// the same rows into the same table in one transaction on a file of the same
// directory, with the same journal settings. Rounds alternate which goes
// first; the median of each is compared.
// Prints, per size, both medians, the ratio and the cost per row; then how
// the ratio and the per-row cost grow from 120 to 10,000 videos. The last line
// is the ratio at 10,000 videos (goal: at most 2). It never fails on a slow
// round: the numbers are for reading.
#include "AppHarness.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"

#include "../common/Figures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>

namespace {

struct Video
{
    QString music_id, title, artist, artwork, videoURL, category;
    int views;
};

// The three lists split 30 / 20 / 50.
QList<Video> videos(int total)
{
    QList<Video> all;
    const int hot = total * 3 / 10, fresh = total / 5;
    for (int id = 1; id <= total; ++id) {
        const char *list = id <= hot ? "hotBox" : id <= hot + fresh ? "inBox" : "general";
        all.append({QString::number(id), QStringLiteral("Song number %1").arg(id), QStringLiteral("Artist %1").arg(id % 97),
                    QStringLiteral("tamvor-%1.jpg").arg(id), QStringLiteral("http://media.norvi.test/music/%1.mp4").arg(id),
                    QString::fromLatin1(list), 1000 + id % 900});
    }
    return all;
}

QByteArray answerOf(const QList<Video> &all)
{
    QByteArray xml = "<response><status>SUCCESS</status><caption>Tamvor</caption>";
    for (const Video &v : all)
        xml += QStringLiteral("<%1><Tamvor><music_id>%2</music_id><music_title>%3</music_title>"
                              "<music_artiste>%4</music_artiste><music_views>%5</music_views>"
                              "<music_filename>%6</music_filename><video_url>%7</video_url></Tamvor></%1>")
                   .arg(v.category, v.music_id, v.title, v.artist).arg(v.views).arg(v.artwork, v.videoURL).toUtf8();
    return xml + "</response>";
}

// The reference: the same table, the same rows, one transaction.
double referenceRebuild(QSqlDatabase &db, const QList<Video> &all)
{
    QElapsedTimer clock;
    clock.start();
    db.transaction();
    QSqlQuery(db).exec(QStringLiteral("DROP TABLE IF EXISTS tamvorcontent"));
    QSqlQuery(db).exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS tamvorcontent (id INTEGER PRIMARY KEY AUTOINCREMENT, music_id TEXT, "
        "title TEXT, artist TEXT, views REAL, artwork TEXT, videoURL TEXT, type REAL, category TEXT)"));
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("INSERT INTO tamvorcontent (music_id, title, artist, views, artwork, videoURL, type, "
                                  "category) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const Video &v : all) {
        insert.bindValue(0, v.music_id);
        insert.bindValue(1, v.title);
        insert.bindValue(2, v.artist);
        insert.bindValue(3, v.views);
        insert.bindValue(4, v.artwork);
        insert.bindValue(5, v.videoURL);
        insert.bindValue(6, 2);
        insert.bindValue(7, v.category);
        insert.exec();
    }
    insert.finish();
    db.commit();
    return clock.nsecsElapsed() / 1e6;
}

struct Result
{
    int videos;
    bench::Spread ours;
    bench::Spread reference;
    double ratio() const { return ours.med / reference.med; }
};

}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false;*.info=false");
    QGuiApplication app(argc, argv);
    AppHarness harness(deadServerBase());
    AppRoot &root = harness.start();
    harness.waitForHome();
    MusicCatalogue &music = root.catalogue().music();

    QSqlDatabase reference = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reference"));
    reference.setDatabaseName(harness.dataDir() + QStringLiteral("/reference.db"));
    reference.open();
    QSqlQuery(reference).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    QSqlQuery(reference).exec(QStringLiteral("PRAGMA synchronous=FULL"));

    QList<Result> results;
    for (const auto &[size, rounds] : {std::pair{120, 21}, std::pair{1000, 11}, std::pair{10000, 5}}) {
        const QList<Video> all = videos(size);
        const auto answer = ServiceAnswer::parse(answerOf(all));
        std::vector<double> ours, theirs;
        for (int round = 0; round < rounds; ++round) {
            const auto runOurs = [&] {
                QElapsedTimer clock;
                clock.start();
                music.addMusicVideoToTable(*answer);
                ours.push_back(clock.nsecsElapsed() / 1e6);
            };
            if (round % 2 == 0) {
                runOurs();
                theirs.push_back(referenceRebuild(reference, all));
            } else {
                theirs.push_back(referenceRebuild(reference, all));
                runOurs();
            }
        }
        const Result result{size, bench::spread(ours), bench::spread(theirs)};
        results.append(result);
    }
    std::printf("videos   rebuild ms (min/med/max)      plain SQLite ms (min/med/max)   ratio   per row us (ours / plain)\n");
    for (const Result &r : results)
        std::printf("%6d   %7.2f %7.2f %7.2f       %7.2f %7.2f %7.2f         %5.2f   %.2f / %.2f\n", r.videos, r.ours.min,
                    r.ours.med, r.ours.max, r.reference.min, r.reference.med, r.reference.max, r.ratio(),
                    1000 * r.ours.med / r.videos, 1000 * r.reference.med / r.videos);
    const Result &small = results.first();
    const Result &large = results.last();
    std::printf("growth 120 -> 10000 videos: ratio %.2f -> %.2f; per-row cost x%.2f (ours), x%.2f (plain SQLite)\n",
                small.ratio(), large.ratio(), (large.ours.med / large.videos) / (small.ours.med / small.videos),
                (large.reference.med / large.videos) / (small.reference.med / small.videos));
    std::printf("music cache rebuild 10000 videos / plain SQLite (goal <= 2): %.2f\n", large.ratio());
    harness.stop();
    return 0;
}
