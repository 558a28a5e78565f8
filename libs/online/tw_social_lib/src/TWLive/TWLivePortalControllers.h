#pragma once

#include <vector>

// What the social library uses of the community portal's native controllers: trophy notifications,
// kept in the order they came until the portal's screens take them.
class TWLivePortalTrophies {
public:
    void NotifyTrophy(int trophy) { m_trophies.push_back(trophy); }
    const std::vector<int>& notifiedTrophies() const { return m_trophies; }
    void clearNotifiedTrophies() { m_trophies.clear(); }

private:
    std::vector<int> m_trophies;
};

// The phone's and the tablet's controller, each process-wide.
class twliveViewController : public TWLivePortalTrophies {
public:
    static twliveViewController* sharedSingleton();
};

class twliveViewControllerIPad : public TWLivePortalTrophies {
public:
    static twliveViewControllerIPad* sharedSingleton();
};
