#pragma once

#include <QObject>
#include <QString>

class Database;
class QNetworkAccessManager;
class QUrl;

// Downloaded movies whose rows were lost (a database that had to be made
// anew) but whose files are still on disk. When the account's purchase list
// brings a row back and the file it names is there, the media server is
// asked for the file's size (a HEAD, no body); a file of exactly that size is
// this purchase's finished download, and its row is marked complete instead
// of fetching it again. Any other answer (another size, no size, a failure)
// leaves the row as every listed purchase is: ready to download on a tap.
class KeptFiles : public QObject
{
    Q_OBJECT
public:
    KeptFiles(QNetworkAccessManager &network, Database &database, QString storageDir, QObject *parent = nullptr);

    // The row of movieProductId (of the account userId) was just listed
    // again with fileName and url.
    void check(const QString &movieProductId, const QString &userId, const QString &fileName, const QUrl &url);

signals:
    // The server's size has been compared with a kept file's: found, the
    // file was whole and its row is complete.
    void checked(bool found);

private:
    QNetworkAccessManager &m_network;
    Database &m_database;
    QString m_storageDir;
};
