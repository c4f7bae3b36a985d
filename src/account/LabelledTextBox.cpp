/*
 * Runs a text input that shows its own label as its text while it is empty and unfocused, so the
 * caption's text alone does not tell what was typed; m_showingLabel does. Focus changes, resets
 * and preset values swap the caption's content and switch the length limit, validator and masking
 * to suit it. The caption is used only once componentComplete has found it, and values set earlier
 * wait in the fields until then. Tab and Enter leave as signals, which chain turns into moves
 * between boxes and the submit.
 */
#include "LabelledTextBox.h"

#include "FormScrolling.h"
#include "core/Elements.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QPropertyAnimation>
#include <QQuickWindow>
#include <QRegularExpressionValidator>

namespace {
// TextInput.echoMode values.
constexpr int echoNormal = 0;
constexpr int echoPassword = 2;
constexpr int fadeMs = 1000;
constexpr qreal typingOpacity = 0.8;

// The characters a type accepts, and how many; no pattern means any text.
struct TypeRule
{
    const char *type;
    const char *pattern;
    int maxLength;
};
const TypeRule typeRules[] = {
    {"mobile", "[0-9]*", 10},
    {"dob", "[0-9-]*", 10},
};
const TypeRule *ruleOf(const QString &type)
{
    for (const TypeRule &rule : typeRules)
        if (type == QLatin1String(rule.type))
            return &rule;
    // A type without a rule, such as the initial "default", is not restricted.
    return nullptr;
}
// TextInput's own limit when nothing restricts it.
constexpr int unlimited = 32767;
}

LabelledTextBox::LabelledTextBox(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, false);
}

void LabelledTextBox::componentComplete()
{
    QQuickItem::componentComplete();
    m_caption = Elements::find(this, QStringLiteral("caption"));
    if (!m_caption)
        return;
    m_fade = new QPropertyAnimation(m_caption, "opacity", this);
    m_fade->setDuration(fadeMs);
    connect(m_caption, &QQuickItem::activeFocusChanged, this, [this](bool focused) { onFocusChanged(focused); });
    // The user's own typing, never the box's label going in or out.
    connect(m_caption, SIGNAL(textEdited()), this, SLOT(clearError()));
    // Brings in the label or preset value that was set before the caption was known.
    reset();
}

void LabelledTextBox::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    emit errorChanged();
}

void LabelledTextBox::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    const bool relabel = m_showingLabel;
    m_label = label;
    emit labelChanged();
    // A label on show is replaced at once, and one that arrives late still appears in an empty,
    // unfocused box. A deleted box or one with a preset value keeps its look.
    if (relabel || (m_caption && !hasInputFocus() && text().isEmpty() && !m_deleted && m_textValue.isEmpty()))
        showLabel();
}

void LabelledTextBox::setDisplayAsPassword(bool masked)
{
    if (masked == m_displayAsPassword)
        return;
    m_displayAsPassword = masked;
    emit displayAsPasswordChanged();
}

void LabelledTextBox::setTextValue(const QString &value)
{
    if (value == m_textValue)
        return;
    m_textValue = value;
    emit textValueChanged();
    // Goes through reset, so whatever was typed and any error go too; an emptied preset makes the
    // box editable again.
    if (m_caption)
        reset();
}

void LabelledTextBox::setType(const QString &type)
{
    if (type == m_type)
        return;
    m_type = type;
    emit typeChanged();
}

void LabelledTextBox::setMaxLength(int length)
{
    if (length == m_maxLength)
        return;
    m_maxLength = length;
    emit typeChanged();
}

int LabelledTextBox::effectiveMaxLength() const
{
    // The box's own limit wins over its type's: "mobile" gives 10 with m_maxLength 0, but 6 with
    // m_maxLength 6.
    if (m_maxLength > 0)
        return m_maxLength;
    const TypeRule *rule = ruleOf(m_type);
    return rule ? rule->maxLength : unlimited;
}

QString LabelledTextBox::text() const
{
    return m_caption ? m_caption->property("text").toString() : QString();
}

QString LabelledTextBox::value() const
{
    const QString current = text();
    // Text equal to the label reads as empty even with the flag off, matching onFocusChanged,
    // which clears such text.
    return m_showingLabel || current == m_label ? QString() : current;
}

void LabelledTextBox::setText(const QString &text)
{
    if (!m_caption)
        return;
    applyInputRules(true);
    setShowingLabel(false);
    // Cut here to the limit in force: a 12-digit text in a "mobile" box keeps its first 10 digits.
    m_caption->setProperty("text", text.left(effectiveMaxLength()));
    if (!hasInputFocus() && text.isEmpty() && !m_deleted)
        showLabel();
}

void LabelledTextBox::Delete()
{
    // Keeps setText, setLabel and onFocusChanged from bringing the label back to the empty box,
    // until reset clears it.
    m_deleted = true;
    if (!m_caption)
        return;
    applyInputRules(true);
    setShowingLabel(false);
    m_caption->setProperty("text", QString());
}

void LabelledTextBox::reset()
{
    m_deleted = false;
    setError(QString());
    if (!m_caption)
        return;
    // A preset value comes before everything else and is shown with the rules off, so it is
    // neither masked nor cut to the type's length.
    if (!m_textValue.isEmpty()) {
        applyInputRules(false);
        setShowingLabel(false);
        m_caption->setProperty("text", m_textValue);
        m_caption->setProperty("readOnly", true);
        return;
    }
    m_caption->setProperty("readOnly", false);
    // A box the user is in becomes empty rather than labelled, ready for typing; its label returns
    // when the focus leaves.
    if (hasInputFocus()) {
        applyInputRules(true);
        setShowingLabel(false);
        m_caption->setProperty("text", QString());
    } else {
        showLabel();
    }
}

void LabelledTextBox::focusBox()
{
    if (m_caption)
        m_caption->forceActiveFocus(Qt::TabFocusReason);
}

bool LabelledTextBox::hasInputFocus() const
{
    return m_caption && m_caption->hasActiveFocus();
}

void LabelledTextBox::showLabel()
{
    // The rules go off first: with the "mobile" limit of 10, a label such as "Mobile Number" (13
    // characters) would be cut. Callers make sure that the caption exists.
    applyInputRules(false);
    m_caption->setProperty("text", m_label);
    setShowingLabel(true);
}

void LabelledTextBox::onFocusChanged(bool focused)
{
    // Done before the preset check below, so that a read-only box is brought into sight as well.
    followWindowHeight(focused);
    if (focused)
        FormScrolling::reveal(this);
    if (!m_textValue.isEmpty())
        return;
    if (focused) {
        if (QInputMethod *keyboard = QGuiApplication::inputMethod())
            keyboard->show();
        applyInputRules(true);
        // The limit just switched on may have cut the label, so that it no longer equals m_label;
        // the flag still tells that this is not the user's text.
        if (m_showingLabel || text() == m_label) {
            setShowingLabel(false);
            m_caption->setProperty("text", QString());
        }
        fadeTo(typingOpacity);
        return;
    }
    if (text().isEmpty() && !m_deleted)
        showLabel();
    fadeTo(1.0);
}

// The on-screen keyboard opens after the box takes the focus, and shrinks the
// window: the box is brought into sight again once the display has taken the
// new size (hence queued, after the app's own handling of the resize).
void LabelledTextBox::followWindowHeight(bool focused)
{
    // Drops the connection of the previous focus, so that repeated visits to the box don't pile up
    // handlers.
    disconnect(m_windowHeight);
    if (!focused || !window())
        return;
    m_windowHeight = connect(window(), &QWindow::heightChanged, this, [this] {
        if (hasInputFocus())
            FormScrolling::reveal(this);
    }, Qt::QueuedConnection);
}

// The label is plain text: the type's restriction and the masking are only
// switched on while the box holds what the user types.
void LabelledTextBox::applyInputRules(bool on)
{
    if (!m_caption)
        return;
    const TypeRule *rule = ruleOf(m_type);
    if (on && rule && !m_validator)
        m_validator = new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(rule->pattern)), this);
    m_caption->setProperty("validator", QVariant::fromValue<QValidator *>(on && rule ? m_validator : nullptr));
    m_caption->setProperty("maximumLength", on ? effectiveMaxLength() : unlimited);
    m_caption->setProperty("echoMode", on && m_displayAsPassword ? echoPassword : echoNormal);
}

void LabelledTextBox::fadeTo(qreal opacity)
{
    if (!m_fade)
        return;
    // With no start value set, the new fade begins at the opacity the stopped one had reached, so
    // quick focus changes cause no jump.
    m_fade->stop();
    m_fade->setEndValue(opacity);
    m_fade->start();
}

void LabelledTextBox::setShowingLabel(bool showing)
{
    if (showing == m_showingLabel)
        return;
    m_showingLabel = showing;
    emit showingLabelChanged();
}

// Receives the keys that the focused caption leaves unaccepted. Shift+Tab arrives as Key_Backtab,
// and accepting the handled keys keeps them from travelling on to the parent items.
void LabelledTextBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
        emit tabPressed(false);
        break;
    case Qt::Key_Backtab:
        emit tabPressed(true);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit returnPressed();
        break;
    default:
        QQuickItem::keyPressEvent(event);
        return;
    }
    event->accept();
}

// A box whose form or modal is hidden lets go of the keyboard, so that
// typing never goes on into a box nobody sees.
void LabelledTextBox::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    // In a window, the box's form has its scroller around it.
    if (change == ItemSceneChange && value.window)
        FormScrolling::followWheel(this);
    if (change == ItemVisibleHasChanged && !value.boolValue && hasInputFocus())
        m_caption->setFocus(false);
}

// Call once per form: a second call would connect the boxes again, and Enter would submit twice.
// submit may be empty, but inFront is called unchecked. The handlers hold plain pointers to the
// neighbouring boxes, which must live as long as the connections to context.
void LabelledTextBox::chain(const QList<LabelledTextBox *> &boxes, QObject *context, std::function<void()> submit,
                            std::function<bool()> inFront)
{
    const int count = int(boxes.size());
    for (int i = 0; i < count; ++i) {
        LabelledTextBox *box = boxes[i];
        if (!box)
            continue;
        // For the boxes Email and Password, Enter in Email focuses Password and Enter in Password,
        // which has no next box, submits. Tab in Password and Shift+Tab in Email find no target
        // and do nothing.
        LabelledTextBox *next = i + 1 < count ? boxes[i + 1] : nullptr;
        LabelledTextBox *previous = i > 0 ? boxes[i - 1] : nullptr;
        QObject::connect(box, &LabelledTextBox::tabPressed, context, [next, previous, inFront](bool backwards) {
            if (!inFront())
                return;
            if (LabelledTextBox *target = backwards ? previous : next)
                target->focusBox();
        });
        QObject::connect(box, &LabelledTextBox::returnPressed, context, [next, submit, inFront] {
            if (!inFront())
                return;
            if (next)
                next->focusBox();
            else if (submit)
                submit();
        });
    }
}
