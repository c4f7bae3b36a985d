#pragma once

#include <QString>

#include <array>

// The screens of the app; one is shown at a time.
enum class Screen { Start, Registration, ActivateMobile, ForgotPassword, View, Thumbs, Info, Offline };

namespace Screens {
inline constexpr std::array<Screen, 8> all{Screen::Start, Screen::Registration, Screen::ActivateMobile,
                                          Screen::ForgotPassword, Screen::View, Screen::Thumbs,
                                          Screen::Info, Screen::Offline};
// The screen's element name in the layout ("Rg", "View", ...).
QString label(Screen screen);
// The screen's section name ("Registration", "View", ...).
QString sectionName(Screen screen);

// What a section key of the navigator ("movies", "music", ...) does when
// navigated to.
struct SectionRow
{
    const char *key;
    int look;           // the navigator look it shows under; 0: unchanged
    bool setsModule;    // it is a list section: the key becomes the module
    const char *view;   // the view it is reported as
    const char *button; // its button in the section strip
};
const SectionRow *findSection(const QString &key);
// The strip's button that marks a navigator look: the home's logo, or the
// section's.
QString buttonOfLook(int look);

// The navigator look of a list of the section module (1 for the home).
int lookOfList(const QString &module);
// The navigator look a section shows under (0: it leaves the look as it is).
int lookOfSection(const QString &key);
}
