// Plays one file of a storage directory in a whole app and keeps playing,
// so that a test can kill the process with SIGKILL in the middle.
//   norvi_player_victim <storage directory> <service base> <file name>
#include "AppHarness.h"
#include "player/Player.h"

#include <QGuiApplication>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    AppHarness harness(args.at(2));
    harness.config().dataDir = args.at(1);
    AppRoot &root = harness.start();
    root.player().PlayVideo(args.at(3));
    return app.exec();
}
