// Rebuild of the music catalogue cache (addMusicVideoToTable: the answer's
// three lists read, tamvorcontent dropped, created and filled in one
// transaction, the page totals and the day stamp stored) from answers of 120,
// 1,000 and 10,000 videos, beside SQLite's own C interface inserting the same
// rows into the same table in one transaction, one prepared statement bound
// afresh for each row, on a file of the same directory with the same journal
// settings. Rounds alternate which goes first; the median of each is compared.
// Prints, per size, both medians, the ratio and the cost per row; then how
// the ratio and the per-row cost grow from 120 to 10,000 videos. The last line
// is the ratio at 10,000 videos (goal: at most 1.5). It never fails on a slow
// round: the numbers are for reading.
#include "AppHarness.h"

#include "catalogue/Catalogue.h"
#include "catalogue/MusicCatalogue.h"

#include "../common/Figures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <sqlite3.h>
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

void exec(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "reference: %s: %s\n", sql, sqlite3_errmsg(db));
}

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The reference: the same table, the same rows, one transaction, through
// SQLite's C interface.
double referenceRebuild(sqlite3 *db, const QList<Video> &all)
{
    QElapsedTimer clock;
    clock.start();
    exec(db, "BEGIN");
    exec(db, "DROP TABLE IF EXISTS tamvorcontent");
    exec(db, "CREATE TABLE IF NOT EXISTS tamvorcontent (id INTEGER PRIMARY KEY AUTOINCREMENT, music_id TEXT, "
             "title TEXT, artist TEXT, views REAL, artwork TEXT, videoURL TEXT, type REAL, category TEXT)");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO tamvorcontent (music_id, title, artist, views, artwork, videoURL, type, "
                           "category) VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    for (const Video &v : all) {
        bindText(insert, 1, v.music_id);
        bindText(insert, 2, v.title);
        bindText(insert, 3, v.artist);
        sqlite3_bind_int(insert, 4, v.views);
        bindText(insert, 5, v.artwork);
        bindText(insert, 6, v.videoURL);
        sqlite3_bind_int(insert, 7, 2);
        bindText(insert, 8, v.category);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "reference: insert: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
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

    sqlite3 *reference = nullptr;
    if (sqlite3_open((harness.dataDir() + QStringLiteral("/reference.db")).toUtf8().constData(), &reference) != SQLITE_OK) {
        std::fprintf(stderr, "the reference database could not be opened\n");
        return 1;
    }
    exec(reference, "PRAGMA journal_mode=WAL");
    exec(reference, "PRAGMA synchronous=FULL");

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
    std::printf("videos   rebuild ms (min/med/max)      SQLite C API ms (min/med/max)   ratio   per row us (ours / C API)\n");
    for (const Result &r : results)
        std::printf("%6d   %7.2f %7.2f %7.2f       %7.2f %7.2f %7.2f         %5.2f   %.2f / %.2f\n", r.videos, r.ours.min,
                    r.ours.med, r.ours.max, r.reference.min, r.reference.med, r.reference.max, r.ratio(),
                    1000 * r.ours.med / r.videos, 1000 * r.reference.med / r.videos);
    const Result &small = results.first();
    const Result &large = results.last();
    std::printf("growth 120 -> 10000 videos: ratio %.2f -> %.2f; per-row cost x%.2f (ours), x%.2f (SQLite C API)\n",
                small.ratio(), large.ratio(), (large.ours.med / large.videos) / (small.ours.med / small.videos),
                (large.reference.med / large.videos) / (small.reference.med / small.videos));
    std::printf("music cache rebuild 10000 videos / SQLite C API (goal <= 1.5): %.2f\n", large.ratio());
    sqlite3_close(reference);
    harness.stop();
    return 0;
}
