#include "Endpoints.h"

#include <QHash>
#include <QUrl>

namespace {

struct Row
{
    Endpoint endpoint;
    const char *pattern;
};

// One row per endpoint; "{n}" is the n-th value.
const Row table[] = {
    {Endpoint::Home, "home/index.xml?api=1.1"},
    {Endpoint::SectionPage, "{1}{2}.xml?api=1.1"},
    {Endpoint::SectionSearch, "{1}.xml?keyword={2}&api=1.1"},
    {Endpoint::TamvorIndex, "tamvor/index.xml?api=1.1"},
    {Endpoint::TamvorSearch, "tamvor/tamvor_search.xml?api=1.1"},
    {Endpoint::ZarnelView, "zarnel/view/{1}.xml?api=1.1"},
    {Endpoint::KelvatWatch, "kelvat/watch/{1}.xml?api=1.1"},
    {Endpoint::MovieViewed, "movies/viewed/{1}.xml?api=1.1"},
    {Endpoint::MovieViewedPlain, "movies/viewed/{1}.xml"},
    {Endpoint::TamvorUpdateCount, "tamvor/update_tamvor_count/{1}.xml"},
    {Endpoint::TamvorDetails, "tamvor/tamvor_details/{1}.xml?api=1.1"},
    {Endpoint::OmbrelDetails, "ombrel/ombrel_details/{1}.xml?api=1.1"},
    {Endpoint::Countries, "countries.xml?api=1.1"},
    {Endpoint::ZarnelConfirmPurchase, "zarnel/confirm_purchase/{1}.xml?api=1.1"},
    {Endpoint::ZarnelConfirmRenewal, "zarnel/confirm_purchase/{1}/1.xml?api=1.1"},
    {Endpoint::ZarnelPurchase, "zarnel/purchase/{1}/{2}.xml?api=1.1"},
    {Endpoint::ZarnelDownload, "zarnel/download/{1}/{2}.xml?api=1.1"},
    {Endpoint::ZarnelRenewPurchase, "zarnel/renew_purchase/{1}/{2}.xml?api=1.1"},
    {Endpoint::ZarnelDownloadCompleted, "zarnel/download_completed/{1}/{2}.xml"},
    {Endpoint::KelvatConfirmDownload, "kelvat/confirm_download/{1}.xml?api=1.1"},
    {Endpoint::KelvatDownload, "kelvat/download/{1}.xml?api=1.1"},
    {Endpoint::KelvatDownloadCompleted, "kelvat/download_completed/{1}/{2}.xml?api=1.1"},
    {Endpoint::TamvorConfirmDownload, "tamvor/confirm_download/{1}.xml?api=1.1"},
    {Endpoint::TamvorDownload, "tamvor/download/{1}.xml?api=1.1"},
    {Endpoint::TamvorDownloadCompleted, "tamvor/download_completed/{1}/{2}.xml?api=1.1"},
    {Endpoint::Login, "users/login.xml?api=1.1"},
    {Endpoint::FacebookLogin, "users/facebook_login.xml"},
    {Endpoint::PreRegister, "users/pre_register.xml?api=1.1"},
    {Endpoint::SubmitMobile, "users/submit_mobile_no_new.xml"},
    {Endpoint::VerifyMobile, "users/verify_mobile_no.xml?api=1.1"},
    {Endpoint::ChangeMobile, "users/change_mobile_no_new.xml?api=1.1"},
    {Endpoint::ResendCode, "users/resend_code_new/{1}.xml?api=1.1"},
    {Endpoint::Join, "users/join_new.xml?api=1.1"},
    {Endpoint::RecoverPassword, "users/recover_password.xml?api=1.1"},
    {Endpoint::ActivateNewPassword, "users/activate_new_password.xml?api=1.1"},
    {Endpoint::ChangePassword,
     "users/change_password.xml?api=1.1&password={1}&new_password={2}&user_id={3}&platform={4}&version={5}"},
    {Endpoint::UpdateProfile, "users/update_profile.xml?api=1.1"},
};

const char *patternOf(Endpoint endpoint)
{
    for (const Row &row : table)
        if (row.endpoint == endpoint)
            return row.pattern;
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
        const bool verbatim = endpoint == Endpoint::SectionPage && i == 0;
        const QString value = verbatim ? values[i] : QString::fromLatin1(QUrl::toPercentEncoding(values[i]));
        result.replace(QStringLiteral("{%1}").arg(i + 1), value);
    }
    return result;
}

bool isGet(Endpoint endpoint)
{
    return endpoint == Endpoint::PreRegister;
}

}
