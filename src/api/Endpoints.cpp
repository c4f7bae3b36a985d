/*
 * Keeps the service's paths as one constant table of templates and sorts the endpoints by how
 * their requests are treated. path fills a template with encoded values, while described fills it
 * with the value names of the same row. The predicates build on one another: isBrowsing feeds both
 * onlyReads and failsOnBrokenAnswer, and makesPurchase feeds the latter, so adding an endpoint to
 * either switch changes more than one answer.
 */
#include "Endpoints.h"

#include <QHash>
#include <QUrl>

namespace {

struct Row
{
    Endpoint endpoint;
    const char *pattern;
    const char *valueNames = ""; // what the n-th value is, "|" between names
};

// One row per endpoint; "{n}" is the n-th value.
const Row table[] = {
    {Endpoint::Home, "home/index.xml?api=1.1"},
    {Endpoint::SectionPage, "{1}{2}.xml?api=1.1", "list path|page"},
    {Endpoint::SectionSearch, "{1}.xml?keyword={2}&api=1.1", "section name|keyword"},
    {Endpoint::TamvorIndex, "tamvor/index.xml?api=1.1"},
    {Endpoint::TamvorSearch, "tamvor/tamvor_search.xml?api=1.1"},
    {Endpoint::ZarnelView, "zarnel/view/{1}.xml?api=1.1", "movie id"},
    {Endpoint::KelvatWatch, "kelvat/watch/{1}.xml?api=1.1", "movie id"},
    {Endpoint::MovieViewed, "movies/viewed/{1}.xml?api=1.1", "movie id"},
    {Endpoint::MovieViewedPlain, "movies/viewed/{1}.xml", "movie id"},
    {Endpoint::TamvorUpdateCount, "tamvor/update_tamvor_count/{1}.xml", "music id"},
    {Endpoint::TamvorDetails, "tamvor/tamvor_details/{1}.xml?api=1.1", "music id"},
    {Endpoint::OmbrelDetails, "ombrel/ombrel_details/{1}.xml?api=1.1", "clip id"},
    {Endpoint::Countries, "countries.xml?api=1.1"},
    {Endpoint::ZarnelConfirmPurchase, "zarnel/confirm_purchase/{1}.xml?api=1.1", "movie product id"},
    {Endpoint::ZarnelConfirmRenewal, "zarnel/confirm_purchase/{1}/1.xml?api=1.1", "movie product id"},
    {Endpoint::ZarnelPurchase, "zarnel/purchase/{1}/{2}.xml?api=1.1", "movie product id|uid"},
    {Endpoint::ZarnelDownload, "zarnel/download/{1}/{2}.xml?api=1.1", "rent product id|uid"},
    {Endpoint::ZarnelRenewPurchase, "zarnel/renew_purchase/{1}/{2}.xml?api=1.1", "purchase id|uid"},
    {Endpoint::ZarnelDownloadCompleted, "zarnel/download_completed/{1}/{2}.xml", "movie product id|uid"},
    {Endpoint::KelvatConfirmDownload, "kelvat/confirm_download/{1}.xml?api=1.1", "movie id"},
    {Endpoint::KelvatDownload, "kelvat/download/{1}.xml?api=1.1", "movie id"},
    {Endpoint::KelvatDownloadCompleted, "kelvat/download_completed/{1}/{2}.xml?api=1.1", "movie id|uid"},
    {Endpoint::TamvorConfirmDownload, "tamvor/confirm_download/{1}.xml?api=1.1", "music id"},
    {Endpoint::TamvorDownload, "tamvor/download/{1}.xml?api=1.1", "music id"},
    {Endpoint::TamvorDownloadCompleted, "tamvor/download_completed/{1}/{2}.xml?api=1.1", "music id|uid"},
    {Endpoint::Login, "users/login.xml?api=1.1"},
    {Endpoint::FacebookLogin, "users/facebook_login.xml"},
    {Endpoint::PreRegister, "users/pre_register.xml?api=1.1"},
    {Endpoint::SubmitMobile, "users/submit_mobile_no_new.xml"},
    {Endpoint::VerifyMobile, "users/verify_mobile_no.xml?api=1.1"},
    {Endpoint::ChangeMobile, "users/change_mobile_no_new.xml?api=1.1"},
    {Endpoint::ResendCode, "users/resend_code_new/{1}.xml?api=1.1", "mobile no"},
    {Endpoint::Join, "users/join_new.xml?api=1.1"},
    {Endpoint::RecoverPassword, "users/recover_password.xml?api=1.1"},
    {Endpoint::ActivateNewPassword, "users/activate_new_password.xml?api=1.1"},
    {Endpoint::ChangePassword,
     "users/change_password.xml?api=1.1&password={1}&new_password={2}&user_id={3}&platform={4}&version={5}",
     "password|new password|user id|platform|version"},
    {Endpoint::UpdateProfile, "users/update_profile.xml?api=1.1"},
};

// A linear search that returns the first row for the endpoint, so a second row for the same one
// would never be used here.
const char *patternOf(Endpoint endpoint)
{
    for (const Row &row : table)
        if (row.endpoint == endpoint)
            return row.pattern;
    // Reaching this is undefined behaviour, not an error result: a new Endpoint value needs its
    // table row before anything asks for its pattern.
    Q_UNREACHABLE();
}

}

namespace Endpoints {

QString pattern(Endpoint endpoint)
{
    return QString::fromLatin1(patternOf(endpoint));
}

QString path(Endpoint endpoint, const QStringList &values)
{
    QString result = pattern(endpoint);
    for (qsizetype i = 0; i < values.size(); ++i) {
        // The list path holds slashes that must survive: "zarnel/index/" with page 2 gives
        // "zarnel/index/2.xml?api=1.1", whereas encoding would turn each slash into %2F.
        const bool verbatim = endpoint == Endpoint::SectionPage && i == 0;
        const QString value = verbatim ? values[i] : QString::fromLatin1(QUrl::toPercentEncoding(values[i]));
        // Values go by position, the first into {1}. For ZarnelPurchase, "12" and "7" give
        // "zarnel/purchase/12/7.xml?api=1.1". Encoding turns a brace into %7B or %7D, so an
        // encoded value cannot be mistaken for a later placeholder. With too few values a
        // placeholder stays in the path; surplus values match nothing.
        result.replace(QStringLiteral("{%1}").arg(i + 1), value);
    }
    return result;
}

QString described(Endpoint endpoint)
{
    QString result = pattern(endpoint);
    for (const Row &row : table) {
        if (row.endpoint != endpoint)
            continue;
        // Names go by position as values do, so their order in the row has to follow the
        // placeholder numbers. "rent product id|uid" labels {1} as the rent product id and {2} as
        // the uid; a swapped pair would mislabel the log without any error.
        const QStringList names = QString::fromLatin1(row.valueNames).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < names.size(); ++i)
            result.replace(QStringLiteral("{%1}").arg(i + 1), QLatin1Char('<') + names[i] + QLatin1Char('>'));
    }
    return result;
}

bool isGet(Endpoint endpoint)
{
    // Being a read does not make a request a GET: Home and the browsing endpoints give false here
    // too.
    return endpoint == Endpoint::PreRegister;
}

bool isBrowsing(Endpoint endpoint)
{
    // An endpoint added to these cases also counts as a pure read in onlyReads, so it must not
    // change or charge anything.
    switch (endpoint) {
    case Endpoint::SectionPage:
    case Endpoint::SectionSearch:
    case Endpoint::TamvorIndex:
    case Endpoint::TamvorSearch:
    case Endpoint::ZarnelView:
    case Endpoint::KelvatWatch:
    case Endpoint::TamvorDetails:
    case Endpoint::OmbrelDetails:
        return true;
    default:
        return false;
    }
}

bool makesPurchase(Endpoint endpoint)
{
    // KelvatDownload and TamvorDownload fall to the default, so a broken answer to them does not
    // count as a failure in failsOnBrokenAnswer.
    switch (endpoint) {
    case Endpoint::ZarnelPurchase:
    case Endpoint::ZarnelDownload:
    case Endpoint::ZarnelRenewPurchase:
        return true;
    default:
        return false;
    }
}

bool failsOnBrokenAnswer(Endpoint endpoint)
{
    // A broken home answer is a failed load: left unanswered, the splash
    // would stay up for good. A broken answer to a purchase leaves its
    // outcome unknown, which its flow must tell.
    return endpoint == Endpoint::Home || isBrowsing(endpoint) || makesPurchase(endpoint);
}

bool waitsForNobody(Endpoint endpoint)
{
    // Countries also passes onlyReads, so that answer alone does not tell a read the user waits
    // for from this one.
    return endpoint == Endpoint::Countries;
}

bool onlyReads(Endpoint endpoint)
{
    switch (endpoint) {
    case Endpoint::Home:
    case Endpoint::Countries:
    // The purchase and download confirmations only read a price and the
    // sizes: nothing is charged until the prompt's choice is sent.
    case Endpoint::ZarnelConfirmPurchase:
    case Endpoint::ZarnelConfirmRenewal:
    case Endpoint::KelvatConfirmDownload:
    case Endpoint::TamvorConfirmDownload:
        return true;
    default:
        // Endpoints in neither list count as changing something, so a new one is treated as a
        // change until it is added to a list.
        return isBrowsing(endpoint);
    }
}

}
