#pragma once

#include "api/Endpoints.h"
#include "api/FormBody.h"
#include "RequestGuard.h"
#include "core/Overlays.h"

#include <QObject>
#include <functional>
#include <QString>

class Downloads;
class PurchasePrompt;
class ServiceAnswer;
struct Ground;

// The free downloads of a trailer (from the details page) and of a music
// video (from a music tile or notification): the offer with its free space,
// the prompt, the grant with the chosen file type, and the grant's entry in
// the downloads box. While an offer or grant request waits for its answer
// (its own guard, whatever the busy indicator shows) no second one starts.
class DownloadGrants : public QObject
{
    Q_OBJECT
public:
    DownloadGrants(const Ground &ground, PurchasePrompt &prompt, QObject *parent);
    // The downloads are built after the catalogue that owns this: the app
    // hands them over once every feature exists, before any tap.
    void handDownloads(Downloads &downloads) { m_downloads = &downloads; }

    void ProcessTrailerDownload(int movieId, const QString &trailerFileName);
    void onTrailerConfirmation(const QString &fileType);
    void TamvorConfirmation(int musicId);
    void onTamvorConfirmation(const QString &fileType);

    // The item whose download is being asked for, kept from offer to grant.
    QString trailer_download_id;
    QString trailer_filename;
    QString tamvor_download_id;

private:
    struct Kind;
    static const Kind trailer;
    static const Kind music;

    void askOffer(const Kind &kind, const QString &id);
    void onOffer(const Kind &kind, const ServiceAnswer &answer);
    void askGrant(const Kind &kind, const QString &id, const QString &fileType);
    void onGrant(const Kind &kind, const ServiceAnswer &answer);
    void send(Endpoint endpoint, const QString &id, const FormBody &form, const QString &busyText,
              Overlays::WaitKind kind, std::function<void(const ServiceAnswer &)> onAnswer);

    const Ground &m_ground;
    Downloads *m_downloads = nullptr;
    PurchasePrompt &m_prompt;
    RequestGuard m_request;
};
