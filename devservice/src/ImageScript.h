#pragma once

#include "HttpAnswer.h"

class Catalogue;
struct IncomingRequest;

// B + "image.php?src=<folder><name>&w=W&h=H": the artwork of a catalogue
// picture drawn at W x H, as PNG, or as JPEG for a name ending in .jpg/.jpeg.
class ImageScript
{
public:
    explicit ImageScript(const Catalogue &catalogue) : m_catalogue(catalogue) {}
    HttpAnswer answer(const IncomingRequest &request) const;

    static constexpr int largestSide = 2000;

private:
    // The label drawn under the title for a picture folder, empty when the
    // folder is not one of the picture folders.
    static QString folderLabel(const QString &folder);
    static int side(const QString &text, int fallback, bool *ok);

    const Catalogue &m_catalogue;
};
