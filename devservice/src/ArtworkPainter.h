#pragma once

#include <QImage>
#include <QString>

// Draws the sample artwork of one picture name: a gradient in colours derived
// from the name, a few shapes, the title and a label, at the size asked for.
// The same name and size always give the same picture.
class ArtworkPainter
{
public:
    static QImage paint(const QString &name, const QString &title, const QString &label, QSize size);

private:
    static quint32 stableHash(const QString &text);
    static void paintBackground(QImage &image, quint32 seed);
    static void paintShapes(QImage &image, quint32 seed);
    static void paintTexts(QImage &image, const QString &title, const QString &label);
};
