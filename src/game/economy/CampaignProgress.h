#pragma once

#include "game/economy/MissionRecord.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

class SaveArchive;

// The campaign: its missions in campaign order, the encounters and cutscenes, the selected mission
// and the unlocked index (the current mission's position), which is all the save keeps.
class CampaignProgress {
public:
    using MissionPtr = boost::shared_ptr<MissionRecord>;
    using MissionList = std::vector<MissionPtr>;

    // The one instance, made on first use and kept to the process's end.
    static CampaignProgress& Get();
    // Tests only: back to a new instance's state.
    static void ResetForTest();

    MissionList& GetMissions() { return missions; }
    MissionList& GetEncounters() { return encounters; }
    std::vector<Cutscene>& GetCutscenes() { return cutscenes; }
    void AddMission(const MissionPtr& mission) { missions.push_back(mission); }
    void AddEncounter(const MissionPtr& encounter) { encounters.push_back(encounter); }
    void AddCutscene(const Cutscene& cutscene) { cutscenes.push_back(cutscene); }

    int32_t GetUnlockedIndex() const { return unlockedIndex; }
    // Held to [0, missions], as a loaded index is.
    void SetUnlockedIndex(int32_t index);
    int32_t GetUnlockedCount() const { return unlockedIndex + 1; }
    int32_t GetRemainingCount() const { return MissionCount() - unlockedIndex; }
    void UnlockNextMission();
    void UnlockAllMissions();
    // Empty when the index lies outside the list.
    MissionPtr GetUnlockedMission() const;
    MissionPtr GetLastCompletedMission() const;
    MissionPtr GetSelectedMission() const { return selectedMission; }
    const std::string& GetSelectedNodeId() const { return selectedNodeId; }
    void SelectMission(const std::string& nodeId);
    void CompleteSelectedMission();

    bool IsMissionCompleted(const std::string& missionId) const;
    bool IsCurrentMission(const std::string& missionId) const;
    bool IsMissionUnlocked(const std::string& missionId) const;
    bool IsNodeCompleted(const std::string& nodeId) const;
    std::vector<Cutscene>::const_iterator FindCutscene(const std::string& name) const;

    void Save(SaveArchive& archive) const;
    // A loaded index is held to [0, missions].
    void Load(SaveArchive& archive);

private:
    int32_t MissionCount() const { return int32_t(missions.size()); }
    int32_t Position(const std::string& missionId) const;
    MissionPtr MissionAt(int32_t index) const;

    MissionList missions;
    MissionList encounters;
    std::string selectedNodeId;
    MissionPtr selectedMission;
    int32_t unlockedIndex = 0;
    std::vector<Cutscene> cutscenes;
};
