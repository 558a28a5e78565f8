/*
 * Steps a CampaignProgress through unlocking, selecting, completing, saving and loading, then
 * fills one from database bytes. One number drives most of it: the unlocked index, where missions
 * at positions below it count as completed and the one at it is current. An index equal to the
 * mission count means the campaign is finished. Missions must be added before selecting,
 * completing or loading means anything, and the tests share the fixture's single campaign, which
 * is replaced where a loop needs a fresh one.
 */
#include "game/economy/CampaignProgress.h"
#include "engine/save/SaveArchive.h"
#include "game/scriptedmodes/campaign/CampaignRecords.h"
#include "sampledata/DataBin.h"
#include "support/ArchiveReadBack.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using MissionPtr = CampaignProgress::MissionPtr;

// Sets just the id, node and encounter flag, which are what selection and progress are tested on;
// the other fields keep the record's defaults.
MissionPtr Mission(const std::string& id, const std::string& node, bool encounter = false) {
    auto mission = boost::make_shared<MissionRecord>();
    mission->id = id;
    mission->nodeId = node;
    mission->isEncounter = encounter;
    return mission;
}

class CampaignProgressTest : public ::testing::Test {
protected:
    // Appends to the fixture's campaign without clearing it and returns a reference to it, so a
    // second call adds to the first one's missions. With count 2 the ids are M0 and M1 on nodes
    // MAP01_01_00 and MAP01_01_01, each number being the mission's position.
    CampaignProgress& WithMissions(int count) {
        CampaignProgress& progress = campaign_;
        for (int i = 0; i < count; ++i)
            progress.AddMission(Mission("M" + std::to_string(i), "MAP01_01_0" + std::to_string(i)));
        return progress;
    }

    // A saved index read back by a campaign of `missions`.
    int32_t LoadedIndex(int32_t saved, int missions) {
        SaveArchive written(true);
        written.Apply(SaveArchive::Stream1);
        written.WriteInt(saved);
        // The missions go in before Load, because the loaded index is held to their number.
        CampaignProgress& progress = WithMissions(missions);
        SaveArchive reading(false);
        testsupport::ReadBack(written, 1, SaveArchive::Stream1, reading);
        progress.Load(reading);
        return progress.GetUnlockedIndex();
    }

    CampaignProgress campaign_;
};

// With a count of 0, unlocking the next mission stays at 0, while unlocking all of them lands on
// -1, one below the count. Both getters must give an empty pointer at either index.
TEST_F(CampaignProgressTest, WithNoMissionsNothingIsCurrentAndNothingIsLastCompleted) {
    CampaignProgress& progress = campaign_;
    EXPECT_FALSE(progress.GetUnlockedMission());
    EXPECT_FALSE(progress.GetLastCompletedMission());
    progress.UnlockNextMission();
    EXPECT_EQ(progress.GetUnlockedIndex(), 0);
    progress.UnlockAllMissions();
    EXPECT_EQ(progress.GetUnlockedIndex(), -1);
    EXPECT_FALSE(progress.GetUnlockedMission());
    EXPECT_FALSE(progress.GetLastCompletedMission());
}

// Two victories move the index 0, 1, 2. At 2 it is one past the last position, so there is no
// current mission, 2 - 2 = 0 remain, and a further unlock stays put. The last completed mission is
// the one at 2 - 1.
TEST_F(CampaignProgressTest, AfterTheLastVictoryEveryMissionIsCompleted) {
    CampaignProgress& progress = WithMissions(2);
    for (int i = 0; i < 2; ++i) {
        // Completion acts on the selection, so the current mission's node has to be selected again
        // before each victory.
        progress.SelectMission(progress.GetMissions()[size_t(i)]->nodeId);
        progress.CompleteSelectedMission();
    }
    EXPECT_EQ(progress.GetUnlockedIndex(), 2);
    EXPECT_FALSE(progress.GetUnlockedMission());
    EXPECT_TRUE(progress.IsMissionCompleted("M0"));
    EXPECT_TRUE(progress.IsMissionCompleted("M1"));
    EXPECT_EQ(progress.GetRemainingCount(), 0);
    progress.UnlockNextMission();
    EXPECT_EQ(progress.GetUnlockedIndex(), 2);
    EXPECT_EQ(progress.GetLastCompletedMission(), progress.GetMissions()[1]);
}

// Nothing has been won at index 0, yet the getter gives the first mission instead of an empty
// pointer. The counts overlap too: the current mission is both unlocked (1) and remaining (3 of
// 3).
TEST_F(CampaignProgressTest, TheLastCompletedMissionAtIndexZeroIsTheFirst) {
    CampaignProgress& progress = WithMissions(3);
    EXPECT_EQ(progress.GetLastCompletedMission(), progress.GetMissions()[0]);
    EXPECT_EQ(progress.GetUnlockedCount(), 1);
    EXPECT_EQ(progress.GetRemainingCount(), 3);
}

// One unlock puts the index at 1, so M0 at position 0 is completed and M1 is current. Selecting
// M0's node still records the node id, so a set id does not imply a selected mission.
TEST_F(CampaignProgressTest, ACompletedNodeWithoutEncounterSelectsNothingButKeepsTheId) {
    CampaignProgress& progress = WithMissions(2);
    progress.UnlockNextMission();
    progress.SelectMission("MAP01_01_00");
    EXPECT_FALSE(progress.GetSelectedMission());
    EXPECT_EQ(progress.GetSelectedNodeId(), "MAP01_01_00");
    EXPECT_TRUE(progress.IsNodeCompleted("MAP01_01_00"));
    EXPECT_FALSE(progress.IsNodeCompleted("MAP01_01_01"));
}

TEST_F(CampaignProgressTest, CompletingAnEncounterOrNothingLeavesTheIndex) {
    CampaignProgress& progress = WithMissions(2);
    // The encounter sits on a node that no mission uses, so selecting that node can find nothing
    // but the encounter.
    const MissionPtr encounter = Mission("E0", "MAP02_01_01", true);
    progress.AddEncounter(encounter);
    progress.CompleteSelectedMission();
    EXPECT_EQ(progress.GetUnlockedIndex(), 0);
    progress.SelectMission("MAP02_01_01");
    EXPECT_EQ(progress.GetSelectedMission(), encounter);
    progress.CompleteSelectedMission();
    EXPECT_EQ(progress.GetUnlockedIndex(), 0);
}

// A lookup that finds nothing gives -1, which is compared like a real position. Against index 0,
// -1 is below it (completed and unlocked) but not equal to it (not current).
TEST_F(CampaignProgressTest, AnUnknownIdCountsByItsPositionOfMinusOne) {
    CampaignProgress& progress = WithMissions(1);
    EXPECT_TRUE(progress.IsMissionCompleted("nowhere"));
    EXPECT_FALSE(progress.IsCurrentMission("nowhere"));
    EXPECT_TRUE(progress.IsMissionUnlocked("nowhere"));
    EXPECT_TRUE(progress.IsCurrentMission("M0"));
}

TEST_F(CampaignProgressTest, TheIndexIsSavedAsFourBytes) {
    CampaignProgress& progress = WithMissions(3);
    progress.UnlockNextMission();
    progress.UnlockNextMission();
    SaveArchive archive(true);
    archive.Apply(SaveArchive::Stream1);
    progress.Save(archive);
    // The size is asserted first because the next line reads the first byte. That byte holds 2,
    // the low end of the number, so the index is stored with its lowest byte first.
    ASSERT_EQ(archive.GetStreamSize(1), 4u);
    EXPECT_EQ(archive.GetStreamData(1)[0], 2);
}

struct LoadCase {
    int32_t saved;
    int missions;
    int32_t loaded;
};

// A loaded index stays inside [0, missions].
TEST_F(CampaignProgressTest, ALoadedIndexIsHeldToTheMissions) {
    // 7 of 3 comes down to 3 and -5 comes up to 0, while 3 of 3 is kept because it stands for a
    // finished campaign. With no missions the one possible index is 0.
    const LoadCase cases[] = {{7, 3, 3}, {-5, 3, 0}, {2, 3, 2}, {3, 3, 3}, {1, 0, 0}};
    for (const LoadCase& entry : cases) {
        // WithMissions appends, so without a new campaign the last case would run against the 12
        // missions of the earlier ones and load 1 instead of 0.
        campaign_ = CampaignProgress();
        EXPECT_EQ(LoadedIndex(entry.saved, entry.missions), entry.loaded)
            << entry.saved << " of " << entry.missions;
    }
}

// Two missions and one encounter, copied from the first record so that they differ in just the
// fields set afterwards. The first two share a node, so tests on this sample tell them apart by
// position or id.
sampledata::CampaignSource SampleCampaign() {
    sampledata::CampaignSource campaign;
    sampledata::MissionSource first;
    first.name = "shore";
    first.id = "STORY_01";
    first.nodeId = "MAP01_01_01";
    first.extraValue = 9;
    first.picture = "story_shore.tga";
    first.icon = "icon_shore";
    first.enemyIds = {"mon_a", "mon_b", ""};
    first.enemyLevels = {1, 5, 0};
    first.softReward = 100;
    first.xpReward = 50;
    first.extraText = "first";
    first.recoveryValue = 2;
    first.numericId = 101;
    first.battlefieldId = "bf_beach";
    first.cutsceneName = "CUT_ARRIVAL";
    sampledata::MissionSource second = first;
    second.id = "STORY_02";
    second.cutsceneName = "";
    sampledata::MissionSource encounter = first;
    encounter.encounter = true;
    encounter.id = "ENC_01";
    encounter.nodeId = "MAP02_01_01";
    encounter.icon = "";
    encounter.cutsceneName = "";
    campaign.missions = {first, second, encounter};
    campaign.cutscenes = {{"CUT_ARRIVAL", {{"ARRIVAL_1", "one.tga"}, {"ARRIVAL_2", "two.tga"}}}};
    return campaign;
}

std::vector<uint8_t> DataBinBytes(const sampledata::CampaignSource& campaign) {
    const std::string plain = sampledata::FormatDataBin({{"PACK_ONE", 1, 0}}, {}, campaign);
    return std::vector<uint8_t>(plain.begin(), plain.end());
}

// The three source records go to two lists by their encounter flag: two missions and one
// encounter. The sizes are asserted before the first element of each list is used.
TEST_F(CampaignProgressTest, TheDatabaseFillsTheMissionsEncountersAndCutscenes) {
    CampaignProgress& progress = campaign_;
    ASSERT_TRUE(ReadCampaignRecords(DataBinBytes(SampleCampaign()), progress));
    ASSERT_EQ(progress.GetMissions().size(), 2u);
    ASSERT_EQ(progress.GetEncounters().size(), 1u);
    const MissionRecord& mission = *progress.GetMissions()[0];
    EXPECT_EQ(mission.name, "shore");
    EXPECT_EQ(mission.id, "STORY_01");
    EXPECT_EQ(mission.nodeId, "MAP01_01_01");
    EXPECT_EQ(mission.extraValue, 9);
    // The source's picture name arrives in the record's encounterId field.
    EXPECT_EQ(mission.encounterId, "story_shore.tga");
    EXPECT_EQ(mission.icon, "icon_shore");
    EXPECT_EQ(mission.enemyTemplateIds[0], "mon_a");
    EXPECT_EQ(mission.enemyTemplateIds[1], "mon_b");
    EXPECT_EQ(mission.enemyTemplateIds[2], "");
    // Levels come back one lower than the source gives them: 1 becomes 0 and 5 becomes 4.
    EXPECT_EQ(mission.enemyLevels[0], 0);
    EXPECT_EQ(mission.enemyLevels[1], 4);
    EXPECT_EQ(mission.softCurrencyReward, 100);
    EXPECT_EQ(mission.xpReward, 50);
    EXPECT_EQ(mission.extraText, "first");
    EXPECT_EQ(mission.recoveryValue, 2);
    EXPECT_EQ(mission.numericId, 101);
    EXPECT_EQ(mission.battlefieldId, "bf_beach");
    EXPECT_EQ(mission.cutsceneName, "CUT_ARRIVAL");
    EXPECT_FALSE(mission.isEncounter);
    const MissionRecord& encounter = *progress.GetEncounters()[0];
    EXPECT_TRUE(encounter.isEncounter);
    EXPECT_EQ(encounter.icon, "");
    EXPECT_EQ(encounter.cutsceneName, "");
    EXPECT_EQ(encounter.battlefieldId, "bf_beach");
    const auto cutscene = progress.FindCutscene("CUT_ARRIVAL");
    ASSERT_NE(cutscene, progress.GetCutscenes().end());
    ASSERT_EQ(cutscene->pages.size(), 2u);
    EXPECT_EQ(cutscene->pages[1].textKey, "ARRIVAL_2");
    EXPECT_EQ(cutscene->pages[1].picture, "two.tga");
    EXPECT_EQ(progress.FindCutscene("none"), progress.GetCutscenes().end());
}

// Damaged records end the reading with an error; the whole records before them stay.
TEST_F(CampaignProgressTest, DamagedRecordsAreAnErrorAndKeepTheWholeOnesBefore) {
    const std::vector<uint8_t> whole = DataBinBytes(SampleCampaign());
    // Tries each length from the first four bytes up to one byte short of the whole. The result is
    // not checked here, since a cut exactly between two records leaves no record damaged.
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        // A new campaign for each cut keeps the upper bounds below about a single reading.
        campaign_ = CampaignProgress();
        CampaignProgress& progress = campaign_;
        const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + long(cut));
        ReadCampaignRecords(bytes, progress);
        EXPECT_LE(progress.GetMissions().size(), 2u);
        EXPECT_LE(progress.GetCutscenes().size(), 1u);
    }
    std::vector<uint8_t> huge = DataBinBytes({{}, {{"CUT", {{"K", "P"}}}}});
    // From the end: "P", its length, "K", its length, then the page count, whose top byte this is.
    huge[huge.size() - 1 - 4 - 1 - 4 - 1] = 0xff;
    // The page count has become 0xff000001, far more than the single page present. The reading
    // must fail and leave no partly read cutscene behind.
    campaign_ = CampaignProgress();
    EXPECT_FALSE(ReadCampaignRecords(huge, campaign_));
    EXPECT_TRUE(campaign_.GetCutscenes().empty());
}

} // namespace
