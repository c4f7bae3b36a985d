#pragma once

#include "LabelledTextBox.h"
#include "core/Elements.h"
#include "core/Overlays.h"

#include <optional>

// Reading and resetting the boxes of an account form by their names.
namespace FormAccess {

inline LabelledTextBox *box(QQuickItem *form, const QString &name)
{
    return Elements::find<LabelledTextBox>(form, name);
}
// What the user typed in the named box (empty while it shows its label).
inline QString value(QQuickItem *form, const QString &name)
{
    LabelledTextBox *b = box(form, name);
    return b ? b->value() : QString();
}
// Every box of the form back to its label.
inline void resetAll(QQuickItem *form)
{
    for (LabelledTextBox *b : Elements::findAll<LabelledTextBox>(form))
        b->reset();
}
// The boxes a check's problem is about: the empty ones, else those whose
// label the message names ("Confirm Password"), else every box of the form.
inline QList<LabelledTextBox *> boxesConcerned(QQuickItem *form, const QString &problem)
{
    QList<LabelledTextBox *> editable, empty, named;
    for (LabelledTextBox *b : Elements::findAll<LabelledTextBox>(form))
        if (b->isVisible() && b->textValue().isEmpty())
            editable << b;
    for (LabelledTextBox *b : editable) {
        if (b->value().isEmpty())
            empty << b;
        else if (!b->label().isEmpty() && problem.contains(b->label(), Qt::CaseInsensitive))
            named << b;
    }
    return !empty.isEmpty() ? empty : !named.isEmpty() ? named : editable;
}
// A form a check refused: the alert titled title says the problem, and the
// boxes it is about carry it as their description for a screen reader.
inline void refuse(Overlays &overlays, QQuickItem *form, const QString &title, const QString &problem)
{
    const QList<LabelledTextBox *> concerned = boxesConcerned(form, problem);
    for (LabelledTextBox *b : Elements::findAll<LabelledTextBox>(form))
        b->setError(concerned.contains(b) ? problem : QString());
    overlays.ShowAlert(title, problem);
}
// The code typed in the named box, taken for sending: a code that check
// refuses is shown in an alert titled title and nothing is taken; a taken code
// puts the box back to its label.
inline std::optional<QString> takeCode(Overlays &overlays, QQuickItem *form, const QString &boxName,
                                       const QString &title, QString (*check)(const QString &))
{
    LabelledTextBox *b = box(form, boxName);
    const QString code = b ? b->value() : QString();
    if (const QString problem = check(code); !problem.isEmpty()) {
        refuse(overlays, form, title, problem);
        return std::nullopt;
    }
    b->reset();
    return code;
}
// Links the named boxes for Tab and Enter (see LabelledTextBox::chain). They
// act only while the form is in front: no box of the overlays lies over it
// (an alert, the busy indicator, the country picker).
inline void chain(Overlays &overlays, QQuickItem *form, const QStringList &names, QObject *context,
                  std::function<void()> submit)
{
    QList<LabelledTextBox *> boxes;
    for (const QString &name : names)
        boxes.append(box(form, name));
    // The child of the root that holds the form: its screen or its modal.
    QString holder;
    for (QQuickItem *item = form; item && holder.isEmpty(); item = item->parentItem())
        if (item->parentItem() && item->parentItem()->objectName() == QLatin1String("AppRoot"))
            holder = item->objectName();
    LabelledTextBox::chain(boxes, context, std::move(submit), [&overlays, holder] {
        const QString top = overlays.topmostBox();
        return top.isEmpty() || top == holder;
    });
}

}
