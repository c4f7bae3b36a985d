#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <utility>

// The persistent key/value store of one installation. Values keep their type
// (text, boolean or XML fragment). Writes stay in memory until flush(), which
// replaces the file atomically: a crash leaves the old file or the new one,
// never half of either. A missing file reads as an empty store; one that
// cannot be read as a store is set aside as "<name>.unusable-<time>" (kept,
// logged) and the store starts empty.
class LocalStore
{
public:
    enum class Type { Text, Boolean, Xml };

    explicit LocalStore(const QString &filePath);

    // Reads the file again, dropping unflushed writes.
    void reload();
    // Whether a file was set aside since the last call: true once per reset.
    bool takeReset() { return std::exchange(m_wasReset, false); }
    bool flush();

    bool contains(const QString &key) const { return m_values.contains(key); }
    Type type(const QString &key) const { return m_values.value(key).type; }
    QString text(const QString &key) const;
    bool boolean(const QString &key) const;
    QString xml(const QString &key) const;

    void setText(const QString &key, const QString &value) { m_values[key] = {Type::Text, value}; }
    void setBoolean(const QString &key, bool value);
    void setXml(const QString &key, const QString &fragment) { m_values[key] = {Type::Xml, fragment}; }
    void remove(const QString &key) { m_values.remove(key); }
    void clear() { m_values.clear(); }

    QStringList keys() const { return m_values.keys(); }
    QString filePath() const { return m_filePath; }

private:
    struct Entry
    {
        Type type = Type::Text;
        QString value;
    };
    void setAside();

    QString m_filePath;
    QHash<QString, Entry> m_values;
    bool m_wasReset = false;
};
