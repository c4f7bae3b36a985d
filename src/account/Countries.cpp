/*
 * Brings countries from the service to two places: a database table, filled at start-up when its
 * check finds nothing saved, and an XML list in the store, replaced by each pre-registration
 * answer. The picker is filled from the stored list alone, so a list has to be stored before
 * buildPicker() runs, and openPanel() then shows the rows made there. A tapped row ends in
 * changeHandler(), which updates the registration form and the choice held in memory; the stored
 * guess stays separate from that choice.
 */
#include "Countries.h"

#include "Account.h"
#include "Registration.h"
#include "api/ServiceClient.h"
#include "core/Elements.h"
#include "core/Logging.h"
#include "core/Overlays.h"
#include "core/Scaling.h"
#include "core/StoreKeys.h"
#include "core/Texts.h"
#include "catalogue/Catalogue.h"
#include "downloads/Downloads.h"
#include "widgets/ScrollUI.h"
#include "core/Ground.h"
#include "core/LocalStore.h"
#include "core/Scene.h"

namespace {
// Far above any real list; an answer with more rows is cut there.
constexpr int maxCountries = 1000;
// Distance from the top of one picker row to the top of the next.
constexpr qreal rowStep = 78;
const QString pickerName = QStringLiteral("CountryList");
const QString countryRecord = QStringLiteral("Country");

// Unwraps the Country node from each countries entry. Entries without one are skipped and do not
// count towards the limit, which applies to the records kept.
QList<XmlNode> countryRecords(const XmlNode &list)
{
    QList<XmlNode> records;
    for (const XmlNode &entry : list.childrenNamed(QString(), QStringLiteral("countries"))) {
        if (records.size() >= maxCountries)
            break;
        const XmlNode country = entry.node(countryRecord);
        if (!country.isNull())
            records.append(country);
    }
    return records;
}

// Gives nullopt when the key was never stored, so callers can tell that from a stored but empty
// list.
std::optional<ServiceAnswer> storedXml(const LocalStore &store, const QString &key)
{
    if (!store.contains(key))
        return std::nullopt;
    return ServiceAnswer::parse(store.xml(key).toUtf8());
}
}

Countries::Countries(const Ground &ground, Account &account, Catalogue &catalogue, Downloads &downloads, QObject *parent)
    : QObject(parent)
    , m_ground(ground)
    , m_account(account)
    , m_catalogue(catalogue)
    , m_downloads(downloads)
{
}

// Forgets only the choice in memory; the country list and the guess in the store stay.
void Countries::resetChoice()
{
    selectedCountryID.clear();
    callingcode.clear();
}

// --- the local table ----------------------------------------------------------------

void Countries::getCountryList()
{
    Database &database = m_downloads.database();
    if (database.isCountryListSaved() > 0)
        return;
    // Sent without form fields. Both outcomes end in a signal, countryListStored or
    // countryListFailed, so a listener can tell when the fetch is over.
    m_ground.service.send(Endpoint::Countries, {}, FormBody(), this,
                          [this](const ServiceAnswer &answer) { StoreCountryList(answer); },
                          [this] { StoreCountryError(); });
}

// A list without the home country is asked for again at the next start; the
// countries the table already holds are not added a second time, so the table
// never grows by a whole list per start. Its wait is its own: the answer
// comes after the home, when the user may be in a flow whose wait it must
// not end.
void Countries::StoreCountryList(const ServiceAnswer &answer)
{
    const BusyWait wait = m_ground.overlays.holdBusy(Texts::pleaseWait);
    Database::Rows countries;
    for (const XmlNode &country : countryRecords(answer))
        countries.append({{QStringLiteral("country_id"), country.text(QStringLiteral("country_id"))},
                          {QStringLiteral("calling_code"), country.text(QStringLiteral("calling_code"))},
                          {QStringLiteral("short_name"), country.text(QStringLiteral("short_name"))}});
    const int inserted = m_downloads.database().insertCountries(countries);
    emit countryListStored(inserted);
}

void Countries::StoreCountryError()
{
    qCInfo(lcAccount) << "the country list could not be fetched; the next start tries again";
    emit countryListFailed();
}

// --- the pre-registration list ------------------------------------------------------

void Countries::preselect(const ServiceAnswer &answer, bool networkSuppliedNumber)
{
    // Rebuilds the nesting that countryRecords() expects, so buildPicker() can read the stored
    // text with the same function. An answer without countries stores an empty list, which
    // replaces the earlier one.
    QString list = QStringLiteral("<list>");
    for (const XmlNode &country : countryRecords(answer))
        list += QStringLiteral("<countries>") + country.toXml() + QStringLiteral("</countries>");
    list += QStringLiteral("</list>");
    m_ground.store.setXml(StoreKey::countries, list);

    const XmlNode guess = answer.node(StoreKey::user_country);
    const QString guessedId = guess.text(QStringLiteral("country_id"));
    // A number supplied by the network is taken to be from the home country, so the guess is then
    // ignored. In that case, or when the guess has no id, the stored guess and the current choice
    // are left as they were.
    if (!guessedId.isEmpty() && !networkSuppliedNumber) {
        m_ground.store.setXml(StoreKey::user_country, guess.toXml());
        selectedCountryID = guessedId;
        callingcode = guess.text(QStringLiteral("calling_code"));
    }
}

// Reads the store, not the chosen country: picking another row changes the members but not this
// name.
QString Countries::guessedName() const
{
    const auto guess = storedXml(m_ground.store, StoreKey::user_country);
    return guess ? guess->text(QStringLiteral("short_name")) : QString();
}

QString Countries::guessedCallingCode() const
{
    const auto guess = storedXml(m_ground.store, StoreKey::user_country);
    return guess ? guess->text(QStringLiteral("calling_code")) : QString();
}

// --- the picker ---------------------------------------------------------------------

QQuickItem *Countries::picker() const
{
    return m_ground.scene.element(QStringLiteral("CountryList"));
}

void Countries::wire()
{
    m_ground.scene.whenBuilt({pickerName}, this, [this] {
        Elements::onTap(picker(), QStringLiteral("closePicker"), this, [this] { m_ground.overlays.closeBox(pickerName); });
    });
    // Registered by name, so the picker need not exist yet; hidePicker() looks it up when the
    // action runs.
    m_ground.overlays.setCloseAction(pickerName, [this] { hidePicker(); });
}

// Can run again for a newer list: the old rows are removed first and the picker is left hidden
// until openPanel().
void Countries::buildPicker()
{
    QQuickItem *view = picker();
    auto *list = Elements::find<ScrollUI>(view, QStringLiteral("ScrollUI"));
    QQuickItem *rows = list ? list->container() : nullptr;
    if (!rows)
        return;
    view->setVisible(false);
    view->setPosition({0, 0});
    m_catalogue.emptyGrid(rows);
    // The first build sets the visible height and renders the list. Later builds only scroll back
    // up, since the previous use may have left the list further down.
    if (!list->isRendered()) {
        list->setScrollHeight(list->height());
        list->render();
    } else {
        list->scrollToTop();
    }
    // With no list stored the picker stays empty, its old rows already gone.
    const auto stored = storedXml(m_ground.store, StoreKey::countries);
    if (!stored)
        return;
    // Rows are placed by hand, one rowStep apart: the first at 0, the second at 78, the third at
    // 156. If a row cannot be created the loop stops, and the rows made so far remain.
    qreal y = 0;
    for (const XmlNode &country : countryRecords(*stored)) {
        QQuickItem *row = m_catalogue.createItem(QStringLiteral("CountryRow.qml"), rows);
        if (!row)
            return;
        const QString id = country.text(QStringLiteral("country_id"));
        const QString code = country.text(QStringLiteral("calling_code"));
        const QString name = country.text(QStringLiteral("short_name"));
        row->setProperty("countryId", id);
        row->setProperty("callcode", code);
        row->setProperty("label", name);
        row->setPosition({0, y});
        y += rowStep;
        // The values are captured by copy because these locals are gone by the time of a tap. The
        // row itself is the context, which ties the handler to the row's lifetime.
        Elements::onTap(row, QStringLiteral("caption"), row, [this, id, code, name] { changeHandler(id, code, name); });
    }
}

// The picker covers the whole display while it is open.
void Countries::openPanel()
{
    QQuickItem *view = picker();
    if (!view)
        return;
    const Scaling &scaling = m_ground.scaling;
    view->setSize(QSizeF(scaling.SW, scaling.SH));
    // Comes after the resize so that the list is redrawn with the height it has now; a list not
    // yet rendered is left alone.
    if (auto *list = Elements::find<ScrollUI>(view, QStringLiteral("ScrollUI")); list && list->isRendered())
        list->reDraw(list->height());
    view->setVisible(true);
    m_ground.overlays.raise(view);
    m_ground.overlays.takeFocus(view);
}

void Countries::hidePicker()
{
    // Does nothing when the picker is already closed. resetState() calls this whether or not it is
    // open, and focus must not be handed back for a view that is not showing.
    if (QQuickItem *view = picker(); view && view->isVisible()) {
        view->setVisible(false);
        m_ground.overlays.giveFocusBack(view);
    }
}

bool Countries::isPickerOpen() const
{
    QQuickItem *view = picker();
    return view && view->isVisible();
}

void Countries::changeHandler(const QString &countryId, const QString &callingCode, const QString &name)
{
    // The form shows the code with a plus sign while the member keeps bare digits: for the home
    // country, id 160, the form gets +234 and true, and callingcode becomes 234.
    m_account.registration().showPickedCountry(name, QStringLiteral("+") + callingCode,
                                                       countryId == HomeCountry::id);
    selectedCountryID = countryId;
    callingcode = callingCode;
    hidePicker();
}
