/*
 * Holds typed values in a hash and mirrors them to one JSON file. Construction loads the file
 * through reload, setters touch the hash alone, and flush writes the whole hash back, creating the
 * folder if needed. A load that fails ends in setAside, which moves the file away and raises the
 * flag that takeReset hands out.
 */
#include "LocalStore.h"

#include "Logging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// On disk: one JSON object, key -> {"type": "text"|"boolean"|"xml", "value": text}.
static QString typeName(LocalStore::Type type)
{
    switch (type) {
    case LocalStore::Type::Boolean: return QStringLiteral("boolean");
    case LocalStore::Type::Xml: return QStringLiteral("xml");
    case LocalStore::Type::Text: break;
    }
    return QStringLiteral("text");
}

LocalStore::LocalStore(const QString &filePath)
    : m_filePath(filePath)
{
    reload();
}

void LocalStore::reload()
{
    // Cleared ahead of the early returns, so a missing or unreadable file leaves no old values
    // behind.
    m_values.clear();
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStore) << "store file cannot be read, starting empty:" << file.errorString();
        setAside();
        return;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qCWarning(lcStore) << "store file is corrupt, starting empty:" << error.errorString();
        // Closed before the rename, which Windows refuses while the file is open.
        file.close();
        setAside();
        return;
    }
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // A malformed entry does not fail the load: {"a": 5} gives key a an empty Text value.
        const QJsonObject entry = it.value().toObject();
        const QString type = entry.value(QStringLiteral("type")).toString();
        const QString value = entry.value(QStringLiteral("value")).toString();
        if (type == QLatin1String("boolean"))
            m_values.insert(it.key(), {Type::Boolean, value});
        else if (type == QLatin1String("xml"))
            m_values.insert(it.key(), {Type::Xml, value});
        else
            m_values.insert(it.key(), {Type::Text, value});
    }
}

// The unreadable file is kept for a look at what broke it; the next flush
// writes a new one.
void LocalStore::setAside()
{
    // QFile::rename does not overwrite, so the milliseconds keep the names of successive failures
    // apart.
    const QString aside = m_filePath + QStringLiteral(".unusable-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    if (QFile::rename(m_filePath, aside))
        qCWarning(lcStore).noquote() << "the unreadable store is kept as" << aside;
    // Raised even when the rename fails, since the values are lost to the caller either way.
    m_wasReset = true;
}

bool LocalStore::flush()
{
    QJsonObject object;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        object.insert(it.key(), QJsonObject{{QStringLiteral("type"), typeName(it->type)},
                                            {QStringLiteral("value"), it->value}});
    QDir().mkpath(QFileInfo(m_filePath).absolutePath());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcStore) << "store cannot be written:" << file.errorString();
        return false;
    }
    // The store holds the login token: only its owner may read it.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The result is not tested here: after a failed write, commit returns false.
    file.write(QJsonDocument(object).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        qCWarning(lcStore) << "store write failed:" << file.errorString();
        return false;
    }
    return true;
}

QString LocalStore::text(const QString &key) const
{
    // A missing key gives an empty string. The type is not checked, so a boolean reads as "true"
    // or "false".
    return m_values.value(key).value;
}

bool LocalStore::boolean(const QString &key) const
{
    const auto it = m_values.constFind(key);
    // Just the exact text "true" counts; a missing key, "True" or "1" gives false.
    return it != m_values.cend() && it->value == QLatin1String("true");
}

QString LocalStore::xml(const QString &key) const
{
    return m_values.value(key).value;
}

void LocalStore::setBoolean(const QString &key, bool value)
{
    m_values[key] = {Type::Boolean, value ? QStringLiteral("true") : QStringLiteral("false")};
}
