#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class Overlays;
class Scaling;
class Scene;
class ServiceClient;

// One flow's own wait on the busy indicator. The indicator shows while any
// wait is on; a wait ends only through its handle (end(), or when the handle
// goes), never through another flow's answer or a box that opens, so the
// answer of one request cannot take down the wait of another.
class BusyWait
{
public:
    BusyWait() = default;
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;
    BusyWait(BusyWait &&other) noexcept;
    BusyWait &operator=(BusyWait &&other) noexcept;
    ~BusyWait() { end(); }

    void end();
    bool isOn() const { return m_overlays && m_id != 0; }

private:
    friend class Overlays;
    BusyWait(Overlays *overlays, int id) : m_overlays(overlays), m_id(id) {}

    QPointer<Overlays> m_overlays;
    int m_id = 0;
};

// The shared overlay and the boxes above it: busy indicator, alert, the
// confirmation and update prompts, and the opening and closing of the share
// box, the login and update-profile modals and the notification boxes.
//
// There is one overlay and no count of open boxes: every show shows it, and a
// hide takes it down unless another box is still shown (a box left without
// the overlay would let taps through to the screen beside it). Every show
// first ends the busy indicator and raises its box to the top.
//
// Each box has a close action: its close control and the back key (Escape on
// the desktop) run it, so a box never traps the user. Boxes built elsewhere
// register theirs with setCloseAction.
//
// A box that shows takes the keyboard focus (the login box its first field,
// the alert its OK, a prompt its confirm only where Enter may confirm; a
// prompt that charges, deletes or logs out and the purchase sheet take it
// themselves, so that no key presses a button until Tab has chosen one) and
// gives it back to the control that had it when it closes.
class Overlays : public QObject
{
    Q_OBJECT
public:
    using Action = std::function<void()>;

    Overlays(Scene &scene, const Scaling &scaling, ServiceClient &service, QObject *parent = nullptr);
    // Connects the boxes' buttons; called once, when the scene is built.
    void wire();

    void ShowOverlay();
    void HideOverlay();
    bool isOverlayShown() const;

    // The shared wait: GetBusy shows it (or changes its text), DoneBusy and
    // every box that opens end it. Waits held with holdBusy stay.
    void GetBusy(const QString &text);
    void DoneBusy();

    // A request that charges or grants waits above every other wait: its
    // text is the one shown until it ends.
    enum class WaitKind { Ordinary, Charge };
    // A wait of the caller's own, shown over the screens like GetBusy; only
    // its handle ends it.
    [[nodiscard]] BusyWait holdBusy(const QString &text, WaitKind kind = WaitKind::Ordinary);
    // The text the indicator shows now (empty when it is hidden).
    QString busyText() const;

    void ShowAlert(const QString &title, const QString &message);
    void HideAlert();

    // Which button of a prompt Enter (Return) presses: its confirm, or none.
    // A prompt that charges the wallet has none, so that no stray key spends
    // money; Escape cancels every prompt.
    enum class DefaultButton { Confirm, None };
    void ShowPrompt(const QString &title, const QString &message, Action action,
                    DefaultButton enterPresses = DefaultButton::Confirm);
    void HidePrompt();

    void ShowUpdatePrompt(const QString &title, const QString &message, Action action);
    void HideUpdatePrompt();

    void ShowShareAlert();
    void HideShareAlert();
    void ShowLoginModal();
    void HideLoginModal();
    void ShowUpdateProfileModal();
    void HideUpdateProfileModal();

    // The notification boxes; their contents are filled by the notification
    // code, which passes the box's confirm action.
    void ShowNotificationBox(const QString &boxName, Action action);
    void HideNotificationBox(const QString &boxName);

    // Shows a box of another subsystem (the purchase prompt, the full-screen
    // advert) under the same rules: busy ended, overlay up, raised, centred.
    void showCentredBox(const QString &boxName);
    void hideBox(const QString &boxName, qreal hiddenY);

    bool isShown(const QString &boxName) const;

    // No box (busy indicator, alert, prompt, modal, notification, advert)
    // but those ignored is shown over the overlay; the downloads box never
    // counts.
    bool isOverlayFree(const QStringList &ignoring = {}) const;

    // Whether the wait shown now is the shown screen's to give up; the
    // splash's first wait is not (it has nothing to stay on).
    void setWaitBelongsToScreen(std::function<bool()> rule) { m_waitBelongsToScreen = std::move(rule); }

    // The gender last picked on a form's gender control.
    QString genderSelection() const { return m_genderSelection; }
    void setGenderSelection(const QString &gender) { m_genderSelection = gender; }

signals:
    // The busy indicator came up, and went.
    void waitBegins();
    void waitEnded();
    // A wait is being given up: its reads are dropped, the busy indicator
    // still shows (whoever changed the screen for it puts it back now).
    void waitGivingUp();
    // A wait was given up (giveUpWait).
    void waitGivenUp();
    // A prompt or a notification box went (whatever the back key had armed
    // before it is disarmed).
    void promptClosed();
    // The last box over the overlay went (a notification waiting for a free
    // screen may show now).
    void overlayFreed();

public:

    // How the box closes; replaces the action registered before. An empty
    // action closes the box with a plain hide.
    void setCloseAction(const QString &boxName, Action close);
    // The shown box on top of the others (the downloads box included), or an
    // empty name when none is shown.
    QString topmostBox() const;
    // Presses the default button of the topmost box, as Enter does: OK of
    // the alert, the confirm of a prompt that has it as its default, of the
    // update prompt and of the notification boxes. The purchase sheet (its
    // choice lies among several offers), the share box and the forms have
    // none. Returns whether a button was pressed.
    bool pressDefaultButton();
    // Closes the box the way its close control does. The update prompt (only
    // its confirm closes it) stays; the busy indicator goes only with a wait
    // that may be given up (giveUpWait).
    void closeBox(const QString &boxName);
    // The user gives up waiting: when every request in flight only reads
    // (a list, a search, a details page), they are given up, their answers
    // will be ignored, the busy indicator goes and the screen stays as it
    // was. A wait for a request that changes something (a purchase, a login,
    // a form) is never given up: its answer is always handled. Nor is the
    // wait on the Start screen, which has nothing to stay on. Returns
    // whether the wait was given up.
    bool giveUpWait();
    // Re-centres the first visible box after a resize.
    void recentreFirstVisible();

    // Raises item above every other child of the root.
    void raise(QQuickItem *item);
    // A box shown by its own owner (the country picker) takes the focus as
    // every box does, and gives it back to the control it came from.
    void takeFocus(QQuickItem *box);
    void giveFocusBack(QQuickItem *box);

private:
    friend class BusyWait;
    struct Wait
    {
        int id;   // sharedWaitId for the shared one
        QString text;
        WaitKind kind;
    };
    static constexpr int sharedWaitId = 0;
    void beginWait(Wait wait);
    void endWait(int id);
    // Shows the indicator with the text of the wait on top, or hides it when
    // no wait is left.
    void showTopWait();
    void hideBusy();

    // The box to look at (nullptr while a deferred box is not built), and
    // the box to show (built if need be).
    QQuickItem *box(const QString &name) const;
    QQuickItem *shownBox(const QString &name) const;
    void wireGenderSelects(QQuickItem *scope);
    void showBox(QQuickItem *item, bool leftEdge);
    void hide(QQuickItem *item, qreal hiddenY);
    void place(QQuickItem *item, bool leftEdge);
    void registerCloseActions();
    void confirmPrompt();
    void confirmUpdatePrompt();
    void confirmNotification(const QString &boxName);
    // Puts the overlay under the lowest box it is shown for, so that a view
    // raised over the screens (the downloads box) is dimmed under a box too.
    void placeOverlay(QQuickItem *overlay);
    void wirePlaceholderCloseControls();
    // The control of a box that takes the focus when the box shows.
    QQuickItem *focusOnShow(QQuickItem *box) const;
    // Every box that can be shown over the screens, by name.
    QStringList boxNames() const;
    void hideOverlayUnlessABoxIsShown();

    Scene &m_scene;
    const Scaling &m_scaling;
    ServiceClient &m_service;
    std::function<bool()> m_waitBelongsToScreen;
    QString m_genderSelection;
    Action m_promptAction;
    bool m_promptConfirmsOnEnter = true;
    Action m_updateAction;
    QHash<QString, Action> m_notificationActions;
    QHash<QString, Action> m_closeActions;
    // The boxes shown over the overlay, as far as they are still shown.
    QSet<QString> m_overOverlay;
    qreal m_topZ = 100;
    // The waits on, oldest first.
    QList<Wait> m_waits;
    int m_lastWaitId = sharedWaitId;
    // Per shown box, the control that had the focus before it showed.
    QHash<QString, QPointer<QQuickItem>> m_focusBefore;
};

// Names of the boxes of the root.
namespace Box {
inline const QString Overlay = QStringLiteral("Overlay");
inline const QString Busy = QStringLiteral("Busy");
inline const QString AlertBox = QStringLiteral("AlertBox");
inline const QString PromptBox = QStringLiteral("PromptBox");
inline const QString promptBoxUpdate = QStringLiteral("promptBoxUpdate");
inline const QString ShareAlert = QStringLiteral("ShareAlert");
inline const QString loginModal = QStringLiteral("loginModal");
inline const QString UpdateProfileModal = QStringLiteral("UpdateProfileModal");
inline const QString PushNotificationAlert = QStringLiteral("PushNotificationAlert");
inline const QString TamvorNotification = QStringLiteral("TamvorNotification");
inline const QString OmbrelNotification = QStringLiteral("OmbrelNotification");
inline const QString PromptBoxNew = QStringLiteral("PromptBoxNew");
inline const QString AdvertFullscreen = QStringLiteral("AdvertFullscreen");
inline const QString DownloadBox = QStringLiteral("DownloadBox");
}
