/*
 * Tries the candidate paths in turn, resolves the one C entry of the library found there and keeps
 * the engine it returns in a single slot for the whole process. engine() fills that slot on
 * demand, while isLoaded() and finishStreams() just read it and so cause no load. The slot has no
 * lock, so calls must stay on one thread.
 */
#include "MediaModule.h"

#include "MediaEngine.h"
#include "core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace MediaModule {

namespace {

MediaEngine *&loadedEngine()
{
    static MediaEngine *engine = nullptr;
    return engine;
}

MediaEngine *load()
{
    QStringList failures;
    for (const QString &path : candidates()) {
        if (!QFileInfo::exists(path)) {
            failures << path + QStringLiteral(": not there");
            continue;
        }
        QLibrary library(path);
        // The module's threads may outlive every player: it stays for good.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        // resolve() loads the library itself, so the hint has to be set before it. Null means
        // either a failed load or a missing symbol; errorString() tells which.
        const auto entry = reinterpret_cast<MediaEngineEntry>(library.resolve(MEDIA_ENGINE_ENTRY));
        if (!entry) {
            failures << path + QStringLiteral(": ") + library.errorString();
            continue;
        }
        if (MediaEngine *engine = entry()) {
            qCInfo(lcPlayer) << "media module loaded from" << path;
            return engine;
        }
        failures << path + QStringLiteral(": no engine");
    }
    qCCritical(lcPlayer).noquote() << "no media module, nothing can play:" << failures.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace

QStringList candidates()
{
    QStringList places;
    const QString given = qEnvironmentVariable(pathVariable);
    if (!given.isEmpty())
        places << given;
    const QDir here(QCoreApplication::applicationDirPath());
    places << here.filePath(QString::fromLatin1(fileName));
    // From /opt/app/bin this gives /opt/app/lib/norvi/libnorvimedia.so.
    places << QDir::cleanPath(here.filePath(QStringLiteral("../lib/norvi/") + QString::fromLatin1(fileName)));
    return places;
}

// A module that was missing is looked for again at the next stream: one
// put in place meanwhile plays.
MediaEngine *engine()
{
    MediaEngine *&engine = loadedEngine();
    if (!engine)
        engine = load();
    return engine;
}

bool isLoaded()
{
    return loadedEngine() != nullptr;
}

bool finishStreams(int limitMs)
{
    MediaEngine *engine = loadedEngine();
    // Without an engine there are no streams to wait for, and quitting must not load one.
    return !engine || engine->finishStreams(limitMs);
}

}
