/*
 * Gives two environment variables, when unset or empty, the app's media defaults.
 */
#include "MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace MediaBackend {

void choose()
{
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", QByteArrayLiteral("gstreamer"));
    // A list already set stays as it is, without these ranks merged in.
    if (qEnvironmentVariableIsEmpty("GST_PLUGIN_FEATURE_RANK"))
        qputenv("GST_PLUGIN_FEATURE_RANK", QByteArrayLiteral("rtmp2src:MAX,rtmpsrc:NONE"));
}

}
