#pragma once

#include "engine/ui/MonsterInfoWidget.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

// The lottery's bell on the home island as the island's modes and the tutorial drive it.
class LotteryBell {
public:
    using BellWidget = boost::intrusive_ptr<MonsterInfoWidget>;

    // The bell's widget on the home island; the previous one is released.
    virtual void SetBellWidget(BellWidget widget) = 0;
    virtual void ReleaseBellWidget() = 0;
    virtual void SetBellWidgetScale(int32_t percent) = 0;
    // Keeps the bell's ready icon hidden even when a free pick is available.
    virtual void SetBellIconHidden(bool hidden) = 0;
    // The countdown from the time of the last free pick; the bell prepares its icon.
    virtual void RestartCountdown() = 0;
    // Counts the countdown down in game time; at 0 the free pick is available and the bell rings.
    virtual void Update(float seconds) = 0;

protected:
    ~LotteryBell() = default;
};
