#pragma once

#include "game/economy/MissionRecord.h"

#include <boost/shared_ptr.hpp>

// The campaign's selected mission as the fights, their screens and scripts use it.
class MissionSelection {
public:
    using MissionPtr = boost::shared_ptr<MissionRecord>;

    virtual MissionPtr GetSelectedMission() const = 0;
    virtual void CompleteSelectedMission() = 0;

protected:
    ~MissionSelection() = default;
};
