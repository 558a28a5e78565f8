// A whole battle on the home island with the bundle's combat, fight and powerup scripts: the team is
// chosen on the preparation screen, the fights run to their end with a winner taking on a winner of
// the other side, and the outcome advances the campaign, rewards the player and ends on the map.
#include "game/GameSceneFixture.h"

#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/ModeId.h"
#include "game/data/MonsterManager.h"
#include "game/economy/CampaignProgress.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "support/LogCapture.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

constexpr uint32_t kAdultLevel = 2;
constexpr int32_t kEnemyLevel = 2;
constexpr int32_t kXpReward = 40;
constexpr int32_t kCoinReward = 250;
constexpr int32_t kEncounterNumber = 77;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int32_t kMostBattleFrames = 1200;
constexpr int32_t kFightPositions = 3;
constexpr int32_t kRecoverySeconds = 30;
// The campaign map the battle ends on, with nothing to do.
constexpr char kQuietScript[] = "function init() end\nfunction update(dt) end\nfunction event(c, n, v) end\n";

struct Fighter {
    const char* id;
    float hitpoints;
    float damage;
};
// The drake fells an imp with each blow, the newt needs twenty and falls at the second blow it takes.
constexpr Fighter kDrake = {"drake", 100.0f, 30.0f};
constexpr Fighter kNewt = {"newt", 10.0f, 1.0f};
constexpr Fighter kImp = {"imp", 20.0f, 5.0f};

class CombatBattleTest : public gametest::GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
        delete game_->playerProfile;
        game_->playerProfile = new game::player::PlayerProfile();
        for (const char* name : {"combat.lua", "fight.lua", "powerup.lua"})
            useShippedScript(name);
        setScript(ConstantId::CombatScriptFile, "scripts/combat.lua");
        setScript(ConstantId::FightScriptFile, "scripts/fight.lua");
        setScript(ConstantId::PowerupScriptFile, "scripts/powerup.lua");
        setScript(ConstantId::MapScriptFile, "campaign.lua");
        scripts_.Put("campaign.lua", kQuietScript);
        for (const Fighter& fighter : {kDrake, kNewt, kImp})
            addTemplate(fighter);
        SettingsStore::GetInstance().Remove(battlesKey());
        drake_ = addOwnMonster("drake", "my-drake");
        newt_ = addOwnMonster("newt", "my-newt");
        home_ = new MainWorldGameMode(*game_);
        game_->SetGameMode(home_);
        home_->CreateCameras();
        home_->CreateModes();
    }
    void TearDown() override {
        game_->SetGameMode(nullptr);
        SettingsStore::GetInstance().Remove(battlesKey());
        game_->GetManagers().ClearInstances();
        game_->GetManagers().ClearTemplates();
        GameSceneFixture::TearDown();
    }

    void useShippedScript(const std::string& name) {
        std::ifstream shipped(std::string(SAMPLE_SCRIPTS) + "/" + name, std::ios::binary);
        ASSERT_TRUE(shipped.good()) << name;
        scripts_.PutBytes("scripts/" + name,
                          std::vector<uint8_t>(std::istreambuf_iterator<char>(shipped), {}));
    }
    static void setScript(ConstantId id, const char* file) {
        ConstantsTable::GetInstance().GetMutable(id)->SetString(file);
    }
    void addTemplate(const Fighter& fighter) {
        auto kind = std::make_shared<MonsterTemplate>(fighter.id);
        kind->SetName(fighter.id);
        MonsterStats& stats = kind->GetMutableStats(1);
        stats.hp = fighter.hitpoints;
        stats.damageMin = fighter.damage;
        stats.damageMax = fighter.damage;
        game_->GetManagers().GetMonsterManager()->templates[fighter.id] = kind;
    }
    boost::intrusive_ptr<MonsterInstance> addOwnMonster(const std::string& templateId,
                                                        const std::string& id) {
        MonsterManager& monsters = *game_->GetManagers().GetMonsterManager();
        boost::intrusive_ptr<MonsterInstance> monster(
            new MonsterInstance(std::static_pointer_cast<MonsterTemplate>(monsters.templates[templateId])));
        monster->SetName(id);
        monster->SetEvolutionLevel(kAdultLevel);
        monsters.AddInstance(monster);
        return monster;
    }
    // The mission against two imps, the current one of the campaign and selected.
    void selectMission(bool encounter) {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = encounter ? "encounter1" : "story1";
        mission->nodeId = "node1";
        mission->isEncounter = encounter;
        mission->numericId = kEncounterNumber;
        mission->xpReward = kXpReward;
        mission->softCurrencyReward = kCoinReward;
        mission->recoveryValue = kRecoverySeconds;
        for (size_t i = 0; i < 2; ++i) {
            mission->enemyTemplateIds[i] = "imp";
            mission->enemyLevels[i] = kEnemyLevel;
        }
        if (encounter)
            game_->campaign.AddEncounter(mission);
        else
            game_->campaign.AddMission(mission);
        game_->campaign.SelectMission("node1");
    }
    static std::string battlesKey() { return "bpt" + std::to_string(kEncounterNumber); }
    CombatMode& combat() { return *home_->GetCombatMode(); }
    CombatStateMachine& machine() { return combat().GetMachine(); }
    int32_t modeId() { return home_->GetActiveInteractionMode()->GetId(); }

    // One frame of the combat mode, as the island runs its active mode, with the player's tap on the
    // action of each fight's card (a fight takes it only in its player's turn).
    void frame() {
        for (int32_t position = 0; position < kFightPositions; ++position)
            engine::swf::FlashScriptCommandEvent("CriticalHit", "tap", position).Post();
        game_->getEventManager().dispatchQueuedEvents();
        combat().Update(kFrameSeconds);
    }
    // Frames until the combat mode is left, waiting for the worker's machines and closing the tallies
    // once the battle is over; false when it never is.
    bool playUntilLeft() {
        for (int32_t i = 0; i < kMostBattleFrames && modeId() == kCombatMode; ++i) {
            frame();
            if (!machine().IsCombatRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (machine().AreAllFightsDone())
                engine::swf::FlashScriptCommandEvent("MonsterTallyDialog", "closed", 0).Post();
        }
        return modeId() != kCombatMode;
    }
    // The battle as the player plays it: the drake into the first slot, the newt into the second,
    // then the start button; the copies' and enemies' ids in slot order.
    std::vector<std::string> chooseTeamAndStart() {
        home_->ChangeMode(kCombatMode);
        frame(); // the script shows the mission's text and the enemies
        machine().SendEvent("CombatEvent", "FullScreenInput"); // the player taps the text away
        combat().OnMonsterAddedClicked(drake_->GetName());
        combat().OnMonsterAddedClicked(newt_->GetName());
        std::vector<std::string> ids;
        for (const FightSlot& slot : machine().GetSlots())
            ids.push_back(slot.combatCopy ? slot.combatCopy->GetName() : std::string());
        for (const auto& enemy : machine().GetEnemies())
            ids.push_back(enemy ? enemy->GetName() : std::string());
        combat().OnStartFightClicked(0);
        return ids;
    }

    // The script lines printed, each with its machine's prefix, joined.
    static std::string printed(const testsupport::LogCapture& log) {
        std::string all;
        for (const std::string& line : log.textsOf(twf::kStandardOutput))
            all += line;
        return all;
    }
    static bool printedBy(const testsupport::LogCapture& log, const std::string& text) {
        return printed(log).find(text) != std::string::npos;
    }

    testsupport::ScriptFiles scripts_;
    boost::intrusive_ptr<MonsterInstance> drake_;
    boost::intrusive_ptr<MonsterInstance> newt_;
    MainWorldGameMode* home_ = nullptr;
};

// The drake fells its imp at once and waits; the newt's imp wins and takes on the drake in the newt's
// fight, which the drake wins too.
TEST_F(CombatBattleTest, AStoryBattleRepairsItsWinnersAndAVictoryAdvancesTheCampaignWithRewards) {
    selectMission(false);
    game::player::PlayerProfile& profile = *game_->playerProfile;
    const int32_t coins = profile.softAccount.GetBalance();
    const uint32_t xp = profile.GetXp();
    testsupport::LogCapture log;
    const std::vector<std::string> ids = chooseTeamAndStart();
    ASSERT_EQ(ids.size(), 4u);
    const std::string& drakeCopy = ids[0];
    const std::string& newtCopy = ids[1];
    const std::string& firstImp = ids[2];
    const std::string& secondImp = ids[3];
    ASSERT_FALSE(drakeCopy.empty() || newtCopy.empty() || firstImp.empty() || secondImp.empty())
        << drakeCopy << "," << newtCopy << "," << firstImp << "," << secondImp;

    ASSERT_TRUE(playUntilLeft()) << printed(log);
    EXPECT_EQ(modeId(), kCampaignMapMode);
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "combat:\tfights started\n"));
    EXPECT_TRUE(printedBy(log, "\tduel " + firstImp + " against " + drakeCopy + "\n"));
    EXPECT_TRUE(printedBy(log, "\tduel " + secondImp + " against " + newtCopy + "\n"));
    EXPECT_TRUE(printedBy(log, "\tduel " + secondImp + " against " + drakeCopy + "\n"))
        << "the winning imp takes on the waiting drake";
    EXPECT_TRUE(log.contains(twf::kStandardOutput, "combat:\tbattle won\n"));
    EXPECT_EQ(game_->campaign.GetUnlockedIndex(), 1);
    EXPECT_EQ(profile.softAccount.GetBalance(), coins + kCoinReward);
    EXPECT_EQ(profile.GetXp(), xp + uint32_t(kXpReward));
    EXPECT_EQ(drake_->GetRemainingTime(), float(kRecoverySeconds)) << "the winner rests the mission's time";
    EXPECT_FALSE(drake_->IsInCombatTeam());
    EXPECT_EQ(game_->GetManagers().GetMonsterManager()->instances.size(), 2u)
        << "the copies and the enemies left the field";
    EXPECT_FALSE(SettingsStore::GetInstance().Has(battlesKey())) << "a story mission counts no battles";
}

// The battle's music: its theme from the team choice on, its fight music once the fights start.
TEST_F(CombatBattleTest, TheThemePlaysWhileTheTeamIsChosenAndTheFightMusicOnceTheFightsStart) {
    selectMission(false);
    const MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    testsupport::LogCapture log;
    chooseTeamAndStart();
    EXPECT_EQ(music.GetCurrent(), "EVT_MUSIC_PRE_COMBAT");
    for (int32_t i = 0;
         i < kMostBattleFrames && !log.contains(twf::kStandardOutput, "combat:\tfights started\n"); ++i) {
        EXPECT_EQ(music.GetCurrent(), "EVT_MUSIC_PRE_COMBAT");
        combat().Update(kFrameSeconds);
        if (!machine().IsCombatRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(log.contains(twf::kStandardOutput, "combat:\tfights started\n")) << printed(log);
    EXPECT_EQ(music.GetCurrent(), "EVT_MUSIC_COMBAT");
}

TEST_F(CombatBattleTest, AnEncounterFoughtTwiceCountsItsBattlesInTheSettings) {
    selectMission(true);
    for (const char* count : {"1", "2"}) {
        // The team has rested from the battle before (a resting monster asks to be woken first).
        for (const auto& monster : {drake_, newt_})
            monster->SetRemainingTime(0.0f);
        chooseTeamAndStart();
        ASSERT_TRUE(playUntilLeft()) << count;
        EXPECT_EQ(SettingsStore::GetInstance().Get(battlesKey()), count);
        EXPECT_EQ(machine().GetBattlesPlayed(), std::stoi(count));
    }
}

} // namespace
