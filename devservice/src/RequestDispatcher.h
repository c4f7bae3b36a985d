#pragma once

#include "HttpAnswer.h"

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

private:
    void respond(const IncomingRequest &request, const AppliedFaults &faults, QTcpSocket *socket) const;
    HttpAnswer route(const IncomingRequest &request, const AppliedFaults &faults) const;
    static std::optional<HttpAnswer> faultAnswer(const AppliedFaults &faults);

    FaultTable &m_faults;
    ControlApi &m_control;
    const ApiRouter &m_api;
    const ImageScript &m_images;
    const MediaLibrary &m_media;
    QString m_base;
};
