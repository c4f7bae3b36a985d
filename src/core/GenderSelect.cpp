/*
 * Turns a tap on either button into a look of the control and a chosen signal.
 */
#include "GenderSelect.h"

#include "Elements.h"
#include "TapButton.h"

void GenderSelect::wire()
{
    if (auto *male = Elements::find<TapButton>(this, QStringLiteral("m")))
        connect(male, &TapButton::tapped, this, [this] { choose(QStringLiteral("M")); });
    if (auto *female = Elements::find<TapButton>(this, QStringLiteral("f")))
        connect(female, &TapButton::tapped, this, [this] { choose(QStringLiteral("F")); });
}

void GenderSelect::choose(const QString &gender)
{
    // Anything but "M" takes the female look, while the signal carries the argument unchanged.
    setState(gender == QLatin1String("M") ? QStringLiteral("male") : QStringLiteral("female"));
    emit chosen(gender);
}
