#include "WebBrowser.h"

#include "core/Ground.h"
#include "core/Overlays.h"
#include "platform/Platform.h"

#include <QUrl>

bool openInBrowser(const Ground &ground, const QUrl &address, const QString &what)
{
    if (ground.platform.browser->open(address))
        return true;
    ground.overlays.ShowAlert(QStringLiteral("No Web Browser"),
                              QStringLiteral("This device has no web browser to open %1. "
                                             "Install or set up a browser and try again.").arg(what));
    return false;
}
