#pragma once

class QString;
class QUrl;
struct Ground;

// Every address the app hands to the system browser goes through here: a
// device without a browser answers with the "No Web Browser" alert, which
// names what could not be opened. Returns whether a browser took it.
bool openInBrowser(const Ground &ground, const QUrl &address, const QString &what);
