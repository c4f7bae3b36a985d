#pragma once

class LocalStore;
class Overlays;
class QNetworkAccessManager;
class Scaling;
class Scene;
class ScreenNavigator;
class ScreenState;
class ServiceClient;
class ServiceReactions;
class Session;
struct AppConfig;
struct Platform;

// What the app hands every feature: the ground floor's objects, owned by the
// app for its whole life. It holds no feature: a feature that calls a
// sibling's operation is handed that sibling, or says so by a signal the app
// connects.
struct Ground
{
    const AppConfig &config;
    Platform &platform;
    LocalStore &store;
    ServiceClient &service;
    // Service calls only (and the Facebook stand-in's profile, a step of a
    // login).
    QNetworkAccessManager &network;
    // Pictures only: tile artwork, details pages, banners, adverts and
    // notification artwork, so that a slow picture server never queues a
    // service call behind it.
    QNetworkAccessManager &pictureNetwork;
    // Media downloads only, so that a download that stalls or breaks off can
    // neither hold up nor fail a service call.
    QNetworkAccessManager &mediaNetwork;
    // The display's screens and boxes by name, the window and the QML engine.
    Scene &scene;
    Overlays &overlays;
    Scaling &scaling;
    Session &session;
    ScreenState &screen;
    ScreenNavigator &navigator;
    ServiceReactions &reactions;
};
