/*
 * Holds every part of the service as a member and so fixes their lifetimes. The plain members
 * exist from construction, while those behind unique_ptr stay null until start has opened the
 * database and built them. Later parts refer to earlier ones, so the declaration order matters.
 */
#pragma once

#include "AccountApi.h"
#include "ApiRouter.h"
#include "Catalogue.h"
#include "CatalogueApi.h"
#include "ControlApi.h"
#include "FaultTable.h"
#include "ImageScript.h"
#include "MediaLibrary.h"
#include "NetworkIdentity.h"
#include "NorviHttpServer.h"
#include "PhoneCodes.h"
#include "PurchaseApi.h"
#include "PushChannel.h"
#include "PurchaseStore.h"
#include "RegistrationApi.h"
#include "RequestDispatcher.h"
#include "ServiceContext.h"
#include "ServiceOptions.h"
#include "SmsOutbox.h"
#include "StateDatabase.h"
#include "UserStore.h"

#include <memory>

// The whole development service: state, catalogue, API, control endpoint and server.
class Service
{
public:
    explicit Service(ServiceOptions options);
    ~Service();

    // Opens the state and listens on 127.0.0.1; returns the base address B, or
    // empty with the reason in error.
    QString start(QString *error);

private:
    void buildParts();
    void resetState();

    // Declared before m_media, whose constructor reads mediaDir from here after the argument has
    // been moved from.
    ServiceOptions m_options;
    StateDatabase m_database;
    Catalogue m_catalogue;
    MediaLibrary m_media;
    FaultTable m_faults;
    SmsOutbox m_sms;
    NetworkIdentity m_network;
    // Members are destroyed in reverse order, so the server and dispatcher go before the handlers,
    // and those before the context and stores.
    std::unique_ptr<UserStore> m_users;
    std::unique_ptr<PurchaseStore> m_purchases;
    std::unique_ptr<PhoneCodes> m_phoneCodes;
    std::unique_ptr<ServiceContext> m_context;
    std::unique_ptr<ApiRouter> m_router;
    std::unique_ptr<CatalogueApi> m_catalogueApi;
    std::unique_ptr<PurchaseApi> m_purchaseApi;
    std::unique_ptr<AccountApi> m_accountApi;
    std::unique_ptr<RegistrationApi> m_registrationApi;
    std::unique_ptr<ImageScript> m_images;
    std::unique_ptr<ControlApi> m_control;
    std::unique_ptr<RequestDispatcher> m_dispatcher;
    std::unique_ptr<NorviHttpServer> m_server;
    PushChannel m_push;
};
