#pragma once

#include "app/AppRoot.h"
#include "core/Overlays.h"

// One request of a flow at a time. A request counts as under way from its
// send until its answer or failure is handled, and only while its busy
// indicator still shows: a malformed answer ends a request by removing the
// indicator alone.
class RequestGuard
{
public:
    explicit RequestGuard(AppRoot &root) : m_root(root) {}

    bool isUnderWay() const { return m_sent && m_root.overlays().isShown(Box::Busy); }
    void sent() { m_sent = true; }
    void ended() { m_sent = false; }

private:
    AppRoot &m_root;
    bool m_sent = false;
};
