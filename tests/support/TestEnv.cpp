/*
 * Constructing a TestEnv redirects Qt's standard paths to test locations.
 */
#include "TestEnv.h"

#include <QStandardPaths>

TestEnv::TestEnv()
{
    QStandardPaths::setTestModeEnabled(true);
}
