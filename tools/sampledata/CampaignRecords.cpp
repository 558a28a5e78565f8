/*
 * Reads missions, encounters and cutscenes from tab-separated text and appends them as binary data
 * records. The first field of a line picks the reader; encounters share the missions' list and
 * structure and are told apart by a flag. Reading and writing go through the fields in the same
 * order, so a field added to one has to be added to the other and to the field counts.
 */
#include "sampledata/CampaignRecords.h"

#include "sampledata/DataFile.h"

#include <stdexcept>

namespace sampledata {
namespace {

constexpr uint8_t kMissionRecord = 8;
constexpr uint8_t kEncounterRecord = 12;
constexpr uint8_t kCutsceneRecord = 21;
constexpr size_t kMissionFields = 15;
constexpr size_t kEncounterFields = 13;

// Takes "id:level" pairs split by commas, so "a:3,b:5" fills slots 0 and 1. Slots not named stay
// as they were; a pair too many or without a colon fails, and a level that is no number throws, to
// be caught in ReadCampaignSource.
bool ReadEnemies(const std::string& text, MissionSource& mission) {
    const std::vector<std::string> enemies = SplitFields(text, ',');
    if (enemies.size() > mission.enemyIds.size()) return false;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const size_t colon = enemies[i].find(':');
        if (colon == std::string::npos) return false;
        mission.enemyIds[i] = enemies[i].substr(0, colon);
        mission.enemyLevels[i] = std::stoi(enemies[i].substr(colon + 1));
    }
    return true;
}

bool ReadMission(const std::vector<std::string>& f, MissionSource& m) {
    m.encounter = f[0] == "encounter";
    // The exact count is checked before the fields are indexed, so each f[i++] below stays in
    // range. An encounter line lacks the icon and the cutscene name, hence 13 fields against 15.
    if (f.size() != (m.encounter ? kEncounterFields : kMissionFields)) return false;
    size_t i = 1;
    m.name = f[i++];
    m.id = f[i++];
    m.nodeId = f[i++];
    m.extraValue = std::stoi(f[i++]);
    m.picture = f[i++];
    if (!m.encounter) m.icon = f[i++];
    if (!ReadEnemies(f[i++], m)) return false;
    m.softReward = std::stoi(f[i++]);
    m.xpReward = std::stoi(f[i++]);
    m.extraText = f[i++];
    m.recoveryValue = std::stoi(f[i++]);
    m.numericId = std::stoi(f[i++]);
    m.battlefieldId = f[i++];
    if (!m.encounter) m.cutsceneName = f[i++];
    return true;
}

bool ReadCutscene(const std::vector<std::string>& f, CutsceneSource& cutscene) {
    if (f.size() < 2) return false;
    cutscene.name = f[1];
    for (size_t i = 2; i < f.size(); ++i) {
        // Splits at the first equals sign, so "a=b=c" gives "a" and "b=c".
        const size_t equals = f[i].find('=');
        if (equals == std::string::npos) return false;
        cutscene.pages.emplace_back(f[i].substr(0, equals), f[i].substr(equals + 1));
    }
    return true;
}

} // namespace

bool ReadCampaignSource(const std::string& path, CampaignSource& campaign, std::string& error) {
    std::vector<SourceLine> lines;
    if (!ReadSourceLines(path, lines, error)) return false;
    for (const SourceLine& line : lines) {
        const std::vector<std::string> fields = SplitFields(line.text, '\t');
        bool read = false;
        try {
            if (!fields.empty() && (fields[0] == "mission" || fields[0] == "encounter")) {
                // The entry is added before it is read, so a line that fails leaves a partly
                // filled one behind; campaign is complete only when the function returns true.
                campaign.missions.emplace_back();
                read = ReadMission(fields, campaign.missions.back());
            } else if (!fields.empty() && fields[0] == "cutscene") {
                campaign.cutscenes.emplace_back();
                read = ReadCutscene(fields, campaign.cutscenes.back());
            }
        } catch (const std::exception&) {
            read = false; // a number that is none
        }
        if (!read) {
            error = path + ":" + std::to_string(line.number) + ": not a mission, encounter or cutscene line";
            return false;
        }
    }
    return true;
}

void AppendCampaignRecords(const CampaignSource& campaign, std::string& bytes) {
    for (const MissionSource& m : campaign.missions) {
        std::string fields;
        PutDataBinString(fields, m.name);
        PutDataBinString(fields, m.id);
        PutDataBinString(fields, m.nodeId);
        PutU32(fields, 0); // the gap before the extra value
        PutU32(fields, uint32_t(m.extraValue));
        PutDataBinString(fields, m.picture);
        if (!m.encounter) PutDataBinString(fields, m.icon);
        // All slots are written, used or not, so the fields after them keep their order whatever
        // the number of enemies.
        for (size_t slot = 0; slot < m.enemyIds.size(); ++slot) {
            PutDataBinString(fields, m.enemyIds[slot]);
            PutU32(fields, uint32_t(m.enemyLevels[slot]));
        }
        PutU32(fields, uint32_t(m.softReward));
        PutU32(fields, uint32_t(m.xpReward));
        PutDataBinString(fields, m.extraText);
        PutU32(fields, uint32_t(m.recoveryValue));
        PutU32(fields, uint32_t(m.numericId));
        PutDataBinString(fields, m.battlefieldId);
        if (!m.encounter) PutDataBinString(fields, m.cutsceneName);
        // The encounter flag has no field of its own: the record kind, 12 or 8, carries it, and
        // with it whether the icon and cutscene name are present.
        PutDataBinRecord(bytes, m.encounter ? kEncounterRecord : kMissionRecord, fields);
    }
    // Cutscenes follow all the missions, whatever the order of the source lines. The page count
    // goes ahead of the pages because their number varies.
    for (const CutsceneSource& cutscene : campaign.cutscenes) {
        std::string fields;
        PutDataBinString(fields, cutscene.name);
        PutU32(fields, uint32_t(cutscene.pages.size()));
        for (const auto& page : cutscene.pages) {
            PutDataBinString(fields, page.first);
            PutDataBinString(fields, page.second);
        }
        PutDataBinRecord(bytes, kCutsceneRecord, fields);
    }
}

} // namespace sampledata
