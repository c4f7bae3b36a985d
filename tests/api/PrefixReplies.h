#pragma once

#include <QList>
#include <QPair>
#include <QString>

// Canned replies of a loopback test peer, chosen by path: the reply of the
// longest prefix that the path starts with, or a default Reply.
template<typename Reply>
class PrefixReplies
{
public:
    void add(const QString &prefix, const Reply &reply) { m_replies.append({prefix, reply}); }

    Reply forPath(const QString &path) const
    {
        Reply best;
        qsizetype bestLength = -1;
        for (const auto &[prefix, reply] : m_replies)
            if (path.startsWith(prefix) && prefix.size() > bestLength) {
                best = reply;
                bestLength = prefix.size();
            }
        return best;
    }

private:
    QList<QPair<QString, Reply>> m_replies;
};
