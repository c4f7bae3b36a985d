#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QPropertyAnimation;
class QValidator;

// The labelled single-line input every account form is built from (the
// layouts' TextBox_49). Its child "caption" is a Qt Quick TextInput, so the
// on-screen keyboard and a hardware keyboard both type into it.
//
// While the box is empty and unfocused it shows its label in the caption, and
// a form reads a box that shows its label as empty (value() is then empty).
// The input restriction of its type and the password masking apply while the
// user types; the label itself is never masked or restricted.
//
// Tab moves to the next box of its form and Enter does too, or submits the
// form on the last box (see chain()). The box that takes the focus is scrolled
// into sight, and kept there while the window shrinks (see FormScrolling).
class LabelledTextBox : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(bool displayAsPassword READ displayAsPassword WRITE setDisplayAsPassword NOTIFY displayAsPasswordChanged)
    Q_PROPERTY(QString textValue READ textValue WRITE setTextValue NOTIFY textValueChanged)
    Q_PROPERTY(QString type READ type WRITE setType NOTIFY typeChanged)
    // The longest text the user may type; 0 takes the limit of the type.
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength NOTIFY typeChanged)
    Q_PROPERTY(bool showingLabel READ showingLabel NOTIFY showingLabelChanged)
    // The problem a check found with what the box holds, which a screen
    // reader hears as the field's description; it stands until the user
    // types in the box or the form is put back.
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    explicit LabelledTextBox(QQuickItem *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    bool displayAsPassword() const { return m_displayAsPassword; }
    void setDisplayAsPassword(bool masked);
    QString textValue() const { return m_textValue; }
    // A preset value: shown read-only, the label never appears.
    void setTextValue(const QString &value);
    QString type() const { return m_type; }
    void setType(const QString &type);
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length);
    bool showingLabel() const { return m_showingLabel; }
    QString error() const { return m_error; }
    void setError(const QString &error);

    // What the caption holds, the label included when it shows.
    QString text() const;
    // What the user typed: empty while the label shows.
    QString value() const;
    // Types text into the box as if the user had (restrictions applied).
    void setText(const QString &text);

    // Empties the box for good: it keeps its masking and restriction but no
    // longer shows its label.
    Q_INVOKABLE void Delete();
    Q_INVOKABLE void clearError() { setError(QString()); }
    // Back to the first look: the label (or the preset value), not deleted.
    void reset();
    void focusBox();
    bool hasInputFocus() const;

    // Links the boxes of one form: Tab and Enter move to the next box, Enter
    // on the last runs submit; none of it while inFront() says that something
    // lies over the form.
    static void chain(const QList<LabelledTextBox *> &boxes, QObject *context, std::function<void()> submit,
                      std::function<bool()> inFront);

signals:
    void labelChanged();
    void displayAsPasswordChanged();
    void textValueChanged();
    void typeChanged();
    void showingLabelChanged();
    void errorChanged();
    void tabPressed(bool backwards);
    void returnPressed();

protected:
    void componentComplete() override;
    void keyPressEvent(QKeyEvent *event) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QQuickItem *caption() const { return m_caption; }
    void onFocusChanged(bool focused);
    void followWindowHeight(bool focused);
    void showLabel();
    void applyInputRules(bool on);
    void fadeTo(qreal opacity);
    void setShowingLabel(bool showing);
    int effectiveMaxLength() const;

    QString m_label;
    bool m_displayAsPassword = false;
    QString m_textValue;
    QString m_type = QStringLiteral("default");
    int m_maxLength = 0;
    bool m_showingLabel = false;
    QString m_error;
    bool m_deleted = false;
    QPointer<QQuickItem> m_caption;
    QValidator *m_validator = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QMetaObject::Connection m_windowHeight;
};
