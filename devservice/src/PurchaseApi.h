#pragma once

#include "UserAccount.h"
#include "XmlElement.h"

#include <optional>

class ApiCall;
class ApiRouter;
struct Movie;
struct PurchaseRecord;
struct ServiceContext;

// Rent, buy, stream and free downloads of movies with their confirmations,
// renewals and completion reports; trailer and music-video download grants.
class PurchaseApi
{
public:
    explicit PurchaseApi(ServiceContext &context) : m_context(context) {}
    void addRoutes(ApiRouter &router);

private:
    // The account that pays or receives a grant, with the token the answer carries.
    struct Buyer
    {
        UserAccount account;
        QString token;
    };

    XmlElement confirmPurchase(ApiCall &call, bool renewal);
    XmlElement purchase(ApiCall &call);
    XmlElement freeDownload(ApiCall &call);
    XmlElement renew(ApiCall &call);
    XmlElement movieCompleted(ApiCall &call);
    XmlElement confirmTrailer(ApiCall &call);
    XmlElement grantTrailer(ApiCall &call);
    XmlElement confirmMusic(ApiCall &call);
    XmlElement grantMusic(ApiCall &call);
    XmlElement grantCompleted(ApiCall &call, const QString &kind);

    XmlElement grantPurchase(ApiCall &call, const Movie &movie, int productId, const QString &typeName,
                             qint64 price, int hours, int maxViews);
    XmlElement purchaseGranted(const ApiCall &call, const Movie &movie, const PurchaseRecord &record,
                               const Buyer &paying) const;
    XmlElement confirmation(const QString &caption, const QString &message, qint64 price, const Movie *movie,
                            ApiCall &call) const;
    // A refusal when the user id in the path is not the caller's.
    static std::optional<XmlElement> wrongUser(const ApiCall &call, int uidCapture);
    // A refusal when the free space variable is missing, malformed or below the need.
    static std::optional<XmlElement> refuseSpace(const ApiCall &call, const QString &variable, qint64 needed);
    std::optional<XmlElement> refuseFileType(const ApiCall &call, const Movie *movie) const;
    // The caller, or a new account for a visitor (which then needs a profile).
    Buyer buyer(const ApiCall &call);
    qint64 smallestFile(const Movie *movie) const;
    qint64 fileSize(const QString &fileType) const;
    static QString expiryAfter(int hours);

    ServiceContext &m_context;
};
