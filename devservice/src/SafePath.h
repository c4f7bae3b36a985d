#pragma once

#include <QString>

// Turns a name taken from a request into a file below one folder, or refuses it.
class SafePath
{
public:
    // True when the name is a plain relative path: no "..", ".", empty or
    // hidden segments, no backslash, colon or control characters, not absolute.
    static bool isPlainRelative(const QString &name);
    // The canonical file for the name below the folder, or empty when the name
    // is not plain, the file does not exist, or it resolves (through a link)
    // outside the folder.
    static QString resolve(const QString &folder, const QString &name);
};
