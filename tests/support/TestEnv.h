#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh storage directory per test, so every test starts from a clean state.
class TestEnv
{
public:
    TestEnv();
    QString dataDir() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
