/*
 * Reads the font families on a thread joined at destruction.
 */
#include "FontListAhead.h"

#include <QFontDatabase>
#include <QStringList>

FontListAhead::FontListAhead()
    : m_thread([] { QFontDatabase::families(); })
{
}

FontListAhead::~FontListAhead()
{
    m_thread.join();
}
