/*
 * Walks the deciphered game database front to back from just past its header and hands each
 * mission, encounter and cutscene to CampaignProgress once it has been read whole. The end
 * computed from a record's length decides where the next record starts, so kinds not handled here
 * and spare bytes at a record's end are stepped over. The field readers must take fields in
 * exactly the stored order, since nothing in the data names them.
 */
#include "game/scriptedmodes/campaign/CampaignRecords.h"

#include "engine/pack/DataBinFields.h"
#include "game/economy/CampaignProgress.h"

#include <boost/make_shared.hpp>

namespace {

constexpr size_t kHeaderSize = 4;
constexpr uint8_t kMissionRecord = 8;
constexpr uint8_t kEncounterRecord = 12;
constexpr uint8_t kCutsceneRecord = 21;
constexpr size_t kGapBytes = 4;
// More pages than the record's bytes could hold mean damage.
constexpr uint32_t kMinPageBytes = 8;

int32_t ReadInt(databin::FieldReader& reader) {
    return int32_t(reader.ReadU32());
}

// Encounters share the mission layout but lack two strings, the icon and the cutscene name.
// Reading either one for an encounter would shift every field after it.
boost::shared_ptr<MissionRecord> ReadMission(databin::FieldReader& reader, bool encounter) {
    auto mission = boost::make_shared<MissionRecord>();
    mission->isEncounter = encounter;
    mission->name = reader.ReadString();
    mission->id = reader.ReadString();
    mission->nodeId = reader.ReadString();
    reader.Skip(kGapBytes);
    mission->extraValue = ReadInt(reader);
    mission->encounterId = reader.ReadString();
    if (!encounter) mission->icon = reader.ReadString();
    // Levels are stored one higher than they are kept: a stored 1 becomes 0 and a stored 0 becomes
    // -1.
    for (int slot = 0; slot < MissionRecord::kEnemySlots; ++slot) {
        mission->enemyTemplateIds[size_t(slot)] = reader.ReadString();
        // Wrapping, so that the lowest stored level stays a defined value.
        mission->enemyLevels[size_t(slot)] = int32_t(reader.ReadU32() - 1u);
    }
    mission->softCurrencyReward = ReadInt(reader);
    mission->xpReward = ReadInt(reader);
    mission->extraText = reader.ReadString();
    mission->recoveryValue = ReadInt(reader);
    mission->numericId = ReadInt(reader);
    mission->battlefieldId = reader.ReadString();
    if (!encounter) mission->cutsceneName = reader.ReadString();
    return mission;
}

bool ReadCutscene(databin::FieldReader& reader, size_t recordEnd, Cutscene& cutscene) {
    cutscene.name = reader.ReadString();
    const uint32_t pages = reader.ReadU32();
    // This has to precede the page check, whose unsigned subtraction would wrap to a huge number
    // if the position were past the record's end.
    if (reader.Damaged() || reader.Position() > recordEnd) return false;
    // With 40 bytes left, at most 40 / 8 = 5 pages are believed; a count of 6 is refused before
    // the loop starts.
    if (pages > (recordEnd - reader.Position()) / kMinPageBytes) return false;
    for (uint32_t i = 0; i < pages && !reader.Damaged(); ++i) {
        CutscenePage page;
        page.textKey = reader.ReadString();
        page.picture = reader.ReadString();
        cutscene.pages.push_back(page);
    }
    return !reader.Damaged();
}

} // namespace

bool ReadCampaignRecords(const std::vector<uint8_t>& data, CampaignProgress& progress) {
    if (data.size() < kHeaderSize) return false;
    databin::FieldReader reader(data, kHeaderSize);
    while (!reader.AtEnd()) {
        if (reader.Left() < databin::kMinRecordBytes) return true; // a tail too short for a record
        if (!reader.AtRecordOrTail()) return false;
        const size_t start = reader.Position();
        const uint8_t kind = reader.ReadU8();
        // The length counts from the kind byte, not from the end of the length field: a record at
        // 4 with length 20 ends at 24.
        const size_t end = start + reader.ReadU32();
        if (kind == kMissionRecord || kind == kEncounterRecord) {
            const auto mission = ReadMission(reader, kind == kEncounterRecord);
            // Checked before the record is added, so a half-read mission never reaches the
            // progress.
            if (reader.Damaged() || reader.Position() > end) return false;
            if (kind == kMissionRecord)
                progress.AddMission(mission);
            else
                progress.AddEncounter(mission);
        } else if (kind == kCutsceneRecord) {
            Cutscene cutscene;
            if (!ReadCutscene(reader, end, cutscene) || reader.Position() > end) return false;
            progress.AddCutscene(cutscene);
        }
        reader.MoveTo(end);
        if (reader.Damaged()) return false;
    }
    return true;
}
