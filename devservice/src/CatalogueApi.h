#pragma once

#include "XmlElement.h"

#include <QList>

class ApiCall;
class ApiRouter;
struct Movie;
struct Offer;
struct ServiceContext;

// The home feed, section pages and searches, product pages, the music
// catalogue, the details of notified items and the country list.
class CatalogueApi
{
public:
    explicit CatalogueApi(ServiceContext &context) : m_context(context) {}
    void addRoutes(ApiRouter &router);

private:
    XmlElement home(ApiCall &call);
    XmlElement moviePage(ApiCall &call, const QString &list, const QString &label);
    XmlElement clipPage(ApiCall &call);
    XmlElement search(ApiCall &call, const QString &list, const QString &label);
    XmlElement product(ApiCall &call);
    XmlElement watchTrailer(ApiCall &call);
    XmlElement viewed(ApiCall &call);
    XmlElement musicCatalogue(ApiCall &call);
    XmlElement musicSearch(ApiCall &call);
    XmlElement musicDetails(ApiCall &call);
    XmlElement countMusicView(ApiCall &call);
    XmlElement clipDetails(ApiCall &call);
    XmlElement countries(ApiCall &call);

    // A list answer of one page: caption, movies, moviesPaging, total, adverts.
    XmlElement listAnswer(ApiCall &call, const QString &label, const QList<int> &ids, int page);
    void addPaging(XmlElement &answer, int page, int pages, bool visible);
    void addMovieProducts(XmlElement &answer, ApiCall &call);
    static XmlElement offer(const QString &name, const Offer &offer, int freeOfferId);

    ServiceContext &m_context;
};
