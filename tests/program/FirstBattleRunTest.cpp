// A new player's first battles, by taps alone. From a new save: the tutorial, the baby cared for until
// it grows up, and the first mission fought and won within five minutes of game time, with each of
// Power, Shield and Heal used once: its price read from the balances as its button shows it, its
// effect from the fight's cards. Then a second battle given up, behind whose defeat screen an Attack
// tap and a Power tap change nothing; after each battle the map shows no piece of the battle's HUD,
// and back on the island its story button, where the power-ups stood, opens the map again. A
// third battle is killed mid-fight: as the save keeps no fight, the next run shows the island with the
// drake alone and in no team, the mission still to win. The same battles from a save with an adult drake
// run whatever the sample's growth.
#include "MissionPlay.h"
#include "support/PngPixels.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace programtest;

// The fight's cards and actions at the HUD's middle position, which a battle of one fight takes.
constexpr char kFighter[] = "monster1";
constexpr char kEnemy[] = "opponent1";
constexpr char kAttack[] = "monster1.action";
constexpr char kHeal[] = "btn_heal";
constexpr char kShield[] = "btn_shield";
constexpr char kPower[] = "btn_attack";
constexpr char kSurrender[] = "menu_combatMode.btn_surrender";
constexpr char kWakePrompt[] = "menu_shopConfirm";
constexpr char kWake[] = "menu_shopConfirm.btn_confirm";
constexpr char kTeamState[] = "bottomBar.team.entry0.tf_state";
constexpr char kInTeamText[] = "Fights";
constexpr char kGoalButton[] = "containerCare.BottomBar.bottomBar.goal.btn_goal";
constexpr char kMapQuit[] = "containerCare.BottomBar.bottomBar.btn_quitMap";
constexpr char kMiniShop[] = "monster_info.monsterBar.miniShop";
constexpr char kBaby[] = "MONSTER_DRAKE 1";
constexpr char kAdult[] = "MONSTER_DRAKE 2";
// A lone adult's prices in friendstones (tables.tsv's HARDCOST, which constants.tsv's price factors
// give a team of evolution level 2) and the powerups' effects (tables.tsv): a heal of 50 points up to
// full health, Power's blows one and a half times as hard, Shield's resistance doubled.
constexpr int kHealPrice = 3;
constexpr int kShieldPrice = 4;
constexpr int kPowerPrice = 5;
constexpr int kHealPoints = 50;
constexpr double kPowerBlows = 1.5;
constexpr double kShieldedBlows = 0.5;
// Blows are cut to whole points (fight.lua's blow of a fraction).
constexpr double kWholePoint = 1.0;
// The time a first mission may take a new player, and the care actions that grow a baby up in a first
// session.
constexpr auto kFirstMinutes = std::chrono::minutes(5);
constexpr int kAboutTenCareActions = 10;
// How long a blow, a need or a price takes at most to show, and the steps of the growing's wait.
constexpr int kBlowSeconds = 20;
constexpr int kMostGrowingSteps = 400;
constexpr char kGrowingStep[] = "wait 30";
constexpr int kMiniShopSlots = 4;
// The longest the combat script waits for the fighters' walks and the camera's flight to report their
// arrival before it starts the fights all the same (combat.lua's LONGEST_MOVE, seconds of game time,
// which are the frames' real time).
constexpr auto kLongestMove = std::chrono::seconds(4);
// Frames for a tap behind the defeat screen to reach whatever it could.
constexpr char kTapSettles[] = "wait 60";
// The dialogs that a grown monster, a finished goal or a new level bring over the island, with the
// buttons that close them; and how many may come one after another.
constexpr const char* kDialogButtons[] = {"achievementShare.box.btn_continue",
                                          "LevelUpDialogPlayer.btn_continue", "DialogRewards.btn_collect",
                                          "DialogRewards.rewards.btn_collect"};
constexpr int kMostDialogs = 6;

int number(const std::string& text) {
    return int(std::strtol(text.c_str(), nullptr, 10));
}

// The tab-separated line of a sample table whose first fields are the ones given; its fields.
std::vector<std::string> sampleRow(const char* table, const std::vector<std::string>& start) {
    std::ifstream in(std::string(SAMPLE_DATA) + "/" + table);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');)
            fields.push_back(cell);
        if (fields.size() >= start.size() && std::equal(start.begin(), start.end(), fields.begin()))
            return fields;
    }
    return {};
}

// The care actions the sample's drake baby takes to grow up: the experience of its first level
// (tables.tsv) over what a meal of berries gives (shop.tsv); 0 when the tables do not read.
int careActionsToGrowUp() {
    constexpr size_t kFirstLevelXp = 9, kItemXp = 9;
    const std::vector<std::string> drake = sampleRow("tables.tsv", {"monster", "MONSTER_DRAKE"});
    const std::vector<std::string> berries = sampleRow("shop.tsv", {"item", "SHOP_BERRIES"});
    if (drake.size() <= kFirstLevelXp || berries.size() <= kItemXp || number(berries[kItemXp]) <= 0) return 0;
    const int xp = number(drake[kFirstLevelXp]), meal = number(berries[kItemXp]);
    return (xp + meal - 1) / meal;
}

// The screen rectangles of the battle's HUD, as the HUD placed its clips during a fight.
using Regions = std::vector<ClipBounds>;

class FirstBattleRunTest : public MissionPlayTest {
protected:
    // A fight card's health ("85 / 120": 85).
    static int Health(GameSession& game, const char* card) {
        return number(game.Text("hud", std::string(card) + ".tf_health"));
    }
    static int MaxHealth(GameSession& game, const char* card) {
        const std::string text = game.Text("hud", std::string(card) + ".tf_health");
        const size_t slash = text.find('/');
        return slash == std::string::npos ? -1 : number(text.substr(slash + 1));
    }
    // Waits until the card's health is no longer `from`; the health then.
    static int AwaitHealthOtherThan(GameSession& game, const char* card, int from) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kBlowSeconds);
        int now = Health(game, card);
        while (now == from && std::chrono::steady_clock::now() < deadline && game.Command("wait 5"))
            now = Health(game, card);
        return now;
    }
    // The fighter's attack in its turn: what the enemy lost.
    int Attack(GameSession& game) {
        EXPECT_TRUE(game.AwaitShown("hud", kAttack).shown) << "the fighter's turn";
        const int before = Health(game, kEnemy);
        EXPECT_TRUE(TapShown(game, "hud", kAttack));
        return before - AwaitHealthOtherThan(game, kEnemy, before);
    }
    // The enemy's blow back: what the fighter lost, once its turn has come again.
    int EnemyBlow(GameSession& game) {
        const int before = Health(game, kFighter);
        const int lost = before - AwaitHealthOtherThan(game, kFighter, before);
        EXPECT_TRUE(game.AwaitShown("hud", kAttack).shown) << "the fighter's turn again";
        return lost;
    }
    // A powerup's button tapped: the friendstones it took from the balances, which its button priced.
    int Pay(GameSession& game, const char* button, int price) {
        EXPECT_EQ(game.Text("hud", std::string(button) + ".price.label"), std::to_string(price)) << button;
        const int before = Read(game).friendstones;
        EXPECT_TRUE(TapShown(game, "hud", button));
        Balances after = Read(game);
        for (int waited = 0; waited < 20 && after.friendstones == before && game.Command("wait 5"); ++waited)
            after = Read(game);
        return before - after.friendstones;
    }
    // The HUD's battle clips where they stand now.
    static Regions BattleRegions(GameSession& game) {
        Regions regions;
        for (const char* clip : {kFighter, kEnemy, kPower, kShield, kHeal, kPauseButton}) {
            const ClipBounds bounds = game.Bounds("hud", clip);
            EXPECT_TRUE(bounds.shown) << clip << " during the fight";
            regions.push_back(bounds);
        }
        return regions;
    }
    // The two pictures of the map hold the same pixels where the battle's HUD stood.
    static void ExpectSameMap(const testsupport::PngPixels& map, const testsupport::PngPixels& other,
                              const Regions& regions, const char* what) {
        for (const ClipBounds& region : regions)
            EXPECT_GE(sameShareIn(map, other, region.left, region.top, region.right, region.bottom),
                      kIslandBackShare)
                << what << ": " << region.left << " " << region.top << " " << region.right << " "
                << region.bottom;
    }
    // The map's picture once it has settled.
    testsupport::PngPixels MapPicture(GameSession& game) {
        testsupport::PngPixels map;
        EXPECT_TRUE(game.Command(kMapSettles) && Screenshot(game, map));
        return map;
    }

    // From the card: the fight button, the mission's text tapped away, the drake sent (woken for
    // crystals when it still rests from a battle before) and the fight started.
    bool SendTheDrake(GameSession& game) {
        game.Step();
        if (!game.TapClip("menus", std::string(kCard) + ".btn_fight") || !game.Await(kChoosing) ||
            !game.AwaitShown("menus", kMissionText).shown || !game.TapClip("menus", kMissionText) ||
            !game.AwaitShown("hud", kFirstMonster).shown || !game.TapClip("hud", kFirstMonster))
            return false;
        if (!game.AwaitShown("menus", kStartFight, 2).shown && game.Bounds("menus", kWakePrompt).shown &&
            !game.TapClip("menus", kWake))
            return false;
        if (!game.AwaitShown("menus", kStartFight).shown || !game.TapClip("menus", kStartFight)) return false;
        const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
        if (!game.Await(kFightsStarted)) return false;
        EXPECT_LT(std::chrono::steady_clock::now() - started, kLongestMove)
            << "the fighters' walks and the camera's flight report their arrival";
        return true;
    }

    // The first battle of one fight against a baby sylph: a blow each way, then Heal, Shield and Power,
    // each paid as its button shows; the heal on the fighter's card, Power's harder blow on the
    // enemy's, the shielded blow on the fighter's; then the fight won. The HUD's regions of the fight.
    Regions WinWithEveryPowerup(GameSession& game) {
        const int blow = Attack(game);
        const int hurt = EnemyBlow(game);
        EXPECT_GT(blow, 0);
        EXPECT_GT(hurt, 0);
        const Regions regions = BattleRegions(game);

        const int wounded = Health(game, kFighter);
        EXPECT_EQ(Pay(game, kHeal, kHealPrice), kHealPrice);
        EXPECT_EQ(AwaitHealthOtherThan(game, kFighter, wounded),
                  std::min(wounded + kHealPoints, MaxHealth(game, kFighter)))
            << "the heal's points, up to full health";
        EXPECT_EQ(Pay(game, kShield, kShieldPrice), kShieldPrice);
        EXPECT_EQ(Pay(game, kPower, kPowerPrice), kPowerPrice);
        EXPECT_NEAR(Attack(game), blow * kPowerBlows, kWholePoint)
            << "Power's blow; a plain one took " << blow;
        EXPECT_NEAR(EnemyBlow(game), hurt * kShieldedBlows, kWholePoint)
            << "the shielded blow; a plain one took " << hurt;
        EXPECT_EQ(TakeTurns(game), kWon) << game.StepOutput();
        return regions;
    }

    // A battle given up from the pause: its defeat screen, behind which a tap on the fighter's attack
    // and one on Power change neither the enemy's health nor the balances.
    void GiveUpAndTapBehindTheDefeat(GameSession& game) {
        ASSERT_TRUE(game.AwaitShown("hud", kAttack).shown) << game.output();
        const ClipBounds attack = game.Bounds("hud", kAttack);
        const ClipBounds power = game.Bounds("hud", kPower);
        ASSERT_TRUE(TapShown(game, "hud", kPauseButton));
        ASSERT_TRUE(TapShown(game, "menus", kSurrender));
        ASSERT_TRUE(game.Await(kLost)) << game.StepOutput();
        ASSERT_TRUE(game.AwaitShown("menus", kOutcome).shown) << game.output();
        EXPECT_EQ(game.Text("menus", std::string(kOutcome) + ".tf_title"), "Defeat");
        const int enemy = Health(game, kEnemy);
        const Balances balances = Read(game);
        game.Step();
        ASSERT_TRUE(game.Tap(attack.centreX(), attack.centreY()));
        ASSERT_TRUE(game.Tap(power.centreX(), power.centreY()));
        ASSERT_TRUE(game.Command(kTapSettles));
        EXPECT_EQ(Health(game, kEnemy), enemy) << "no blow behind the defeat screen";
        EXPECT_EQ(Read(game), balances) << "no powerup paid behind the defeat screen";
        EXPECT_EQ(game.StepOutput().find("PSM"), std::string::npos)
            << "no powerup used: " << game.StepOutput();
        for (const char* clip : {kAttack, kPower, kPauseButton, kFighter, kEnemy})
            EXPECT_FALSE(game.Bounds("hud", clip).shown) << clip << " behind the defeat screen";
    }

    // The battles on the map of a player whose island holds an adult drake: the current mission won
    // with every powerup, the next given up, a third killed mid-fight; the next run shows the island
    // with the drake alone and in no team, the mission still to win, and the map as after the battles.
    void FightTheBattlesAndKillTheThird(GameSession& game) {
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
        ASSERT_TRUE(SendTheDrake(game)) << game.output();
        const Regions regions = WinWithEveryPowerup(game);
        if (HasFatalFailure()) return;
        won_ = std::chrono::steady_clock::now() - start;
        ASSERT_TRUE(CloseTallies(game)) << game.output();
        const testsupport::PngPixels afterWin = MapPicture(game);

        ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
        const std::string mission = game.Text("menus", std::string(kCard) + ".tf_title");
        ASSERT_TRUE(SendTheDrake(game)) << game.output();
        GiveUpAndTapBehindTheDefeat(game);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CloseTallies(game)) << game.output();
        const testsupport::PngPixels afterDefeat = MapPicture(game);
        ExpectSameMap(afterWin, afterDefeat, regions, "the map after the defeat and after the victory");
        // Back on the island, nothing of the battle covers its bottom bar: the story button, where the
        // power-ups stood, opens the map again.
        ASSERT_TRUE(TapShown(game, "hud", kMapQuit));
        ASSERT_TRUE(game.Command("wait 60"));
        ASSERT_TRUE(MapFromIsland(game, nullptr)) << "the island's story button: " << game.StepOutput();

        ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
        ASSERT_TRUE(SendTheDrake(game)) << game.output();
        EXPECT_GT(Attack(game), 0);
        game.Kill();

        GameSession next;
        ASSERT_TRUE(OpenIsland(next)) << next.output();
        EXPECT_EQ(Of(Where(next), "Monster", "").size(), 1u) << "the drake alone, no fighter of the battle";
        EXPECT_FALSE(Of(Where(next), "Monster", kAdult).empty()) << "the drake is back on its island";
        ASSERT_TRUE(MapFromIsland(next, nullptr)) << next.output();
        const testsupport::PngPixels fresh = MapPicture(next);
        ExpectSameMap(fresh, afterWin, regions, "a new run's map and the map after the victory");
        ExpectSameMap(fresh, afterDefeat, regions, "a new run's map and the map after the defeat");
        ASSERT_TRUE(OpenCurrentCard(next)) << next.output();
        EXPECT_EQ(next.Text("menus", std::string(kCard) + ".tf_title"), mission)
            << "the mission is still to win";
        next.Step();
        ASSERT_TRUE(next.TapClip("menus", std::string(kCard) + ".btn_fight") && next.Await(kChoosing) &&
                    next.AwaitShown("menus", kMissionText).shown && next.TapClip("menus", kMissionText))
            << next.output();
        // Listed as the save left it (resting, or not), never as in the killed fight's team.
        EXPECT_TRUE(next.AwaitShown("hud", kFirstMonster).shown) << next.output();
        EXPECT_NE(next.Text("hud", kTeamState), kInTeamText);
        EXPECT_EQ(next.Quit(), 0);
    }

    // The baby's needs met from the close-up's mini shop (a care item for another need stays offered,
    // and the next is tried), and a tap on the baby when no need waits, which lets a baby ready to grow
    // up grow up; false when it has not grown up within the steps.
    bool GrowUp(GameSession& game, int& careActions) {
        for (int step = 0; step < kMostGrowingSteps; ++step) {
            const std::vector<WorldPoint> points = Where(game);
            if (!Of(points, "Monster", kAdult).empty()) return true;
            const std::string first = std::string(kMiniShop) + ".item0";
            if (game.Bounds("hud", first).shown) {
                for (int slot = 0; slot < kMiniShopSlots && game.Bounds("hud", first).shown; ++slot) {
                    const std::string item = std::string(kMiniShop) + ".item" + std::to_string(slot);
                    if (!game.TapClip("hud", item) || !game.Command("wait 20")) continue;
                    if (!game.Bounds("hud", item).shown || !game.Bounds("hud", first).shown) ++careActions;
                }
            } else if (const std::vector<WorldPoint> baby = Of(points, "Monster", kBaby); !baby.empty()) {
                game.Tap(baby[0].x, baby[0].y);
            }
            if (!game.Command(kGrowingStep)) return false;
        }
        return false;
    }

    // Closes, one after the other, the dialogs that show over the island or the map.
    void CloseShownDialogs(GameSession& game) {
        for (int dialog = 0; dialog < kMostDialogs; ++dialog) {
            if (!game.Command("wait 30")) return;
            bool closed = false;
            for (const char* button : kDialogButtons)
                if (!closed && game.Bounds("hud", button).shown) closed = game.TapClip("hud", button);
            if (!closed) return;
        }
    }

    std::chrono::steady_clock::duration won_{};
};

// A new save's player: the tutorial, the baby grown up by its care, then the battles.
TEST_F(FirstBattleRunTest, ANewPlayerWinsTheFirstMissionWithinFiveMinutesWithEveryPowerup) {
    const int careToGrow = careActionsToGrowUp();
    ASSERT_GT(careToGrow, 0) << "the sample's tables do not read";
    if (careToGrow > kAboutTenCareActions + 2)
        GTEST_SKIP() << "the sample's baby grows up in " << careToGrow
                     << " care actions (tables.tsv over shop.tsv), more than a first session's about "
                     << kAboutTenCareActions;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    GameSession game;
    Balances balances;
    PlayTheTutorialToItsGoals(game, balances);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(TapShown(game, "hud", kGoalButton));
    ASSERT_TRUE(game.Await("Tutorial finished")) << game.output();
    ASSERT_TRUE(TapShown(game, "hud", kGoalButton)); // folds the goals away; the close-up stays
    int careActions = 1;                             // the tutorial's meal
    ASSERT_TRUE(GrowUp(game, careActions)) << game.output();
    EXPECT_LE(careActions, kAboutTenCareActions + 2);
    ASSERT_TRUE(TapShown(game, "hud", "btn_care_close"));
    CloseShownDialogs(game);
    ASSERT_TRUE(MapFromIsland(game, nullptr)) << game.output();
    CloseShownDialogs(game); // the map's first opening finishes a goal
    const std::chrono::steady_clock::duration beforeTheMission = std::chrono::steady_clock::now() - start;
    FightTheBattlesAndKillTheThird(game);
    if (HasFatalFailure()) return;
    // The frames' game time is their real time: a battle won this soon after the start was won this
    // soon in game time.
    EXPECT_LE(beforeTheMission + won_, kFirstMinutes)
        << std::chrono::duration_cast<std::chrono::seconds>(beforeTheMission).count() << " s to the map, "
        << std::chrono::duration_cast<std::chrono::seconds>(won_).count() << " s of battle";
}

// A player past the tutorial with an adult drake: the same battles, whatever the sample's growth.
TEST_F(FirstBattleRunTest, EveryPowerupAGivenUpBattleAndAKilledFightFromASaveWithAnAdult) {
    SaveOneAdult();
    if (HasFatalFailure()) return;
    GameSession game;
    GoalReward goal;
    ASSERT_TRUE(OpenMap(game, goal)) << game.output();
    FightTheBattlesAndKillTheThird(game);
}

} // namespace
