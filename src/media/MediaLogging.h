#pragma once

#include <QLoggingCategory>

// The module logs under the player's category name, "norvi.player", with a
// category object of its own: it uses nothing of the app.
Q_DECLARE_LOGGING_CATEGORY(lcMedia)
