#pragma once

#include "api/ServiceAnswer.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QQuickItem;
class TapButton;
struct Ground;

// The confirmation shown before every charge and download (the layout
// element "PromptBoxNew"). It shows the service's title and message and one
// offer per file format, read from the service's confirmation answer; a tap
// on an offer closes it and calls back the operation that opened it with
// "mp4" or "3gp", cancel only closes it. The callback runs at most once per
// showing, so a second tap can never start a second charge.
class PurchasePrompt : public QObject
{
    Q_OBJECT
public:
    // Takes the chosen file type.
    using ActionToDo = std::function<void(const QString &fileType)>;

    PurchasePrompt(const Ground &ground, QObject *parent);
    // Connects the offers, cancel and the back key; once, when the scene is built.
    void wire();

    // actionWord labels both offers ("RENT MP4"); "DOWNLOAD" when empty.
    // The sentence as shown above the offers of answer.
    static QString shownMessage(const QString &message, const ServiceAnswer &answer);
    void ShowPromptNew(const QString &title, const QString &message, const ServiceAnswer &answer,
                       const QString &section, ActionToDo action, const QString &actionWord = {});
    void HidePrompt();
    bool isShown() const;

    // The size of the file an offer of this showing names ("mp4" or "3gp"),
    // when it names one.
    std::optional<qint64> offeredBytes(const QString &fileType) const;

    // target height × width ÷ height, the fraction dropped.
    static int calculate_width(int width, int height, int targetHeight);

    // What the current showing holds.
    QString confirm_section;
    QString btnCaption;
    std::optional<ServiceAnswer> response_data;

signals:
    // An operator logo was placed (tests wait for it).
    void logoPlaced();
    // A showing's advert slide (the box's "advertSlide") is to be filled with
    // the confirmation's adverts; it comes before the showing's texts.
    void advertSlideShown(QQuickItem *slide);

private:
    QQuickItem *item() const;
    TapButton *offerButton(const QString &name) const;
    void resetNotificationParameters();
    void fillMp4Offer();
    void fill3gpOffer(bool operatorOffer);
    void loadOperatorLogo(const QString &address);
    void placeLogo(const QImage &picture, QQuickItem *holder, QQuickItem *stateOwner);
    void DoActionMp4() { choose(QStringLiteral("mp4"), m_mp4Answered); }
    void DoAction3gp() { choose(QStringLiteral("3gp"), m_3gpAnswered); }
    void choose(const QString &fileType, bool answered);

    const Ground &m_ground;
    ActionToDo m_action;
    bool m_wired = false;
    bool m_mp4Answered = false;
    bool m_3gpAnswered = false;
    // Counts showings, so that a logo arriving for an earlier one is dropped.
    int m_showing = 0;
};
