/*
 * Runs the free download of a trailer or music video as one chain: askOffer, onOffer, the prompt,
 * the chosen file type, askGrant, onGrant, the downloads box. Both sorts share these steps, and a
 * constant Kind supplies what differs. The item's id waits in a public member between offer and
 * grant, since the prompt hands back only a file type. handDownloads must have been called before
 * a grant is asked for, as askGrant and onGrant dereference m_downloads.
 */
#include "DownloadGrants.h"

#include "FreeSpace.h"
#include "PurchasePrompt.h"
#include "api/ServiceClient.h"
#include "core/AppConfig.h"
#include "core/Ground.h"
#include "core/ServiceReactions.h"
#include "core/Session.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Texts.h"
#include "downloads/Downloads.h"

// What tells a trailer from a music video on the way to the box.
struct DownloadGrants::Kind
{
    Endpoint offer;
    const char *spaceVariable;   // the free space, as the offer names it
    Endpoint grant;
    const char *section;         // the prompt's section word
    // Called with the file type picked in the prompt; it looks up the stored id and goes on to
    // askGrant.
    void (DownloadGrants::*onChosen)(const QString &fileType);
    // Puts the granted item in the downloads box. It gets the DownloadGrants too, because a
    // trailer's file name comes from the original request and not from the grant.
    void (*enter)(Downloads &downloads, const DownloadGrants &grants, const ServiceAnswer &grant);
};

const DownloadGrants::Kind DownloadGrants::trailer{
    Endpoint::KelvatConfirmDownload, "spaceAvailable", Endpoint::KelvatDownload, "kelvat",
    &DownloadGrants::onTrailerConfirmation,
    [](Downloads &downloads, const DownloadGrants &grants, const ServiceAnswer &grant) {
        downloads.DownloadTrailer(grant.node(QStringLiteral("movie")), grants.trailer_filename, grant);
    }};

const DownloadGrants::Kind DownloadGrants::music{
    Endpoint::TamvorConfirmDownload, "AvailableSpace", Endpoint::TamvorDownload, "tamvor",
    &DownloadGrants::onTamvorConfirmation,
    [](Downloads &downloads, const DownloadGrants &, const ServiceAnswer &grant) {
        downloads.DownloadMusicVideos(grant.node(QStringLiteral("tamvor")), grant);
    }};

DownloadGrants::DownloadGrants(const Ground &ground, PurchasePrompt &prompt, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_prompt(prompt)
{
}

void DownloadGrants::ProcessTrailerDownload(int movieId, const QString &trailerFileName)
{
    // Checked before the members are overwritten: a second tap during a request would otherwise
    // swap the id that the first item's grant is going to use.
    if (m_request.isUnderWay())
        return;
    trailer_download_id = QString::number(movieId);
    trailer_filename = trailerFileName;
    askOffer(trailer, trailer_download_id);
}

void DownloadGrants::onTrailerConfirmation(const QString &fileType)
{
    askGrant(trailer, trailer_download_id, fileType);
}

void DownloadGrants::TamvorConfirmation(int musicId)
{
    if (m_request.isUnderWay())
        return;
    tamvor_download_id = QString::number(musicId);
    askOffer(music, tamvor_download_id);
}

void DownloadGrants::onTamvorConfirmation(const QString &fileType)
{
    askGrant(music, tamvor_download_id, fileType);
}

void DownloadGrants::send(Endpoint endpoint, const QString &id, const FormBody &form, const QString &busyText,
                          Overlays::WaitKind kind, std::function<void(const ServiceAnswer &)> onAnswer)
{
    // Answers go to the caller's handler, while a failed request ends in the shared onIOError
    // reaction, so neither step needs its own failure path.
    m_request.send(m_ground.service, m_ground.overlays, endpoint, {id}, form, busyText, kind, this, std::move(onAnswer),
                   [this] { m_ground.reactions.onIOError(); });
}

// ConfirmTrailerDownload and ConfirmTamvorDownload send this.
void DownloadGrants::askOffer(const Kind &kind, const QString &id)
{
    FormBody form;
    form.add(QStringLiteral("token"), m_ground.session.token())
        .add(QString::fromLatin1(kind.spaceVariable), freeSpaceText(m_ground.config.dataDir))
        .add(QStringLiteral("version"), m_ground.session.version())
        .add(QStringLiteral("platform"), m_ground.session.platformName());
    // Capturing kind by reference outlives the request because the only kinds, trailer and music,
    // are static constants.
    send(kind.offer, id, form, Texts::pleaseWait, Overlays::WaitKind::Ordinary, [this, &kind](const ServiceAnswer &answer) { onOffer(kind, answer); });
}

void DownloadGrants::onOffer(const Kind &kind, const ServiceAnswer &answer)
{
    if (!answer.isSuccess()) {
        m_ground.reactions.showRefusal(answer);
        return;
    }
    m_prompt.ShowPromptNew(answer.caption(), answer.statusMessage(), answer, QString::fromLatin1(kind.section),
                           [this, &kind](const QString &fileType) { (this->*kind.onChosen)(fileType); });
}

void DownloadGrants::askGrant(const Kind &kind, const QString &id, const QString &fileType)
{
    // The guard comes first, so the room check is not even made while a request waits. The size is
    // looked up in the prompt by file type, so this must run while the prompt still holds the
    // offer it was shown with.
    if (m_request.isUnderWay() || refusedForRoom(*m_downloads, m_ground.overlays, m_prompt.offeredBytes(fileType)))
        return;
    FormBody form = m_ground.session.commonVariables();
    form.add(QStringLiteral("fileType"), fileType);
    // Waits as a Charge, unlike the offer's Ordinary wait, although both go through the same send
    // and guard.
    send(kind.grant, id, form, Texts::processing, Overlays::WaitKind::Charge, [this, &kind](const ServiceAnswer &answer) { onGrant(kind, answer); });
}

// CommenceTrailerDownload and CommenceTamvorDownload.
void DownloadGrants::onGrant(const Kind &kind, const ServiceAnswer &answer)
{
    if (!answer.isSuccess()) {
        m_ground.reactions.showRefusal(answer);
        return;
    }
    kind.enter(*m_downloads, *this, answer);
}
