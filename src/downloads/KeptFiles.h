#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class Database;
class LinkGate;
class QNetworkAccessManager;

// Downloaded movies whose rows were lost (a database that had to be made
// anew) but whose files are still on disk. When the account's purchase list
// brings a row back and the file it names is there, the media server is
// asked for the file's size (a HEAD, no body); a file of exactly that size is
// this purchase's finished download, and its row is marked complete instead
// of fetching it again. Any other answer (another size, no size, a failure)
// leaves the row as every listed purchase is: ready to download on a tap.
// A row that knows no size yet and names a file on disk is checked again
// when its tile is built, in case its check had not ended when the app did.
// The question is download traffic like any other: with downloads on Wi-Fi
// only it waits for the link to allow them.
class KeptFiles : public QObject
{
    Q_OBJECT
public:
    KeptFiles(QNetworkAccessManager &network, Database &database, LinkGate &gate, QString storageDir,
              QObject *parent = nullptr);

    // The row of movieProductId (of the account userId) was just listed
    // again with fileName and url.
    void check(const QString &movieProductId, const QString &userId, const QString &fileName, const QUrl &url);
    // The file's check is waiting for the link or for its answer.
    bool isChecking(const QString &fileName) const { return m_checking.contains(fileName); }
    // Waiting for the link: not asked yet.
    bool isWaitingForLink(const QString &fileName) const;

signals:
    // The server's size has been compared with a kept file's: found, the
    // file was whole and its row is complete.
    void checked(bool found, const QString &fileName);

private:
    struct Check
    {
        QString movieProductId;
        QString userId;
        QString fileName;
        QUrl url;
        QString path;
        qint64 size;
    };
    void askSize(const Check &check);
    bool isWhole(const Check &check, class QNetworkReply &reply) const;
    void finish(const Check &check, bool found);

    QNetworkAccessManager &m_network;
    Database &m_database;
    LinkGate &m_gate;
    QString m_storageDir;
    // Each check under way, by file name: what waits at the gate for it.
    QHash<QString, QObject *> m_checking;
};
