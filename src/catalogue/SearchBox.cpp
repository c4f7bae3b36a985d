#include "SearchBox.h"

#include "core/Elements.h"
#include "core/TapButton.h"

#include <QMouseEvent>

SearchBox::SearchBox(QQuickItem *parent)
    : QQuickItem(parent)
{
}

QQuickItem *SearchBox::field() const
{
    return Elements::find(const_cast<SearchBox *>(this), QStringLiteral("searchText"));
}

QString SearchBox::text() const
{
    QQuickItem *input = field();
    return input ? input->property("text").toString() : QString();
}

// The hint is no keyword: whoever puts it back (a navigation, a focus that
// leaves an empty field) also makes the button untappable again, and takes
// the focus from the field, or typing would go on after the hint and Enter
// would search for it.
void SearchBox::setText(const QString &text)
{
    QQuickItem *input = field();
    if (input && text == hint && input->hasActiveFocus())
        input->setFocus(false);
    if (input)
        input->setProperty("text", text);
    if (text == hint)
        setButtonTappable(false);
}

void SearchBox::componentComplete()
{
    QQuickItem::componentComplete();
    m_button = Elements::find<TapButton>(this, QStringLiteral("searchButton"));
    if (m_button)
        connect(m_button, &TapButton::tapped, this, &SearchBox::submit);
    if (QQuickItem *input = field()) {
        connect(input, &QQuickItem::activeFocusChanged, this, &SearchBox::onFocusChanged);
        // TextInput's accepted() is Enter or Return.
        connect(input, SIGNAL(accepted()), this, SLOT(submit()));
        connect(input, SIGNAL(textChanged()), this, SIGNAL(textChanged()));
        connect(input, SIGNAL(textEdited()), this, SLOT(onEdited()));
    }
    setText(hint);
}

void SearchBox::onFocusChanged()
{
    QQuickItem *input = field();
    if (input->hasActiveFocus()) {
        if (text() == hint)
            setText(QString());
        return;
    }
    if (text().isEmpty())
        setText(hint);
    else
        setButtonTappable(true);
}

// A tap on the button does not take the focus from the field, so typing
// makes the button tappable at once rather than only when the focus leaves.
void SearchBox::onEdited()
{
    setButtonTappable(!text().isEmpty());
}

void SearchBox::setButtonTappable(bool tappable)
{
    if (m_button)
        m_button->setEnabled(tappable);
}

void SearchBox::submit()
{
    const QString keyword = text();
    endTyping();
    emit searchRequested(currentPage, keyword == hint ? QString() : keyword);
}

// Losing the focus puts the hint back into an empty field (onFocusChanged).
void SearchBox::endTyping()
{
    if (QQuickItem *input = field(); input && input->hasActiveFocus())
        input->setFocus(false);
}

void SearchBox::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change != ItemSceneChange)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = data.window;
    if (m_window)
        m_window->installEventFilter(this);
}

// A press outside the box ends the typing; the press itself goes on to
// whatever lies under it.
bool SearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        const auto *press = static_cast<QPointerEvent *>(event);
        QQuickItem *input = field();
        if (input && input->hasActiveFocus() && !press->points().isEmpty()
            && !contains(mapFromScene(press->points().first().scenePosition())))
            endTyping();
    }
    return QQuickItem::eventFilter(watched, event);
}
