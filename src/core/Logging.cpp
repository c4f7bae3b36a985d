#include "Logging.h"

// Defines the category objects that the header declares; logging filter rules match the quoted
// names, so "norvi.*" addresses the whole set at once.
Q_LOGGING_CATEGORY(lcApp, "norvi.app")
Q_LOGGING_CATEGORY(lcStore, "norvi.store")
Q_LOGGING_CATEGORY(lcApi, "norvi.api")
Q_LOGGING_CATEGORY(lcCatalogue, "norvi.catalogue")
Q_LOGGING_CATEGORY(lcPurchase, "norvi.purchase")
Q_LOGGING_CATEGORY(lcDownloads, "norvi.downloads")
Q_LOGGING_CATEGORY(lcDatabase, "norvi.database")
Q_LOGGING_CATEGORY(lcPlayer, "norvi.player")
Q_LOGGING_CATEGORY(lcAccount, "norvi.account")
Q_LOGGING_CATEGORY(lcSocial, "norvi.social")
Q_LOGGING_CATEGORY(lcPlatform, "norvi.platform")
