/*
 * Fills and shows the purchase confirmation box and hands the chosen file format back to whoever
 * opened it. ShowPromptNew keeps the answer and the callback, sets the texts and both offers from
 * them, then fits and shows the box. A tap on an offer goes through choose, which closes the box
 * and runs the callback; cancel and the back key only close it. Filling an offer also sets the
 * flag that decides whether its tap counts. response_data must be set before the offers are
 * filled, because the filling methods dereference it.
 */
#include "PurchasePrompt.h"
#include "Prices.h"

#include "api/AnswerLimits.h"
#include "core/Elements.h"
#include "core/Ground.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/Scene.h"
#include "core/ScreenNavigator.h"
#include "core/TapButton.h"
#include "catalogue/PictureFetch.h"
#include "catalogue/TilePicture.h"

#include "downloads/StorageRoom.h"
#include <QColor>
#include <QQuickItem>

namespace {

constexpr qreal hiddenY = -300;
constexpr int logoHeight = 40;
const QColor noOfferGrey(0x66, 0x66, 0x66);
const QColor plainOfferTint(0x34, 0x49, 0x5E);
const QColor plainOfferText(0xff, 0xff, 0xff);

// A missing element counts as "0", which means "not offered".
bool offered(const QString &text)
{
    // The test is on text, not on a number: blank or " 0 " is not offered, any other text such as
    // "12 MB" is.
    const QString value = text.trimmed();
    return !value.isEmpty() && value != QLatin1String("0");
}

// Six hexadecimal digits, red-green-blue; anything else is no colour.
std::optional<QColor> colourCode(const QString &text)
{
    bool ok = false;
    const QString digits = text.trimmed();
    const uint rgb = digits.toUInt(&ok, 16);
    // The length is tested as well, because a short code such as "fff" parses without error.
    if (!ok || digits.size() != 6)
        return std::nullopt;
    return QColor::fromRgb(QRgb(0xff000000u | rgb));
}

void setTextColour(QQuickItem *button, const QColor &colour)
{
    if (button)
        button->setProperty("textColor", colour);
}

} // namespace

PurchasePrompt::PurchasePrompt(const Ground &ground, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
{
}

QQuickItem *PurchasePrompt::item() const
{
    return m_ground.scene.element(Box::PromptBoxNew);
}

TapButton *PurchasePrompt::offerButton(const QString &name) const
{
    return Elements::find<TapButton>(item(), name);
}

bool PurchasePrompt::isShown() const
{
    return m_ground.overlays.isShown(Box::PromptBoxNew);
}

int PurchasePrompt::calculate_width(int width, int height, int targetHeight)
{
    // The product is taken in 64 bits so that large pictures do not overflow int, and a zero
    // height gives 0 instead of a division by zero. A 100 × 30 picture at target height 40 gives
    // 4000 / 30 = 133.
    return height > 0 ? int(qint64(targetHeight) * width / height) : 0;
}

// The offers' taps are connected once; whether a tap is answered is decided
// per showing by what the answer offers.
void PurchasePrompt::wire()
{
    if (m_wired)
        return;
    // Set before the scene is built, so a second call in the meantime does not queue the same
    // connections again.
    m_wired = true;
    m_ground.scene.whenBuilt({Box::PromptBoxNew}, this, [this] {
        Elements::onTap(item(), QStringLiteral("BtnMp4"), this, [this] { DoActionMp4(); });
        Elements::onTap(item(), QStringLiteral("Btn3gp"), this, [this] { DoAction3gp(); });
        Elements::onTap(item(), QStringLiteral("cancel"), this, [this] { HidePrompt(); });
    });
    // The back key (Escape on the desktop) closes it like cancel.
    m_ground.overlays.setCloseAction(Box::PromptBoxNew, [this] { HidePrompt(); });
}

void PurchasePrompt::ShowPromptNew(const QString &title, const QString &message, const ServiceAnswer &answer,
                                   const QString &section, ActionToDo action, const QString &actionWord)
{
    m_ground.overlays.DoneBusy();
    QQuickItem *prompt = item();
    if (!prompt)
        return;
    wire();
    // Must come before resetNotificationParameters: the logo request started there captures this
    // number, and a later increment would make the current logo look outdated.
    ++m_showing;
    emit advertSlideShown(Elements::find(prompt, QStringLiteral("advertSlide")));
    confirm_section = section;
    btnCaption = actionWord.isEmpty() ? QStringLiteral("DOWNLOAD") : actionWord;
    // A copy, since the caller's answer is only a reference, while offeredBytes reads this one
    // after the call has returned.
    response_data = answer;
    m_action = std::move(action);
    Elements::setText(prompt, QStringLiteral("title"), title);
    Elements::setText(prompt, QStringLiteral("message"), AnswerLimits::shownRichText(shownMessage(message, answer)));
    resetNotificationParameters();
    // Its height follows the message and the offers, so it is fitted once they are in.
    m_ground.scaling.fitBoxToScreen(prompt);
    m_ground.overlays.showCentredBox(Box::PromptBoxNew);
}

// The service's sentence names the wallet price. When the operator asks
// another for the 3GP file, that price would contradict the offer shown
// under it, so the sentence names none and each offer keeps its own.
QString PurchasePrompt::shownMessage(const QString &message, const ServiceAnswer &answer)
{
    const QString amount = answer.text(QStringLiteral("amount"));
    // With amount "N1600.00", a 3GP file on offer and telco/amount "N100.00", "Rent it for
    // N1600.00." becomes "Rent it."; with equal amounts the price stays in the sentence.
    const bool operatorPriceDiffers = offered(answer.text(QStringLiteral("telco")))
                                      && offered(answer.text(QStringLiteral("fileDetails/file_3gp")).trimmed())
                                      && answer.text(QStringLiteral("telco/amount")).trimmed() != amount.trimmed();
    return operatorPriceDiffers ? Prices::withoutPrice(message, amount) : Prices::sentence(message, amount);
}

void PurchasePrompt::HidePrompt()
{
    // Drops the callback, so cancel can run nothing later. response_data is kept, because the
    // callback run by choose still asks for offeredBytes after the box is closed.
    m_action = nullptr;
    m_ground.overlays.hideBox(Box::PromptBoxNew, hiddenY);
    m_ground.navigator.resetBackButtonClick();
}

void PurchasePrompt::choose(const QString &fileType, bool answered)
{
    if (!answered || !isShown())
        return;
    // Moved out first because HidePrompt clears m_action. Closing before the call also means that
    // a box or new prompt opened by the callback is not closed again here.
    ActionToDo action = std::move(m_action);
    HidePrompt();
    if (action)
        action(fileType);
}

void PurchasePrompt::resetNotificationParameters()
{
    const ServiceAnswer &answer = *response_data;
    // An earlier showing may have left these in "state 1" through placeLogo, so each showing
    // starts from "state 2" until its own logo arrives.
    Elements::setLook(offerButton(QStringLiteral("BtnMp4")), QStringLiteral("operator_logo"), QStringLiteral("state 2"));
    Elements::setLook(offerButton(QStringLiteral("Btn3gp")), QStringLiteral("operator_logo"), QStringLiteral("state 2"));
    QQuickItem *header = Elements::find(item(), QStringLiteral("networkLogo"));
    Elements::setLook(header, QStringLiteral("container"), QStringLiteral("state 2"));
    const bool operatorOffer = offered(answer.text(QStringLiteral("telco")));
    const QString logo = answer.text(QStringLiteral("telco/logo")).trimmed();
    if (operatorOffer && !logo.isEmpty())
        loadOperatorLogo(logo);
    fillMp4Offer();
    fill3gpOffer(operatorOffer);
}

void PurchasePrompt::fillMp4Offer()
{
    const ServiceAnswer &answer = *response_data;
    TapButton *button = offerButton(QStringLiteral("BtnMp4"));
    const QString size = answer.text(QStringLiteral("fileDetails/file_mp4")).trimmed();
    m_mp4Answered = offered(size);
    Elements::setText(button, QStringLiteral("file_size"), QStringLiteral("Size: ") + (m_mp4Answered ? size : QStringLiteral("N/A")));
    Elements::setText(button, QStringLiteral("downloadCaption"), btnCaption + QStringLiteral(" MP4"));
    // The MP4 offer keeps the wallet price even when an operator is named; telco/amount applies to
    // the 3GP offer alone.
    Elements::setText(button, QStringLiteral("prize"),
                      m_mp4Answered ? Prices::shown(answer.text(QStringLiteral("amount")).trimmed()) : QStringLiteral("N/A"));
    Elements::setText(button, QStringLiteral("telco_info"), QString());
    if (button)
        button->setEnabled(m_mp4Answered);
}

void PurchasePrompt::fill3gpOffer(bool operatorOffer)
{
    const ServiceAnswer &answer = *response_data;
    TapButton *button = offerButton(QStringLiteral("Btn3gp"));
    const QString size = answer.text(QStringLiteral("fileDetails/file_3gp")).trimmed();
    m_3gpAnswered = offered(size);
    Elements::setText(button, QStringLiteral("downloadCaption"), btnCaption + QStringLiteral(" 3GP"));
    Elements::setText(button, QStringLiteral("file_size"), QStringLiteral("Size: ") + (m_3gpAnswered ? size : QStringLiteral("N/A")));
    // Set ahead of the three cases below, two of which return early.
    if (button)
        button->setEnabled(m_3gpAnswered);
    if (!m_3gpAnswered) {
        if (button)
            button->setProperty("tint", noOfferGrey);
        Elements::setText(button, QStringLiteral("telco_info"), QString());
        Elements::setText(button, QStringLiteral("prize"), QStringLiteral("N/A"));
        return;
    }
    if (!operatorOffer) {
        if (button)
            button->setProperty("tint", plainOfferTint);
        setTextColour(button, plainOfferText);
        Elements::setText(button, QStringLiteral("telco_info"), QString());
        Elements::setText(button, QStringLiteral("prize"), Prices::shown(answer.text(QStringLiteral("amount")).trimmed()));
        return;
    }
    if (button) {
        // Each colour falls back on its own, so an unreadable background code still leaves the
        // operator's text colour in use.
        button->setProperty("tint", colourCode(answer.text(QStringLiteral("telco/background_color_code")))
                                        .value_or(plainOfferTint));
    }
    setTextColour(button, colourCode(answer.text(QStringLiteral("telco/text_color_code"))).value_or(plainOfferText));
    Elements::setText(button, QStringLiteral("telco_info"), answer.text(QStringLiteral("telco/message")));
    Elements::setText(button, QStringLiteral("prize"), Prices::shown(answer.text(QStringLiteral("telco/amount")).trimmed()));
}

// The logo is fetched once and shown twice: in the header and on the 3GP offer.
void PurchasePrompt::loadOperatorLogo(const QString &address)
{
    PictureFetch *fetch = PictureFetch::get(&m_ground.pictureNetwork, address, {});
    // The number is captured by value: a logo requested in showing 3 that arrives when m_showing
    // is 4 is dropped.
    connect(fetch, &PictureFetch::finished, this, [this, showing = m_showing](const QImage &picture) {
        if (showing != m_showing)
            return;
        if (picture.isNull()) {
            qCInfo(lcPurchase) << "operator logo could not be loaded";
            return;
        }
        QQuickItem *header = Elements::find(Elements::find(item(), QStringLiteral("networkLogo")), QStringLiteral("container"));
        placeLogo(picture, Elements::find(header, QStringLiteral("logo")), header);
        QQuickItem *onOffer = Elements::find(offerButton(QStringLiteral("Btn3gp")), QStringLiteral("operator_logo"));
        placeLogo(picture, Elements::find(onOffer, QStringLiteral("logo")), onOffer);
        emit logoPlaced();
    });
}

void PurchasePrompt::placeLogo(const QImage &picture, QQuickItem *holder, QQuickItem *stateOwner)
{
    if (!holder || !stateOwner)
        return;
    // childItems returns a list of its own, so unparenting inside the loop is allowed. It takes
    // the old logo out of the holder at once, while deletion waits for the event loop.
    for (QQuickItem *old : holder->childItems()) {
        old->setParentItem(nullptr);
        old->deleteLater();
    }
    auto *logo = new TilePicture(holder);
    // A 300 × 80 picture becomes 150 wide; in a holder 120 wide its x is then -30.
    const int width = calculate_width(picture.width(), picture.height(), logoHeight);
    logo->setSize(QSizeF(width, logoHeight));
    // Right-aligned in its holder, so a wide logo grows to the left.
    logo->setX(holder->width() - width);
    logo->setImage(picture.scaled(width, logoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    stateOwner->setState(QStringLiteral("state 1"));
}

std::optional<qint64> PurchasePrompt::offeredBytes(const QString &fileType) const
{
    // The type becomes part of the element's path, so only the two known formats are let through.
    if (!response_data || (fileType != QLatin1String("mp4") && fileType != QLatin1String("3gp")))
        return std::nullopt;
    return StorageRoom::parseSize(response_data->text(QStringLiteral("fileDetails/file_") + fileType));
}
