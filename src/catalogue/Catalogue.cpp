#include "Catalogue.h"

#include "app/AppRoot.h"
#include "app/Navigation.h"

Catalogue::Catalogue(AppRoot &root)
    : QObject(&root)
    , m_root(root)
{
}

void Catalogue::DisplayContent(const ServiceAnswer &answer)
{
    m_content = answer;
    const bool hasBanners = !answer.children(QStringLiteral("banners")).isEmpty();
    m_root.navigation().gotoScreen(hasBanners && !m_root.isDesktop ? Screen::View : Screen::Thumbs);
    m_root.navigation().onListShown();
}

void Catalogue::LoadSection(const QString &)
{
}

void Catalogue::getTamvorFromAPI()
{
}
