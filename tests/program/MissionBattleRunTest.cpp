// A player past the tutorial, with one adult drake on the island, fights the sample campaign's missions
// by taps alone: the story button opens the map, a tap on the current mission's marker its card, the
// card's fight button the battle; the mission's text is tapped away, the drake sent, the fight started
// and the drake's attack tapped in each of its turns until the battle ends. The outcome screen and the
// tallies lead back to the map, and the save written at the battle's end holds what was won. The
// battle's pause folds the power-ups' prices away, and going on brings them back as they stand.
#include "MissionPlay.h"
#include "RecordedSound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace missionbattles {

using namespace programtest;

// A battle's recording: its music found in windows of half a second, for a battle longer than its
// fights' first turns; its chimes, none repeating within a second, in windows half theirs, heard as soon as
// they reach a quarter of a menu's chime (the music's chimes sound fainter). Frames at the real-time pace (10
// a second) the outcome's sound is heard for.
constexpr double kMusicWindow = 0.5;
constexpr double kLeastBattleSeconds = 5.0;
constexpr double kChimeWindow = kChimeSeconds / 2.0;
constexpr double kFaintChime = 0.5;
constexpr double kLeastChimeGap = 1.0;
constexpr char kOutcomeHeard[] = "wait 20";

// The sample campaign (tools/sampledata/campaign.tsv, texts/EN.txt): the skipped tutorial won the
// first mission; the second, the grove's, pays 150 coins and 80 XP; the third is the cliffs'.
constexpr uint32_t kGroveIndex = 1;
constexpr char kGroveTitle[] = "The grove";
constexpr int32_t kGroveCoins = 150;
constexpr uint32_t kGroveXp = 80;
constexpr uint32_t kCliffsIndex = 2;
constexpr char kCliffsTitle[] = "The cliffs";
// The cliffs' grown selkie beats a lone adult drake, which then rests twice the mission's 120 seconds, and
// choosing it again asks to wake it for crystals.
constexpr int kLostRestSeconds = 240;
constexpr char kWakePrompt[] = "menu_shopConfirm";

// The grown drake's body (tools/bdae/models/drake.dae, its first unique module: diffuse 0.9 0.1 0.1).
constexpr Colour kAdultDrakeRed = {230, 26, 26};

class MissionBattleRunTest : public MissionPlayTest {};

TEST_F(MissionBattleRunTest, AWonMissionPaysItsRewardUnlocksTheNextAndStaysSaved) {
    SaveOneAdult();
    if (HasFatalFailure()) return;
    const SavedPlayer before = Saved();
    ASSERT_TRUE(before.read);
    ASSERT_EQ(before.campaignIndex, kGroveIndex);

    GameSession game;
    GoalReward goal;
    ASSERT_TRUE(OpenMap(game, goal)) << game.output();
    const int32_t coins = Coins(game);
    EXPECT_EQ(coins, before.coins + goal.coins);
    ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
    EXPECT_EQ(game.Text("menus", std::string(kCard) + ".tf_title"), kGroveTitle);
    EXPECT_EQ(game.Text("menus", std::string(kCard) + ".rewards.tf_soft"), std::to_string(kGroveCoins));
    EXPECT_EQ(game.Text("menus", std::string(kCard) + ".rewards.tf_xp"), std::to_string(kGroveXp));
    ASSERT_TRUE(StartBattle(game)) << game.output();
    testsupport::PngPixels battle;
    ASSERT_TRUE(Screenshot(game, battle));
    EXPECT_GT(CountLit(battle, kAdultDrakeRed), 0) << "the grown drake is drawn on the battlefield";
    ASSERT_EQ(TakeTurns(game), kWon) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", kOutcome).shown) << game.output();
    EXPECT_EQ(game.Text("menus", std::string(kOutcome) + ".tf_title"), "Victory!");
    EXPECT_EQ(game.Text("menus", std::string(kOutcome) + ".rewards.tf_soft"), std::to_string(kGroveCoins));
    EXPECT_EQ(game.Text("menus", std::string(kOutcome) + ".rewards.tf_xp"), std::to_string(kGroveXp));
    EXPECT_EQ(Coins(game), coins + kGroveCoins);
    ASSERT_TRUE(CloseTallies(game)) << game.output();
    ASSERT_TRUE(game.Command(kMapSettles));
    ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
    EXPECT_EQ(game.Text("menus", std::string(kCard) + ".tf_title"), kCliffsTitle) << "the next mission";

    // The battle's end saved at once: a killed run keeps it, and the next run loads it.
    game.Kill();
    const SavedPlayer after = Saved();
    ASSERT_TRUE(after.read);
    EXPECT_EQ(after.campaignIndex, kGroveIndex + 1);
    EXPECT_EQ(after.coins, before.coins + goal.coins + kGroveCoins);
    EXPECT_EQ(after.level, before.level);
    EXPECT_EQ(after.xp, before.xp + goal.xp + kGroveXp);
    GameSession again;
    ASSERT_TRUE(OpenIsland(again)) << again.output();
    ASSERT_EQ(again.Quit(), 0) << again.output();
    const SavedPlayer restarted = Saved();
    EXPECT_EQ(restarted.campaignIndex, after.campaignIndex);
    EXPECT_EQ(restarted.coins, after.coins);
    EXPECT_EQ(restarted.xp, after.xp);
}

// The cliffs' grown selkie against the lone drake: the defeat's screen without rewards, the drake's rest
// in the team's tally, the save with neither reward nor progress, and the rested drake asking to be
// woken at the next try.
TEST_F(MissionBattleRunTest, ALostMissionPaysNothingAndTheTeamRests) {
    SaveOneAdult();
    if (HasFatalFailure()) return;
    SaveCampaignIndex(kCliffsIndex);
    if (HasFatalFailure()) return;

    GameSession game;
    GoalReward goal;
    ASSERT_TRUE(OpenMap(game, goal)) << game.output();
    const SavedPlayer before = Saved();
    ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
    ASSERT_EQ(game.Text("menus", std::string(kCard) + ".tf_title"), kCliffsTitle);
    ASSERT_TRUE(StartBattle(game)) << game.output();
    ASSERT_EQ(TakeTurns(game), kLost) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", kOutcome).shown) << game.output();
    EXPECT_EQ(game.Text("menus", std::string(kOutcome) + ".tf_title"), "Defeat");
    EXPECT_FALSE(game.Bounds("menus", std::string(kOutcome) + ".rewards").shown);
    ASSERT_TRUE(game.TapClip("menus", std::string(kOutcome) + ".btn_continue"));
    ASSERT_TRUE(game.AwaitShown("menus", kUserTally).shown);
    EXPECT_FALSE(game.Bounds("menus", std::string(kUserTally) + ".rewards").shown) << "nothing earned";
    ASSERT_TRUE(game.TapClip("menus", std::string(kUserTally) + ".btn_continue"));
    ASSERT_TRUE(game.AwaitShown("menus", kMonsterTally).shown);
    const int rest = number(game.Text("menus", std::string(kMonsterTally) + ".team0.tf_time"));
    EXPECT_GT(rest, kLostRestSeconds / 2) << "the drake rests twice the mission's time";
    EXPECT_LE(rest, kLostRestSeconds);
    game.Step();
    ASSERT_TRUE(game.TapClip("menus", std::string(kMonsterTally) + ".btn_continue"));
    ASSERT_TRUE(game.Await(kMapReady)) << game.output();
    const SavedPlayer after = Saved();
    EXPECT_EQ(after.campaignIndex, kCliffsIndex);
    EXPECT_EQ(after.coins, before.coins);
    EXPECT_EQ(after.xp, before.xp);

    ASSERT_TRUE(game.Command(kMapSettles));
    ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
    game.Step();
    ASSERT_TRUE(game.TapClip("menus", std::string(kCard) + ".btn_fight") && game.Await(kChoosing) &&
                game.AwaitShown("menus", kMissionText).shown && game.TapClip("menus", kMissionText) &&
                game.AwaitShown("hud", kFirstMonster).shown && game.TapClip("hud", kFirstMonster))
        << game.output();
    EXPECT_TRUE(game.AwaitShown("menus", kWakePrompt).shown) << "the rested drake asks to be woken";
}

// The pause hides the power-ups' prices while the battle waits; going on asks the game for them again.
TEST_F(MissionBattleRunTest, APausedBattleShowsThePowerUpsPricesAgainWhenItGoesOn) {
    SaveOneAdult();
    if (HasFatalFailure()) return;
    GameSession game;
    GoalReward goal;
    ASSERT_TRUE(OpenMap(game, goal)) << game.output();
    ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
    ASSERT_TRUE(StartBattle(game)) << game.output();
    ASSERT_TRUE(game.AwaitShown("hud", kPowerPrice).shown) << game.output();
    const std::string price = game.Text("hud", std::string(kPowerPrice) + ".label");
    ASSERT_FALSE(price.empty());

    ASSERT_TRUE(game.AwaitShown("hud", kPauseButton).shown) << game.output();
    ASSERT_TRUE(game.TapClip("hud", kPauseButton));
    ASSERT_TRUE(game.AwaitShown("menus", kPauseScreen).shown) << game.output();
    EXPECT_FALSE(game.Bounds("hud", kPowerPrice).shown);
    game.Step();
    ASSERT_TRUE(game.TapClip("menus", kResume));
    EXPECT_TRUE(game.AwaitShown("hud", kPowerPrice).shown) << game.StepOutput();
    EXPECT_EQ(price, game.Text("hud", std::string(kPowerPrice) + ".label"));
    EXPECT_FALSE(game.Bounds("menus", kPauseScreen).shown);
    EXPECT_EQ(game.Quit(), 0);
}

// A won battle recorded with --audio-out: its music, the theme of the team choice and then the fights'
// own, plays from the team choice to the outcome; the drake's attacks are heard; no chime sounds
// again and again, each within a second of the one before.
TEST_F(MissionBattleRunTest, ARecordedBattlePlaysItsMusicAndItsHitsAndNoChimeOverAndOver) {
    SaveOneAdult();
    if (HasFatalFailure()) return;
    const std::string path = home_.file("sound.wav");
    GameSession game;
    GoalReward goal;
    ASSERT_TRUE(OpenMap(game, goal, recordedAtRealTime(path))) << game.output();
    ASSERT_TRUE(OpenCurrentCard(game)) << game.output();
    ASSERT_TRUE(StartBattle(game)) << game.output();
    ASSERT_EQ(TakeTurns(game), kWon) << game.output();
    ASSERT_TRUE(game.AwaitShown("menus", kOutcome).shown) << game.output();
    ASSERT_TRUE(game.Command(kOutcomeHeard));
    ASSERT_EQ(game.Quit(), 0);

    const std::vector<int16_t> left = leftChannel(readFile(path));
    const std::vector<Span> music =
        melodySpans(left, kBattleNotes, kMusicLevel * kVolume, kMusicWindow, kMusicWindow / 2.0);
    ASSERT_FALSE(music.empty()) << "no battle music";
    // The music begins with the team choice and goes on without a break.
    const Span battle = longest(music);
    EXPECT_EQ(battle.first, music.front().first)
        << "the battle's music stopped after " << music.front().second;
    EXPECT_GT(battle.second - battle.first, kLeastBattleSeconds);
    // From the team choice to the outcome, where the recording ends.
    const auto fromTheTeamChoice = [&](const std::vector<Span>& spans) {
        std::vector<Span> after;
        for (const Span& span : spans)
            if (span.first >= music.front().first) after.push_back(span);
        return after;
    };
    EXPECT_FALSE(fromTheTeamChoice(heardSpans(left, kHitHz, kHitLevel * kVolume * kCentreGain,
                                              kHitNoteSeconds, kHitNoteSeconds / 4.0))
                     .empty())
        << "no hit heard in the battle from " << music.front().first << " s";
    const std::vector<Span> chimes =
        fromTheTeamChoice(melodySpans(left, {kChimeHz}, kChimeLevel * kVolume * kCentreGain * kFaintChime,
                                      kChimeWindow, kChimeWindow / 4.0));
    // Two menu sounds may fall together (the outcome's sounds, a tap's beside a dialog's); a chime
    // that repeats sounds a third time within a second of the one before.
    for (size_t i = 2; i < chimes.size(); ++i)
        EXPECT_FALSE(chimes[i].first - chimes[i - 1].first < kLeastChimeGap &&
                     chimes[i - 1].first - chimes[i - 2].first < kLeastChimeGap)
            << "chimes at " << chimes[i - 2].first << ", " << chimes[i - 1].first << " and "
            << chimes[i].first << " s";
}

} // namespace missionbattles
