#pragma once

#include <QString>

// How the service writes amounts and file sizes in its answers.
class Money
{
public:
    static QString symbol() { return QStringLiteral("N"); }
    // 30000 hundredths -> "N300.00"
    static QString text(qint64 hundredths);
    // The amount without the symbol: "300.00"
    static QString amount(qint64 hundredths);
    // 1363148 -> "1.3 MB"
    static QString fileSizeText(qint64 bytes);
};
