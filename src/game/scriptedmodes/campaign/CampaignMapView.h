#pragma once

#include "game/economy/MissionRecord.h"

#include <boost/shared_ptr.hpp>

#include <string>

// What the map's machine asks of the map that owns it: the visit's revealed spots and remembered
// ids, and the drag panning it switches.
class CampaignMapView {
public:
    using MissionPtr = boost::shared_ptr<MissionRecord>;

    virtual ~CampaignMapView() = default;
    // The unlocked mission when the map was last left; empty before the first leave.
    virtual MissionPtr GetRememberedMission() const = 0;
    // This visit revealed the current mission's node.
    virtual bool IsNewSpotRevealed() const = 0;
    virtual void SetPanningEnabled(bool enabled) = 0;
    virtual const std::string& GetSelectedId() const = 0;
    virtual const std::string& GetDummyId() const = 0;
    // The newest revealed node id, and the one before it (the newest when there is one); empty
    // without spots.
    virtual std::string GetCurrentSpot() const = 0;
    virtual std::string GetLastSpot() const = 0;
};
