#include "TestEnv.h"

#include "player/MediaModule.h"

#include <QStandardPaths>

TestEnv::TestEnv()
{
    QStandardPaths::setTestModeEnabled(true);
}

// A suite's executable lies in its folder of the build tree, away from the
// media module: every suite, and every process it starts, loads this build's
// module unless told another (a suite of the missing module says a path).
static void pointAtTheMediaModule()
{
    if (qEnvironmentVariableIsEmpty(MediaModule::pathVariable))
        qputenv(MediaModule::pathVariable, QByteArrayLiteral(NORVI_MEDIA_MODULE_PATH));
}
Q_CONSTRUCTOR_FUNCTION(pointAtTheMediaModule)
