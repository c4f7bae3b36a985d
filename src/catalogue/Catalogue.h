#pragma once

#include "api/ServiceAnswer.h"

#include <QObject>
#include <optional>

class AppRoot;

// Catalogue browsing: section lists and search, the content grid and paging,
// the tiles, the details page, the music catalogue and the picture cache.
class Catalogue : public QObject
{
    Q_OBJECT
public:
    explicit Catalogue(AppRoot &root);

    // Shows a list answer as the content grid, on View or Thumbs.
    void DisplayContent(const ServiceAnswer &answer);
    void LoadSection(const QString &key);
    void getTamvorFromAPI();

    // The last list answer shown (GoBack shows it again).
    const std::optional<ServiceAnswer> &content() const { return m_content; }

private:
    AppRoot &m_root;
    std::optional<ServiceAnswer> m_content;
};
