#pragma once

#include <QObject>
#include <QString>

class Account;
class Catalogue;
class Downloads;
class QQuickItem;
class ServiceAnswer;
struct Ground;

// The country list: the local table filled from the service at start-up, the
// list of the latest pre-registration kept in the store, the picker of the
// registration screens (countryList_89) and the chosen country.
class Countries : public QObject
{
    Q_OBJECT
public:
    // The country table lives in the downloads' database; the picker's rows
    // are the catalogue's grid rows.
    Countries(const Ground &ground, Account &account, Catalogue &catalogue, Downloads &downloads, QObject *parent = nullptr);

    // Fetches the service's list when the table lacks the home country.
    void getCountryList();
    void StoreCountryList(const ServiceAnswer &answer);
    void StoreCountryError();

    // Keeps the pre-registration answer's countries and, when the network
    // supplied no number, its guess of the user's country.
    void preselect(const ServiceAnswer &answer, bool networkSuppliedNumber);
    // The stored guess: its name and calling code, or nothing.
    QString guessedName() const;
    QString guessedCallingCode() const;

    // Connects the picker's close control and the back key; once per scene.
    void wire();
    // The picker of the account screens: filled from the store, placed at
    // the top left and hidden.
    void buildPicker();
    void openPanel();
    void hidePicker();
    bool isPickerOpen() const;
    QQuickItem *picker() const;
    // A tap on a row of the picker.
    void changeHandler(const QString &countryId, const QString &callingCode, const QString &name);

    QString selectedCountryID;
    QString callingcode;
    void resetChoice();

signals:
    void countryListStored(int inserted);
    void countryListFailed();

private:
    const Ground &m_ground;
    Account &m_account;
    Catalogue &m_catalogue;
    Downloads &m_downloads;
};

// The home country: the network-supplied number is taken to be from it.
namespace HomeCountry {
inline const QString id = QStringLiteral("160");
inline const QString callingCode = QStringLiteral("234");
}
