#pragma once

class Catalogue;
class MediaLibrary;
class PhoneCodes;
class PurchaseStore;
class SmsOutbox;
class UserStore;

// What the request handlers share: the catalogue, the media files and the state.
struct ServiceContext
{
    Catalogue &catalogue;
    const MediaLibrary &media;
    UserStore &users;
    PurchaseStore &purchases;
    PhoneCodes &phoneCodes;
    SmsOutbox &sms;
};
