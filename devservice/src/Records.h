#pragma once

#include "XmlElement.h"

class ApiCall;
class Catalogue;
struct Clip;
struct Movie;
struct MusicVideo;
struct PurchaseRecord;
struct UserAccount;

// The records that several answers share, written the one way the client reads them.
class Records
{
public:
    static QString storeName() { return QStringLiteral("Norvi Nigeria"); }

    // <Movie> with movie_id, movie_title, movie_artwork: a tile.
    static XmlElement movieTile(const Movie &movie);
    // <Ombrel> with ombrel_id, ombrel_title, ombrel_filename, video_url.
    static XmlElement clip(const Clip &clip, const ApiCall &call);
    // <Tamvor> with the music video's catalogue fields.
    static XmlElement musicVideo(const MusicVideo &video, const ApiCall &call);
    // <user> with User, Store and Wallet.
    static XmlElement user(const UserAccount &account, const QString &token);
    // <adverts>: one advertsNodes per place and one element per place with its ActiveAdverts.
    static XmlElement adverts(const Catalogue &catalogue, const ApiCall &call);
    // <movie> of a granted purchase: Movie, MovieProduct, ActivePurchase, PurchaseType.
    static XmlElement purchase(const PurchaseRecord &purchase, const Movie &movie, const ApiCall &call);
    // The media name of a movie or music file of the given type ("mp4" or "3gp").
    static QString sampleMedia(const QString &fileType);
};
