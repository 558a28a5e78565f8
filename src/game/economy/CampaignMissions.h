#pragma once

#include "game/economy/MissionSelection.h"

#include <cstdint>
#include <string>
#include <vector>

// The campaign's missions and the player's way through them as the map, the goals, the tutorial and
// the developer's natives use them.
class CampaignMissions : public MissionSelection {
public:
    using MissionList = std::vector<MissionPtr>;

    virtual const MissionList& GetMissions() const = 0;
    virtual const MissionList& GetEncounters() const = 0;
    virtual const std::vector<Cutscene>& GetCutscenes() const = 0;
    virtual std::vector<Cutscene>::const_iterator FindCutscene(const std::string& name) const = 0;

    virtual int32_t GetUnlockedIndex() const = 0;
    virtual int32_t GetUnlockedCount() const = 0;
    virtual int32_t GetRemainingCount() const = 0;
    virtual void UnlockNextMission() = 0;
    virtual void UnlockAllMissions() = 0;
    // Empty when the index lies outside the list.
    virtual MissionPtr GetUnlockedMission() const = 0;
    virtual MissionPtr GetLastCompletedMission() const = 0;
    virtual void SelectMission(const std::string& nodeId) = 0;

    virtual bool IsMissionCompleted(const std::string& missionId) const = 0;
    virtual bool IsCurrentMission(const std::string& missionId) const = 0;
    virtual bool IsMissionUnlocked(const std::string& missionId) const = 0;

protected:
    ~CampaignMissions() = default;
};
