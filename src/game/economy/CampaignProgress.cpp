/*
 * Moves the player through the mission list with a single index and answers questions about
 * missions by comparing their list position with it. SelectMission resolves a node to a mission,
 * and CompleteSelectedMission later advances the index only if that selection is still the current
 * mission. Lookups by index go through MissionAt, which yields an empty pointer outside the list.
 */
#include "game/economy/CampaignProgress.h"

#include "engine/save/SaveArchive.h"

#include <algorithm>

CampaignProgress::MissionPtr CampaignProgress::MissionAt(int32_t index) const {
    if (index < 0 || index >= MissionCount()) return MissionPtr();
    return missions[size_t(index)];
}

void CampaignProgress::UnlockNextMission() {
    // The index may reach MissionCount(), one past the last mission, where no mission is current.
    if (unlockedIndex < MissionCount()) ++unlockedIndex;
}

void CampaignProgress::UnlockAllMissions() {
    unlockedIndex = MissionCount() - 1;
}

CampaignProgress::MissionPtr CampaignProgress::GetUnlockedMission() const {
    return MissionAt(unlockedIndex);
}

CampaignProgress::MissionPtr CampaignProgress::GetLastCompletedMission() const {
    return MissionAt(std::max(unlockedIndex - 1, 0));
}

void CampaignProgress::SelectMission(const std::string& nodeId) {
    selectedNodeId = nodeId;
    // The current mission wins over an encounter on the same node; a node that fits neither leaves
    // the selection empty, though its id stays recorded.
    MissionPtr resolved = MissionAt(unlockedIndex);
    if (!resolved || resolved->nodeId != nodeId) {
        resolved.reset();
        for (const MissionPtr& encounter : encounters) {
            if (encounter->nodeId == nodeId) {
                resolved = encounter;
                break;
            }
        }
    }
    selectedMission = resolved;
}

void CampaignProgress::CompleteSelectedMission() {
    const MissionPtr current = MissionAt(unlockedIndex);
    // The null test matters once the campaign is finished: two empty pointers compare equal and
    // would push the index past the count.
    if (current && selectedMission == current) ++unlockedIndex;
}

int32_t CampaignProgress::Position(const std::string& missionId) const {
    for (size_t i = 0; i < missions.size(); ++i)
        if (missions[i]->id == missionId) return int32_t(i);
    return -1;
}

bool CampaignProgress::IsMissionCompleted(const std::string& missionId) const {
    return Position(missionId) < unlockedIndex;
}

bool CampaignProgress::IsCurrentMission(const std::string& missionId) const {
    return Position(missionId) == unlockedIndex;
}

bool CampaignProgress::IsMissionUnlocked(const std::string& missionId) const {
    return Position(missionId) <= unlockedIndex;
}

bool CampaignProgress::IsNodeCompleted(const std::string& nodeId) const {
    for (const MissionPtr& mission : missions)
        if (mission->nodeId == nodeId && Position(mission->id) < unlockedIndex) return true;
    return false;
}

std::vector<Cutscene>::const_iterator CampaignProgress::FindCutscene(const std::string& name) const {
    return std::find_if(cutscenes.begin(), cutscenes.end(),
                        [&](const Cutscene& cutscene) { return cutscene.name == name; });
}

void CampaignProgress::Save(SaveArchive& archive) const {
    archive.WriteInt(unlockedIndex);
}

void CampaignProgress::Load(SaveArchive& archive) {
    int32_t loaded = 0;
    archive.ReadInt(loaded);
    // A failed read leaves the present progress untouched.
    if (!archive.HasReadError()) SetUnlockedIndex(loaded);
}

// A changed database may hold fewer missions than the save counted.
void CampaignProgress::SetUnlockedIndex(int32_t index) {
    unlockedIndex = std::clamp(index, 0, MissionCount());
}
