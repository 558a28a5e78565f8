#pragma once

// The sample campaign's missions played by taps alone: the map opened from the island's story button,
// the current mission's card, the team chosen and the fight started, the fighter's attack in each of
// its turns, and the outcome's screens closed back to the map; with the save of a player past the
// tutorial whose island holds one adult drake, and what that save holds of the player.
#include "IslandPlay.h"
#include "SaveBlocks.h"
#include "SaveFileWriter.h"

#include "engine/save/SaveArchive.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace programtest {

constexpr char kAdultTemplate[] = "MONSTER_DRAKE";

constexpr char kStoryButton[] = "bottomBar.btn_story";
constexpr char kMapReady[] = "campaign:\tmap ready";
constexpr char kRewards[] = "DialogRewards";
constexpr char kCollect[] = "DialogRewards.btn_collect";
constexpr char kTopBarCoins[] = "TopBar.tf_soft";
constexpr char kMapSettles[] = "wait 150";
constexpr char kCard[] = "menu_combatSummary";
constexpr char kMissionText[] = "menus_Prompt.DialogStory";
constexpr char kFirstMonster[] = "bottomBar.team.entry0";
constexpr char kStartFight[] = "menu_fight.btn_start";
constexpr char kOutcome[] = "menu_winLoseScreen";
constexpr char kUserTally[] = "menu_combatUserTally";
constexpr char kMonsterTally[] = "menu_combatMonsterTally";
constexpr char kChoosing[] = "combat:\tchoosing the team";
constexpr char kFightsStarted[] = "combat:\tfights started";
constexpr char kWon[] = "combat:\tbattle won";
constexpr char kLost[] = "combat:\tbattle lost";
// The fights' cards of the HUD, one per position; a lone fight takes the middle one.
constexpr int kFightPositions = 3;
// The pause button of the combat menu, the pause screen's way back into the battle, and the price of
// the power-up the player may buy (none is owned).
constexpr char kPauseButton[] = "btn_pause";
constexpr char kPauseScreen[] = "menu_combatMode";
constexpr char kResume[] = "menu_combatMode.btn_resume";
constexpr char kPowerPrice[] = "btn_attack.price";
// Turns enough for any sample fight of one monster a side.
constexpr int kMostTurns = 40;

// The save's stream of the island's records, the campaign's among them.
constexpr uint32_t kIslandStream = 1;

struct GoalReward {
    int32_t coins = 0;
    uint32_t xp = 0;
};

// What the save on disk holds of the campaign and the player.
struct SavedPlayer {
    bool read = false;
    uint32_t campaignIndex = 0;
    int32_t coins = 0;
    uint32_t level = 0, xp = 0;
};

class MissionPlayTest : public IslandPlayTest {
protected:
    // The save of a player past the tutorial, whose island holds one adult drake and nothing else.
    void SaveOneAdult() {
        std::string first;
        ASSERT_TRUE(SkipTutorial(&first)) << first;
        ManagerRegistry island;
        const auto kind = MonsterTemplate::Create("drake");
        kind->SetName(kAdultTemplate);
        island.GetMonsterManager()->templates.emplace(kAdultTemplate, kind);
        addMonster(island, kind, kAdultLevel, kAdultPlace);
        ASSERT_TRUE(replaceIsland(island, home_.file("Documents/"), kSaveFile, DeviceKey()));
    }

    // The save's current mission set to the one at the index of the campaign.
    void SaveCampaignIndex(uint32_t index) {
        const std::string file = readFile(Documents(kSaveFile));
        std::string stream = block(file, kIslandStream, DeviceKey());
        const IslandRecords records = islandRecordsOf(stream);
        SaveArchive save(false);
        ASSERT_TRUE(records.read && readSaveStreams(file, DeviceKey(), save));
        for (size_t byte = 0; byte < 4; ++byte)
            stream[records.campaignIndexAt + byte] = char((index >> (8 * byte)) & 0xff);
        save.SetStreamData(kIslandStream, reinterpret_cast<const uint8_t*>(stream.data()),
                           uint32_t(stream.size()));
        ASSERT_TRUE(writeSaveFile(Documents(""), kSaveFile, DeviceKey(), save));
    }

    SavedPlayer Saved() {
        SavedPlayer saved;
        const std::string file = readFile(Documents(kSaveFile));
        const IslandRecords records = islandRecordsOf(block(file, kIslandStream, DeviceKey()));
        SaveArchive save(false);
        if (!records.read || !readSaveStreams(file, DeviceKey(), save)) return saved;
        PlayerProfile profile;
        save.Apply(SaveArchive::Stream5);
        profile.Load(save);
        saved.read = !save.HasReadError();
        saved.campaignIndex = records.campaignIndex;
        saved.coins = profile.softAccount.GetBalance();
        saved.level = profile.GetLevel();
        saved.xp = profile.GetXp();
        return saved;
    }

    // The island, then the map from the story button, with the reward of the goal that opening it
    // finishes collected; `goal` gets that reward as its dialog shows it.
    bool OpenMap(GameSession& game, GoalReward& goal, const std::vector<std::string>& options = {}) {
        return OpenIsland(game, {}, options) && MapFromIsland(game, &goal);
    }
    // The map from the island's story button, settled; its first opening finishes a goal, whose reward
    // is collected into `goal` when one is given.
    bool MapFromIsland(GameSession& game, GoalReward* goal) {
        game.Step();
        if (!game.TapClip("hud", kStoryButton) || !game.Await(kMapReady)) return false;
        if (goal) {
            if (!game.AwaitShown("hud", kRewards).shown) return false;
            goal->coins = number(game.Text("hud", std::string(kRewards) + ".rewards.tf_soft"));
            goal->xp = uint32_t(number(game.Text("hud", std::string(kRewards) + ".rewards.tf_xp")));
            if (!game.TapClip("hud", kCollect)) return false;
        }
        return game.Command(kMapSettles);
    }
    // The coins the top bar shows.
    static int32_t Coins(GameSession& game) { return number(game.Text("hud", kTopBarCoins)); }
    static int32_t number(const std::string& text) { return int32_t(std::strtol(text.c_str(), nullptr, 10)); }

    // The map's camera holds the current mission's marker in the middle of the screen.
    bool OpenCurrentCard(GameSession& game) {
        return game.Tap(kHeldWidth / 2, kHeldHeight / 2) && game.AwaitShown("menus", kCard).shown;
    }

    // From the card: the fight button, the mission's text tapped away, the first monster sent and the
    // fight started.
    bool StartBattle(GameSession& game) {
        game.Step();
        return game.TapClip("menus", std::string(kCard) + ".btn_fight") && game.Await(kChoosing) &&
               game.AwaitShown("menus", kMissionText).shown && game.TapClip("menus", kMissionText) &&
               game.AwaitShown("hud", kFirstMonster).shown && game.TapClip("hud", kFirstMonster) &&
               game.AwaitShown("menus", kStartFight).shown && game.TapClip("menus", kStartFight) &&
               game.Await(kFightsStarted);
    }

    // The attack of the fight's card tapped in each of the player's turns until the battle ends; the
    // outcome's line, or nothing when it does not end.
    std::string TakeTurns(GameSession& game) {
        for (int turn = 0; turn < kMostTurns; ++turn) {
            if (game.StepOutput().find(kWon) != std::string::npos) return kWon;
            if (game.StepOutput().find(kLost) != std::string::npos) return kLost;
            for (int position = 0; position < kFightPositions; ++position)
                game.TapClip("hud", "monster" + std::to_string(position) + ".action");
            if (!game.Command("wait 30")) break;
        }
        return "";
    }

    // The outcome screen's way on through both tallies, back to the map, past the pages of the story
    // that a won mission shows there first.
    bool CloseTallies(GameSession& game) {
        constexpr auto kMapSeconds = std::chrono::seconds(60);
        game.Step();
        for (const char* screen : {kOutcome, kUserTally, kMonsterTally})
            if (!game.AwaitShown("menus", screen).shown ||
                !game.TapClip("menus", std::string(screen) + ".btn_continue"))
                return false;
        const auto deadline = std::chrono::steady_clock::now() + kMapSeconds;
        while (game.StepOutput().find(kMapReady) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (game.Bounds("menus", kMissionText).shown) game.TapClip("menus", kMissionText);
            if (!game.Command("wait 10")) return false;
        }
        return true;
    }
};

} // namespace programtest
