#pragma once

#include <QString>
#include <QStringList>

// Every path of the web service the app uses, relative to the API address.
enum class Endpoint {
    // Home and catalogue
    Home,
    SectionPage,          // {list path}{page}: e.g. "zarnel/index/" + 2
    SectionSearch,        // {section name}, {keyword}
    TamvorIndex,
    TamvorSearch,
    ZarnelView,           // {movie id}
    KelvatWatch,          // {movie id}
    MovieViewed,          // {movie id}, with the api query
    MovieViewedPlain,     // {movie id}, without it
    TamvorUpdateCount,    // {music id}
    TamvorDetails,        // {music id}
    OmbrelDetails,        // {clip id}
    Countries,
    // Purchases and downloads
    ZarnelConfirmPurchase,     // {movie product id}
    ZarnelConfirmRenewal,      // {movie product id}
    ZarnelPurchase,            // {movie product id}, {uid}
    ZarnelDownload,            // {rent product id}, {uid}
    ZarnelRenewPurchase,       // {purchase id}, {uid}
    ZarnelDownloadCompleted,   // {movie product id}, {uid}
    KelvatConfirmDownload,     // {movie id}
    KelvatDownload,            // {movie id}
    KelvatDownloadCompleted,   // {movie id}, {uid}
    TamvorConfirmDownload,     // {music id}
    TamvorDownload,            // {music id}
    TamvorDownloadCompleted,   // {music id}, {uid}
    // Account
    Login,
    FacebookLogin,
    PreRegister,
    SubmitMobile,
    VerifyMobile,
    ChangeMobile,
    ResendCode,                // {mobile no}
    Join,
    RecoverPassword,
    ActivateNewPassword,
    ChangePassword,            // {password}, {new password}, {user id}, {platform}, {version}
    UpdateProfile,
};

namespace Endpoints {

// The path with the values put in, each percent-encoded as a URI component.
// The list path of SectionPage is the one value taken as it is: it comes from
// the app's own section table, not from outside.
QString path(Endpoint endpoint, const QStringList &values = {});

// Only the pre-registration request is a GET.
bool isGet(Endpoint endpoint);

// The request only reads the service (the home, a section list or search,
// a details page, a music list or search, a trailer's or notification's
// video, the country list, and the confirmations that read a price before
// a purchase, a renewal or a download): the user may give up waiting for
// it. Every other request (purchases, renewals, downloads and their
// reports, viewings, login, registration, passwords, the profile) changes
// something or charges, and its answer is always handled.
bool onlyReads(Endpoint endpoint);
// A read that the app makes for itself and no wait of the user's is for (the
// country list a first start stores): the back key neither gives it up nor
// counts it as the read a wait is for.
bool waitsForNobody(Endpoint endpoint);

// A read the user asked for while browsing: a section list or search, a
// details page, a trailer's video, a music list or search, a notification's
// video. An answer it cannot read fails the request (as a server error), so
// that the user hears of it; the home feed (which falls back to its cached
// copy) and the others keep dropping such an answer.
bool isBrowsing(Endpoint endpoint);
// Whether an answer that is not well-formed XML fails the request (rather
// than being dropped).
bool failsOnBrokenAnswer(Endpoint endpoint);
// Whether the request makes or renews a purchase of the account (a rent,
// buy or stream, a free download, a renewal), which the account's purchases
// then list.
bool makesPurchase(Endpoint endpoint);

// The template of an endpoint, with its values as "{1}", "{2}", ... (for tests).
QString pattern(Endpoint endpoint);

// The template for people: each value stands as its name, such as
// "tamvor/download/<music id>.xml?api=1.1". The debug log shows this, never
// the values themselves (ids, tokens, passwords, search words).
QString described(Endpoint endpoint);

}
