/*
 * Answers questions about screens and navigator sections from two constant tables, each scanned
 * from the top. One leads from a screen to its names; the other leads from a section key to its
 * row, or from a look back to a button. No state is kept, and a lookup that finds nothing gives an
 * empty string, a null pointer or a default look.
 */
#include "Screens.h"

namespace {
struct ScreenRow
{
    Screen screen;
    const char *label;
    const char *section;
};
// A new Screen value needs a row here, or label() and sectionName() return an empty string for it.
const ScreenRow screens[] = {
    {Screen::Start, "Start", "Start"},
    {Screen::Registration, "Rg", "Registration"},
    {Screen::ActivateMobile, "AcM", "Activate Mobile No"},
    {Screen::ForgotPassword, "Fgp", "ForgotPassword"},
    {Screen::View, "View", "View"},
    {Screen::Thumbs, "Thumbs", "Thumbs"},
    {Screen::Info, "Info", "Info"},
    {Screen::Offline, "Offline", "Offline"},
};

const Screens::SectionRow sectionRows[] = {
    {"movies", 2, true, "Zarnel", "boxBtn"}, {"music", 4, true, "Tamvor", "musicBtn"},
    {"live", 0, false, "Pazmur", "liveBtn"}, {"ombrel", 3, true, "Ombrel", "ombrelBtn"},
    {"trailers", 8, true, "Kelvat", "trailerBtn"}, {"datetime", 9, true, "DateTime", "datetimeBtn"},
    {"mybox", 0, false, "DownloadBox", "myBtn"}, {"settings", 7, false, "Settings", "settingsBtn"},
};
}

QString Screens::label(Screen screen)
{
    for (const ScreenRow &row : screens)
        if (row.screen == screen)
            return QString::fromLatin1(row.label);
    return {};
}

QString Screens::sectionName(Screen screen)
{
    for (const ScreenRow &row : screens)
        if (row.screen == screen)
            return QString::fromLatin1(row.section);
    return {};
}

// The row is static, so the pointer stays valid; an unknown key gives nullptr, which callers must
// check.
const Screens::SectionRow *Screens::findSection(const QString &key)
{
    for (const SectionRow &row : sectionRows)
        if (key == QLatin1String(row.key))
            return &row;
    return nullptr;
}

QString Screens::buttonOfLook(int look)
{
    if (look == 1)
        return QStringLiteral("logo");
    // Rows that set no module are skipped, so look 0 matches neither "live" nor "mybox", and look
    // 7 is answered separately below.
    for (const SectionRow &row : sectionRows)
        if (row.look == look && row.setsModule)
            return QString::fromLatin1(row.button);
    if (look == 7)
        return QStringLiteral("settingsBtn");
    return {};
}

int Screens::lookOfSection(const QString &key)
{
    const SectionRow *row = findSection(key);
    return row ? row->look : 0;
}

int Screens::lookOfList(const QString &module)
{
    const SectionRow *row = findSection(module);
    // "music" gives 4, while "" (no row) and "settings" (a row that sets no module) both give 1.
    return row && row->setsModule ? row->look : 1;
}
