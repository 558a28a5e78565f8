/*
 * Holds campaign progress as one number over an ordered list: missions before unlockedIndex are
 * completed, the one at it is current, and those after it are locked. Completion is not stored per
 * mission here, so reordering or inserting missions changes what a saved index means. The mission
 * list has to be filled before the index is loaded or set, because both clamp to its size.
 */
#pragma once

#include "game/economy/CampaignMissions.h"

#include <cstdint>
#include <string>
#include <vector>

class SaveArchive;

// The campaign: its missions in campaign order, the encounters and cutscenes, the selected mission
// and the unlocked index (the current mission's position), which is all the save keeps. The Game
// holds it.
class CampaignProgress : public CampaignMissions {
public:
    // Changing the list through this reference does not adjust unlockedIndex, so shrinking it can
    // leave the index past the end.
    MissionList& GetMissions() { return missions; }
    const MissionList& GetMissions() const override { return missions; }
    MissionList& GetEncounters() { return encounters; }
    const MissionList& GetEncounters() const override { return encounters; }
    std::vector<Cutscene>& GetCutscenes() { return cutscenes; }
    const std::vector<Cutscene>& GetCutscenes() const override { return cutscenes; }
    void AddMission(const MissionPtr& mission) { missions.push_back(mission); }
    void AddEncounter(const MissionPtr& encounter) { encounters.push_back(encounter); }
    void AddCutscene(const Cutscene& cutscene) { cutscenes.push_back(cutscene); }

    int32_t GetUnlockedIndex() const override { return unlockedIndex; }
    // Held to [0, missions], as a loaded index is.
    void SetUnlockedIndex(int32_t index);
    int32_t GetUnlockedCount() const override { return unlockedIndex + 1; }
    // Counts the current mission too: 10 missions at index 3 leave 7.
    int32_t GetRemainingCount() const override { return MissionCount() - unlockedIndex; }
    void UnlockNextMission() override;
    void UnlockAllMissions() override;
    MissionPtr GetUnlockedMission() const override;
    MissionPtr GetLastCompletedMission() const override;
    MissionPtr GetSelectedMission() const override { return selectedMission; }
    const std::string& GetSelectedNodeId() const { return selectedNodeId; }
    void SelectMission(const std::string& nodeId) override;
    void CompleteSelectedMission() override;

    bool IsMissionCompleted(const std::string& missionId) const override;
    bool IsCurrentMission(const std::string& missionId) const override;
    bool IsMissionUnlocked(const std::string& missionId) const override;
    bool IsNodeCompleted(const std::string& nodeId) const;
    std::vector<Cutscene>::const_iterator FindCutscene(const std::string& name) const override;

    void Save(SaveArchive& archive) const;
    // A loaded index is held to [0, missions].
    void Load(SaveArchive& archive);

private:
    int32_t MissionCount() const { return int32_t(missions.size()); }
    // List position of the first mission with the id, or -1 if none has it.
    int32_t Position(const std::string& missionId) const;
    MissionPtr MissionAt(int32_t index) const;

    MissionList missions;
    MissionList encounters;
    std::string selectedNodeId;
    // Empty when the selected node matched neither the current mission nor an encounter.
    MissionPtr selectedMission;
    int32_t unlockedIndex = 0;
    std::vector<Cutscene> cutscenes;
};
