#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace sampledata {

// A story mission (data.bin kind 8) or an encounter (kind 12).
struct MissionSource {
    bool encounter = false;
    std::string name, id, nodeId;
    int32_t extraValue = 0;
    std::string picture, icon;
    std::array<std::string, 3> enemyIds;
    std::array<int32_t, 3> enemyLevels{}; // as the database holds them (from 1)
    int32_t softReward = 0, xpReward = 0;
    std::string extraText;
    int32_t recoveryValue = 0, numericId = 0;
    std::string battlefieldId, cutsceneName;
};

// A cutscene (kind 21): its pages' text keys and pictures.
struct CutsceneSource {
    std::string name;
    std::vector<std::pair<std::string, std::string>> pages;
};

struct CampaignSource {
    std::vector<MissionSource> missions;
    std::vector<CutsceneSource> cutscenes;
};

// Reads tab-separated lines ("#" starts a comment):
//   mission NAME ID NODE EXTRA PICTURE ICON ENEMIES SOFT XP TEXT RECOVERY NUMBER BATTLEFIELD CUTSCENE
//   encounter NAME ID NODE EXTRA PICTURE ENEMIES SOFT XP TEXT RECOVERY NUMBER BATTLEFIELD
//   cutscene NAME KEY=PICTURE...
// where ENEMIES is up to three TEMPLATE:LEVEL separated by ",". False with a message.
bool ReadCampaignSource(const std::string& path, CampaignSource& campaign, std::string& error);
// The records appended to data.bin's plain bytes.
void AppendCampaignRecords(const CampaignSource& campaign, std::string& bytes);

} // namespace sampledata
