#include <QtQml/qqmlextensionplugin.h>

// The "Norvi" QML module lives in a static library; every test program imports
// its plugin once, here.
Q_IMPORT_QML_PLUGIN(NorviPlugin)
