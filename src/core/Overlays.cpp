/*
 * Opens and closes the boxes that lie over the screens, keeps one overlay under them and moves the
 * keyboard focus in and out. A box other than the busy indicator opens through showBox, which
 * enters its name in m_overOverlay; closing it leads to hideOverlayUnlessABoxIsShown, which prunes
 * that set and either hides the overlay or slides it under the lowest box left. Busy waits form a
 * list of their own: one of them gives the indicator its text, and the indicator goes when the
 * list is empty. Controls are wired as the scene builds each box.
 */
#include "Overlays.h"

#include "Elements.h"
#include "GenderSelect.h"
#include "FocusRing.h"
#include "KeyboardFocus.h"
#include "Scaling.h"
#include "Scene.h"
#include "api/AnswerLimits.h"
#include "api/ServiceClient.h"

#include <QQuickItem>
#include <QQuickWindow>

namespace {
// Where hidden boxes wait, off screen.
constexpr qreal busyAndAlertHiddenY = -400;
constexpr qreal promptHiddenY = -300;
constexpr qreal shareHiddenY = -1000;
constexpr qreal modalHiddenY = -1200;
// Screens lie at z 0, the overlay above them, the boxes above the overlay.
constexpr qreal overlayZ = 50;
}

Overlays::Overlays(Scene &scene, const Scaling &scaling, ServiceClient &service, QObject *parent)
    : QObject(parent)
    , m_scene(scene)
    , m_scaling(scaling)
    , m_service(service)
{
    registerCloseActions();
}

// Registered before any subsystem wires its boxes, so that a box built
// elsewhere can replace its close action at any time.
void Overlays::registerCloseActions()
{
    m_closeActions = {
        {Box::AlertBox, [this] { HideAlert(); }},
        {Box::PromptBox, [this] { HidePrompt(); }},
        {Box::ShareAlert, [this] { HideShareAlert(); }},
        {Box::loginModal, [this] { HideLoginModal(); }},
        {Box::UpdateProfileModal, [this] { HideUpdateProfileModal(); }},
        {Box::PromptBoxNew, [this] {
             hideBox(Box::PromptBoxNew, promptHiddenY);
             emit promptClosed();
         }},
        {Box::AdvertFullscreen, [this] { hideBox(Box::AdvertFullscreen, promptHiddenY); }},
    };
    // The name is captured by copy, because the loop's list is gone by the time the action runs.
    for (const QString &name : {Box::PushNotificationAlert, Box::TamvorNotification, Box::OmbrelNotification})
        m_closeActions.insert(name, [this, name] { HideNotificationBox(name); });
}

void Overlays::setCloseAction(const QString &boxName, Action close)
{
    // Replaces an action already held for the name. A new name also joins boxNames, so topmostBox
    // starts to consider that box.
    m_closeActions.insert(boxName, std::move(close));
}

QStringList Overlays::boxNames() const
{
    QStringList names = m_closeActions.keys();
    // These two have no entry among the close actions, as closeBox deals with them before its
    // lookup; without this line topmostBox would overlook them.
    names << Box::Busy << Box::promptBoxUpdate;
    return names;
}

QString Overlays::topmostBox() const
{
    QString top;
    qreal topZ = 0;
    for (const QString &name : boxNames()) {
        QQuickItem *item = box(name);
        // The empty test lets the first shown box in whatever its z; after that a box must lie
        // strictly higher to win.
        if (item && item->isVisible() && (top.isEmpty() || item->z() > topZ)) {
            top = name;
            topZ = item->z();
        }
    }
    return top;
}

void Overlays::closeBox(const QString &boxName)
{
    // Closing the busy indicator means giving up the wait, which giveUpWait may refuse, leaving it
    // on screen.
    if (boxName == Box::Busy) {
        giveUpWait();
        return;
    }
    // The update prompt ignores a close request; in this class its confirm is what hides it.
    if (boxName == Box::promptBoxUpdate)
        return;
    // Taken as a copy, so an action that calls setCloseAction for its own box does not destroy
    // itself while it runs.
    const Action close = m_closeActions.value(boxName);
    if (close)
        close();
    else
        hideBox(boxName, modalHiddenY);
}

bool Overlays::giveUpWait()
{
    // With no callback set, the wait counts as the screen's. Giving up also needs the indicator
    // shown and nothing but reads in flight, so a call that changes something is left to finish.
    const bool waitIsTheScreens = !m_waitBelongsToScreen || m_waitBelongsToScreen();
    if (!isShown(Box::Busy) || !waitIsTheScreens || !m_service.onlyReadsInFlight())
        return false;
    m_service.giveUpReads();
    // Receivers hear waitGivingUp before the shared wait is ended and waitGivenUp after it.
    // DoneBusy ends just the shared wait; one held through a BusyWait stays until its holder ends
    // it.
    emit waitGivingUp();
    DoneBusy();
    emit waitGivenUp();
    return true;
}

// The placeholder boxes' close control; a real box that replaces one wires
// its own controls.
void Overlays::wirePlaceholderCloseControls()
{
    for (const QString &name : {Box::ShareAlert, Box::loginModal, Box::UpdateProfileModal, Box::PromptBoxNew,
                                Box::AdvertFullscreen}) {
        // The tap goes through closeBox, which looks the action up at that moment, so one set
        // later by setCloseAction takes effect.
        m_scene.whenBuilt({name}, this, [this, name] {
            QQuickItem *item = box(name);
            if (item && item->property("placeholder").toBool())
                Elements::onTap(item, QStringLiteral("cancel"), this, [this, name] { closeBox(name); });
        });
    }
}

QQuickItem *Overlays::box(const QString &name) const
{
    return m_scene.peek(name);
}

QQuickItem *Overlays::shownBox(const QString &name) const
{
    // Functions that open a box fetch it here; those that query or hide one use box, and must be
    // ready for nullptr.
    return m_scene.element(name);
}

// A box's controls are wired when it is built (most are built on first use).
void Overlays::wire()
{
    m_scene.whenBuilt({Box::AlertBox}, this, [this] {
        Elements::onTap(box(Box::AlertBox), QStringLiteral("ok"), this, [this] { HideAlert(); });
    });
    m_scene.whenBuilt({Box::PromptBox}, this, [this] {
        Elements::onTap(box(Box::PromptBox), QStringLiteral("confirm"), this, [this] { confirmPrompt(); });
        Elements::onTap(box(Box::PromptBox), QStringLiteral("cancel"), this, [this] { HidePrompt(); });
    });
    m_scene.whenBuilt({Box::promptBoxUpdate}, this, [this] {
        Elements::onTap(box(Box::promptBoxUpdate), QStringLiteral("confirm"), this, [this] { confirmUpdatePrompt(); });
    });
    // A message box grows with its words; one that grows while shown (its
    // rich text laid out again) stays centred.
    for (const QString &name : {Box::AlertBox, Box::PromptBox, Box::promptBoxUpdate}) {
        m_scene.whenBuilt({name}, this, [this, name] {
            QQuickItem *item = box(name);
            // A hidden box is left alone: placing it would pull it from its waiting place to the
            // centre, and showBox places it on opening anyway.
            connect(item, &QQuickItem::heightChanged, this, [this, item] {
                if (item->isVisible())
                    place(item, false);
            });
        });
    }
    for (const QString &name : {Box::PushNotificationAlert, Box::TamvorNotification, Box::OmbrelNotification}) {
        m_scene.whenBuilt({name}, this, [this, name] {
            Elements::onTap(box(name), QStringLiteral("confirm"), this, [this, name] { confirmNotification(name); });
            Elements::onTap(box(name), QStringLiteral("cancel"), this, [this, name] { HideNotificationBox(name); });
        });
    }
    // Selects already in the tree are wired now, later ones through elementBuilt. Each must be
    // reached once: a second pass would connect its buttons again and emit chosen twice for one
    // tap.
    wireGenderSelects(m_scene.rootItem());
    connect(&m_scene, &Scene::elementBuilt, this, &Overlays::wireGenderSelects);
    wirePlaceholderCloseControls();
    if (QQuickItem *overlay = box(Box::Overlay))
        overlay->setZ(overlayZ);
    HideOverlay();
}

// Each confirm hides its box before its action runs: the action may open
// the same box again.
void Overlays::confirmPrompt()
{
    // Copied, because the action may call ShowPrompt, which assigns m_promptAction while the
    // action is still running.
    Action action = m_promptAction;
    HidePrompt();
    if (action)
        action();
}

void Overlays::confirmUpdatePrompt()
{
    Action action = m_updateAction;
    HideUpdatePrompt();
    if (action)
        action();
}

void Overlays::confirmNotification(const QString &boxName)
{
    Action action = m_notificationActions.value(boxName);
    HideNotificationBox(boxName);
    if (action)
        action();
}

bool Overlays::pressDefaultButton()
{
    // Only the topmost box counts: with the busy indicator above an alert, this returns false and
    // the alert stays. A prompt opened without Confirm as its default also gives false.
    const QString top = topmostBox();
    if (top == Box::AlertBox)
        HideAlert();
    else if (top == Box::PromptBox && m_promptConfirmsOnEnter)
        confirmPrompt();
    else if (top == Box::promptBoxUpdate)
        confirmUpdatePrompt();
    else if (top == Box::PushNotificationAlert || top == Box::TamvorNotification || top == Box::OmbrelNotification)
        confirmNotification(top);
    else
        return false;
    return true;
}

void Overlays::wireGenderSelects(QQuickItem *scope)
{
    for (GenderSelect *select : Elements::findAll<GenderSelect>(scope)) {
        select->wire();
        // One value serves every select, so the last tap wins whichever form it came from.
        // GenderSelect::reset emits nothing and leaves it unchanged.
        connect(select, &GenderSelect::chosen, this, [this](const QString &gender) { m_genderSelection = gender; });
    }
}

void Overlays::ShowOverlay()
{
    QQuickItem *overlay = box(Box::Overlay);
    if (!overlay)
        return;
    overlay->setPosition({0, 0});
    overlay->setSize(QSizeF(m_scaling.SW, m_scaling.SH));
    placeOverlay(overlay);
    overlay->setVisible(true);
}

void Overlays::placeOverlay(QQuickItem *overlay)
{
    // Finds the lowest shown box; 0 stands for none found yet. As raise moves z up in steps of
    // one, half a step below that box still clears whatever was raised before it: boxes at 61 and
    // 62 put the overlay at 60.5.
    qreal z = 0;
    for (const QString &name : std::as_const(m_overOverlay))
        if (QQuickItem *item = box(name); item && item->isVisible() && (z == 0 || item->z() < z))
            z = item->z();
    overlay->setZ(z == 0 ? overlayZ : z - 0.5);
}

void Overlays::HideOverlay()
{
    QQuickItem *overlay = box(Box::Overlay);
    if (!overlay)
        return;
    overlay->setVisible(false);
    // Ten units square at (-10, -10), it ends exactly at the display's corner and covers nothing.
    overlay->setSize({10, 10});
    overlay->setPosition({-10, -10});
}

// Only boxes opened over the overlay keep it: a view that covers the display
// by itself (the downloads box, the country picker) never needs it.
void Overlays::hideOverlayUnlessABoxIsShown()
{
    // hide does not touch the set, so names of boxes closed since the last pass are dropped here.
    // A box must therefore be hidden before this is called, or it keeps the overlay up.
    for (auto name = m_overOverlay.begin(); name != m_overOverlay.end();)
        name = isShown(*name) ? std::next(name) : m_overOverlay.erase(name);
    if (m_overOverlay.isEmpty()) {
        HideOverlay();
        // Sent on every pass that finds the set empty, even if the overlay was hidden already.
        // showBox can cause it through DoneBusy just before its own box appears, so receivers must
        // not assume that nothing is about to open.
        emit overlayFreed();
    } else {
        // Called again to move the overlay under the lowest box that remains.
        ShowOverlay();
    }
}

bool Overlays::isOverlayFree(const QStringList &ignoring) const
{
    // Visibility is tested as well, since the set can still name a box hidden after the last
    // pruning.
    for (const QString &name : m_overOverlay)
        if (!ignoring.contains(name) && isShown(name))
            return false;
    return true;
}

bool Overlays::isOverlayShown() const
{
    return isShown(Box::Overlay);
}

void Overlays::raise(QQuickItem *item)
{
    // The counter only rises, so the box raised last lies above those raised before it.
    if (item)
        item->setZ(++m_topZ);
}

void Overlays::place(QQuickItem *item, bool leftEdge)
{
    const Scaling &s = m_scaling;
    if (leftEdge) {
        item->setWidth(s.SW);
        // With SH at 800 and a box 600 high, y becomes 100.
        item->setPosition({0, (s.SH - item->height()) / 2});
    } else {
        Elements::centreOn(item, s.SW / 2.0, s.SH / 2.0);
    }
}

void Overlays::showBox(QQuickItem *item, bool leftEdge)
{
    // Comes before the null test, so the shared wait ends even when there is no box to show.
    DoneBusy();
    if (!item)
        return;
    // Visibility, z and the entry in m_overOverlay must be in place before ShowOverlay, because
    // placeOverlay reads all three to find the lowest shown box. The focus comes last, once the
    // box can hold it.
    item->setVisible(true);
    place(item, leftEdge);
    raise(item);
    m_overOverlay.insert(item->objectName());
    ShowOverlay();
    takeFocus(item);
}

void Overlays::hide(QQuickItem *item, qreal hiddenY)
{
    if (!item)
        return;
    item->setVisible(false);
    item->setY(hiddenY);
    // Done after hiding, so that topmostBox inside it cannot pick the box that is just closing.
    giveFocusBack(item);
}

QQuickItem *Overlays::focusOnShow(QQuickItem *box) const
{
    const QString name = box->objectName();
    // A form opened from the keyboard starts on its first field (opened by
    // a tap, the field stays unfocused, its label showing and no on-screen
    // keyboard popping up).
    if (name == Box::loginModal || name == Box::UpdateProfileModal) {
        QQuickItem *first = KeyboardFocus::first(box);
        return first && KeyboardUse::instance().active() ? first : box;
    }
    // A box whose default is harmless starts on it. No key confirms a
    // charge, a deletion or a logout: such a prompt, the purchase sheet and
    // the boxes without a default take the focus themselves, so that Enter
    // or Space presses nothing until Tab has chosen a button.
    const char *defaultButton = nullptr;
    if (name == Box::AlertBox)
        defaultButton = "ok";
    else if ((name == Box::PromptBox && m_promptConfirmsOnEnter) || name == Box::promptBoxUpdate
             || name == Box::PushNotificationAlert || name == Box::TamvorNotification
             || name == Box::OmbrelNotification)
        defaultButton = "confirm";
    QQuickItem *button = defaultButton ? Elements::find(box, QString::fromLatin1(defaultButton)) : nullptr;
    // If the layout lacks the button, the box itself takes the focus.
    return button ? button : box;
}

void Overlays::takeFocus(QQuickItem *box)
{
    QQuickWindow *window = box->window();
    if (!window)
        return;
    QQuickItem *had = window->activeFocusItem();
    // The window's content item means that nothing particular had the focus. Focus on a child of
    // the box is not recorded either, so showing an open box again keeps the control remembered
    // the first time.
    if (had && had != window->contentItem() && !box->isAncestorOf(had))
        m_focusBefore.insert(box->objectName(), had);
    KeyboardFocus::give(focusOnShow(box));
}

void Overlays::giveFocusBack(QQuickItem *box)
{
    // Taking the entry out keeps a later hide from using it again, and the QPointer turns null if
    // the control was destroyed meanwhile.
    const QPointer<QQuickItem> had = m_focusBefore.take(box->objectName());
    QQuickWindow *window = box->window();
    if (!window)
        return;
    // Focus that another box or control has taken meanwhile stays there.
    if (QQuickItem *focused = window->activeFocusItem();
        focused && focused->activeFocusOnTab() && focused->isVisible() && !box->isAncestorOf(focused))
        return;
    if (had && had->isVisible() && had->isEnabled()) {
        KeyboardFocus::give(had);
        return;
    }
    // The remembered control is gone, hidden or disabled, so the focus goes to the topmost box
    // still open, by the same choice as when it was shown.
    if (const QString top = topmostBox(); !top.isEmpty())
        if (QQuickItem *item = this->box(top))
            KeyboardFocus::give(focusOnShow(item));
}

// The source's id becomes 0, so its end does nothing and the wait is ended once, by the new
// handle.
BusyWait::BusyWait(BusyWait &&other) noexcept
    : m_overlays(std::move(other.m_overlays))
    , m_id(std::exchange(other.m_id, 0))
{
}

BusyWait &BusyWait::operator=(BusyWait &&other) noexcept
{
    // Without this test, moving a handle onto itself would end its own wait. The wait held so far
    // is ended before the other is taken over, or nothing would be left to end it.
    if (this != &other) {
        end();
        m_overlays = std::move(other.m_overlays);
        m_id = std::exchange(other.m_id, 0);
    }
    return *this;
}

void BusyWait::end()
{
    if (Overlays *overlays = m_overlays)
        if (m_id != 0)
            overlays->endWait(m_id);
    // A second call finds 0 and does nothing.
    m_id = 0;
}

void Overlays::GetBusy(const QString &text)
{
    // Calls share one id and are not counted: two GetBusy calls are ended by a single DoneBusy.
    beginWait({sharedWaitId, text, WaitKind::Ordinary});
}

void Overlays::DoneBusy()
{
    endWait(sharedWaitId);
}

BusyWait Overlays::holdBusy(const QString &text, WaitKind kind)
{
    // Each held wait has its own id, so DoneBusy and other handles leave it running.
    const int id = ++m_lastWaitId;
    beginWait({id, text, kind});
    return BusyWait(this, id);
}

QString Overlays::busyText() const
{
    return isShown(Box::Busy) ? Elements::text(box(Box::Busy), QStringLiteral("Status")) : QString();
}

void Overlays::beginWait(Wait wait)
{
    QQuickItem *busy = shownBox(Box::Busy);
    if (!busy)
        return;
    // Sent only when the indicator was hidden; a wait that joins a running one is not announced.
    if (!busy->isVisible())
        emit waitBegins();
    // A wait begun again moves to the end as the newest: with shared "A" and held "B" on,
    // GetBusy("C") leaves "B", "C" and shows "C".
    m_waits.removeIf([&wait](const Wait &on) { return on.id == wait.id; });
    m_waits.append(std::move(wait));
    if (QQuickItem *ring = Elements::find(busy, QStringLiteral("ring")))
        ring->setProperty("running", true);
    busy->setVisible(true);
    place(busy, false);
    raise(busy);
    m_overOverlay.insert(Box::Busy);
    showTopWait();
    ShowOverlay();
}

void Overlays::endWait(int id)
{
    m_waits.removeIf([id](const Wait &on) { return on.id == id; });
    // Holds for an unknown id too: with no wait on, DoneBusy still runs hideBusy and sends
    // waitEnded.
    if (m_waits.isEmpty())
        hideBusy();
    else
        showTopWait();
}

// The newest charge's wait, or else the newest wait.
void Overlays::showTopWait()
{
    // For ordinary A, charge B, ordinary C the loop takes A, then B, and passes over C, so B's
    // text stays up; a later charge would replace it.
    const Wait *top = nullptr;
    for (const Wait &wait : std::as_const(m_waits))
        if (!top || wait.kind == WaitKind::Charge || top->kind != WaitKind::Charge)
            top = &wait;
    if (top)
        Elements::setText(box(Box::Busy), QStringLiteral("Status"), top->text);
}

void Overlays::hideBusy()
{
    // A busy indicator never built was never shown; the overlay may still
    // have to go.
    if (QQuickItem *busy = box(Box::Busy)) {
        if (QQuickItem *ring = Elements::find(busy, QStringLiteral("ring"))) {
            ring->setProperty("running", false);
            ring->setRotation(0);
        }
        hide(busy, busyAndAlertHiddenY);
    }
    emit waitEnded();
    hideOverlayUnlessABoxIsShown();
}

void Overlays::ShowAlert(const QString &title, const QString &message)
{
    QQuickItem *alert = shownBox(Box::AlertBox);
    // The texts go in first, so that showBox centres the box at the height its words give it.
    Elements::setText(alert, QStringLiteral("title"), title);
    Elements::setText(alert, QStringLiteral("message"), AnswerLimits::shownRichText(message));
    showBox(alert, false);
}

void Overlays::HideAlert()
{
    QQuickItem *alert = box(Box::AlertBox);
    // Read before hiding, because a receiver of overlayFreed could open another alert and change
    // the text. The match below is case-sensitive: "Session ended" does not open the login form.
    const QString message = Elements::text(alert, QStringLiteral("message"));
    hide(alert, busyAndAlertHiddenY);
    hideOverlayUnlessABoxIsShown();
    // A refusal that speaks of the session leads straight to the login form.
    if (message.contains(QLatin1String("session")))
        ShowLoginModal();
}

void Overlays::ShowPrompt(const QString &title, const QString &message, Action action, DefaultButton enterPresses)
{
    QQuickItem *prompt = shownBox(Box::PromptBox);
    Elements::setText(prompt, QStringLiteral("title"), title);
    Elements::setText(prompt, QStringLiteral("message"), AnswerLimits::shownRichText(message));
    m_promptAction = std::move(action);
    // Must be set before showBox, which reads it through focusOnShow to decide whether the confirm
    // button gets the focus.
    m_promptConfirmsOnEnter = enterPresses == DefaultButton::Confirm;
    showBox(prompt, false);
}

void Overlays::HidePrompt()
{
    hide(box(Box::PromptBox), promptHiddenY);
    // Sent for a confirm as well as a cancel, and on a confirm before the action runs.
    emit promptClosed();
    hideOverlayUnlessABoxIsShown();
}

void Overlays::ShowUpdatePrompt(const QString &title, const QString &message, Action action)
{
    QQuickItem *prompt = shownBox(Box::promptBoxUpdate);
    Elements::setText(prompt, QStringLiteral("title"), title);
    Elements::setText(prompt, QStringLiteral("message"), AnswerLimits::shownRichText(message));
    m_updateAction = std::move(action);
    showBox(prompt, false);
}

void Overlays::HideUpdatePrompt()
{
    // Unlike the other prompts, this one closes without sending promptClosed.
    hide(box(Box::promptBoxUpdate), promptHiddenY);
    hideOverlayUnlessABoxIsShown();
}

void Overlays::ShowShareAlert()
{
    showBox(shownBox(Box::ShareAlert), false);
}

void Overlays::HideShareAlert()
{
    hide(box(Box::ShareAlert), shareHiddenY);
    hideOverlayUnlessABoxIsShown();
}

void Overlays::ShowLoginModal()
{
    showBox(shownBox(Box::loginModal), true);
}

void Overlays::HideLoginModal()
{
    hide(box(Box::loginModal), modalHiddenY);
    // Also sees to the overlay: with no wait left, endWait reaches hideOverlayUnlessABoxIsShown
    // through hideBusy; with one left, the overlay stays for the indicator.
    DoneBusy();
}

void Overlays::ShowUpdateProfileModal()
{
    showBox(shownBox(Box::UpdateProfileModal), true);
}

void Overlays::HideUpdateProfileModal()
{
    hide(box(Box::UpdateProfileModal), modalHiddenY);
    hideOverlayUnlessABoxIsShown();
}

void Overlays::ShowNotificationBox(const QString &boxName, Action action)
{
    // Kept per box, so notifications open side by side each keep their own action.
    m_notificationActions[boxName] = std::move(action);
    showBox(shownBox(boxName), false);
}

void Overlays::HideNotificationBox(const QString &boxName)
{
    hide(box(boxName), promptHiddenY);
    emit promptClosed();
    hideOverlayUnlessABoxIsShown();
}

void Overlays::showCentredBox(const QString &boxName)
{
    showBox(shownBox(boxName), false);
}

void Overlays::hideBox(const QString &boxName, qreal hiddenY)
{
    hide(box(boxName), hiddenY);
    hideOverlayUnlessABoxIsShown();
}

bool Overlays::isShown(const QString &boxName) const
{
    QQuickItem *item = box(boxName);
    // isVisible is also false when a parent is hidden, so a box inside a hidden parent does not
    // count as shown.
    return item && item->isVisible();
}

void Overlays::recentreFirstVisible()
{
    struct Candidate
    {
        const QString &name;
        bool leftEdge;
    };
    // The order is one of precedence, not of z, and one box is moved per call: with the busy
    // indicator over an alert, the indicator alone is placed. The flags must match what each box
    // passes to showBox, or it would jump to another layout.
    const Candidate order[] = {
        {Box::Busy, false}, {Box::AlertBox, false}, {Box::PushNotificationAlert, false},
        {Box::TamvorNotification, false}, {Box::OmbrelNotification, false},
        {Box::loginModal, true}, {Box::UpdateProfileModal, true},
        {Box::ShareAlert, false}, {Box::PromptBox, false},
        {Box::PromptBoxNew, false}, {Box::AdvertFullscreen, false},
        {Box::promptBoxUpdate, false},
    };
    for (const Candidate &candidate : order) {
        if (isShown(candidate.name)) {
            place(box(candidate.name), candidate.leftEdge);
            return;
        }
    }
}
