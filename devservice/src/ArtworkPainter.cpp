/*
 * Paints a picture whose look depends on nothing but its name, texts and size. paint() hashes the
 * name into one seed, and the background and shapes take their colours and places from different
 * parts of it, so no random source is involved. The layers go on in order: gradient, translucent
 * circles, then text on top.
 */
#include "ArtworkPainter.h"

#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>

quint32 ArtworkPainter::stableHash(const QString &text)
{
    // FNV-1a: unlike qHash it is not seeded per process, so pictures stay the same.
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        // Each UTF-16 unit is mixed in whole, and the multiplication relies on unsigned
        // wrap-around. Changing either step changes all the artwork.
        hash ^= c.unicode();
        hash *= 16777619u;
    }
    return hash;
}

QImage ArtworkPainter::paint(const QString &name, const QString &title, const QString &label, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    const quint32 seed = stableHash(name);
    paintBackground(image, seed);
    paintShapes(image, seed);
    // Without an installed font the picture keeps its background and shapes and goes without text.
    if (!QFontDatabase::families().isEmpty())
        paintTexts(image, title, label);
    return image;
}

void ArtworkPainter::paintBackground(QImage &image, quint32 seed)
{
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor::fromHsv(seed % 360, 170, 200));
    // The division brings in a part of the seed that the first hue does not show: seed 725 gives
    // hues 5 and 122.
    gradient.setColorAt(1, QColor::fromHsv((seed / 360 + 120) % 360, 200, 70));
    painter.fillRect(image.rect(), gradient);
}

void ArtworkPainter::paintShapes(QImage &image, quint32 seed)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int unit = qMax(1, qMin(image.width(), image.height()));
    for (int i = 0; i < 4; ++i) {
        // Shifts of 0, 7, 14 and 21 give the four circles different values from one seed.
        const quint32 bits = seed >> (i * 7);
        // An opacity from 30 to 69 lets the gradient and overlapping circles show through.
        painter.setBrush(QColor(255, 255, 255, 30 + int(bits % 40)));
        // With a shorter side of 300 the radius runs from 50 to 150 in steps of 25.
        const int radius = unit / 6 + int(bits % 5) * unit / 12;
        const QPoint centre(int(bits % 97) * image.width() / 97, int((bits / 97) % 89) * image.height() / 89);
        painter.drawEllipse(centre, radius, radius);
    }
}

void ArtworkPainter::paintTexts(QImage &image, const QString &title, const QString &label)
{
    const int unit = qMin(image.width(), image.height());
    // Below 12 pixels the minimum font sizes would no longer fit.
    if (unit < 12)
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(qMax(6, unit / 7));
    painter.setFont(font);
    // The deeper bottom margin leaves room for the label. A shorter side of 300 gives margins of
    // 25 and 60, a 42-pixel title and a 21-pixel label.
    const QRect textArea = image.rect().adjusted(unit / 12, unit / 12, -unit / 12, -unit / 5);
    painter.setPen(QColor(0, 0, 0, 160));
    // A dark copy one pixel off goes down first, so the white title stays legible on light
    // colours.
    painter.drawText(textArea.translated(1, 1), Qt::AlignCenter | Qt::TextWordWrap, title);
    painter.setPen(Qt::white);
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextWordWrap, title);

    font.setBold(false);
    font.setPixelSize(qMax(5, unit / 14));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(image.rect().adjusted(0, 0, 0, -unit / 20), Qt::AlignHCenter | Qt::AlignBottom, label);
}
