#pragma once

#include "HttpAnswer.h"

#include <QList>
#include <QPointer>
#include <QTcpSocket>
#include <memory>
#include <optional>

class ApiRouter;
class ControlApi;
class FaultTable;
class ImageScript;
class MediaLibrary;
struct AppliedFaults;
struct IncomingRequest;

// Sends each request to the part of the service that answers it (the control
// endpoint, the API, the image script, the media files), after applying the
// faults set for its path.
class RequestDispatcher
{
public:
    RequestDispatcher(FaultTable &faults, ControlApi &control, const ApiRouter &api,
                      const ImageScript &images, const MediaLibrary &media)
        : m_faults(faults), m_control(control), m_api(api), m_images(images), m_media(media) {}

    void setBase(const QString &base) { m_base = base; }
    void dispatch(const std::shared_ptr<IncomingRequest> &request, QTcpSocket *socket);
    // Carries out and answers the held requests whose path (with its query)
    // starts with pathPrefix, in the order they came; returns how many.
    int release(const QString &pathPrefix);

private:
    void respond(const IncomingRequest &request, const AppliedFaults &faults, QTcpSocket *socket) const;
    HttpAnswer route(const IncomingRequest &request, const AppliedFaults &faults) const;
    static std::optional<HttpAnswer> faultAnswer(const AppliedFaults &faults);
    void answerAfterDelay(const std::shared_ptr<IncomingRequest> &request, const AppliedFaults &faults,
                          QTcpSocket *socket);

    struct Held
    {
        std::shared_ptr<IncomingRequest> request;
        QString pathWithQuery;
        std::shared_ptr<AppliedFaults> faults;
        QPointer<QTcpSocket> socket;
    };
    QList<Held> m_held;

    FaultTable &m_faults;
    ControlApi &m_control;
    const ApiRouter &m_api;
    const ImageScript &m_images;
    const MediaLibrary &m_media;
    QString m_base;
};
