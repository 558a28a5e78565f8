#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <list>

class ItemInstance;
class MonsterInstance;

// The monsters' and coin makers' notifications as the modes and the fights plan them.
class MonsterNotifications {
public:
    using CoinMakers = std::list<boost::intrusive_ptr<ItemInstance>>;

    // Schedules the notification of the monster's next need after the delay, replacing its earlier
    // one; type 0 announces nothing and only cancels it.
    virtual void ScheduleMonsterNeed(const MonsterInstance& monster, int32_t type, int32_t delaySeconds) = 0;
    // Schedules the notification of the end of the monster's recovery after the delay, replacing its
    // earlier one.
    virtual void ScheduleMonsterRecovered(const MonsterInstance& monster, int32_t delaySeconds) = 0;
    // Plans the coin makers' notifications again: each one still producing is announced when its
    // first generator is full, and what was planned before is cancelled.
    virtual void ReplanCoinMakers(const CoinMakers& coinMakers) = 0;

protected:
    ~MonsterNotifications() = default;
};
