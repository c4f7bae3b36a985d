#pragma once

#include <QPointer>
#include <QQuickWindow>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class TapButton;

// The search box of the list screen (element "norviSearch"): the text field
// "searchText" with its "Search..." hint, the button "searchButton", and the
// section key to search in (currentPage), given by the list display. Enter
// or the button asks for a search; a tap that the list passes to the box
// does nothing.
class SearchBox : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString currentPage MEMBER currentPage)
public:
    static inline const QString hint = QStringLiteral("Search...");

    explicit SearchBox(QQuickItem *parent = nullptr);

    QString currentPage;
    QString text() const;
    void setText(const QString &text);
    Q_INVOKABLE void DoAction() {}

public slots:
    // What Enter in the field and the button do.
    void submit();

signals:
    void textChanged();
    void searchRequested(const QString &section, const QString &keyword);

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void onFocusChanged();
    void onEdited();

private:
    QQuickItem *field() const;
    void setButtonTappable(bool tappable);
    void endTyping();

    QPointer<TapButton> m_button;
    // The window whose presses end the typing.
    QPointer<QQuickWindow> m_window;
};
