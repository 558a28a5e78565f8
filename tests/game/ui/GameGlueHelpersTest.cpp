// The menu code's game helpers: sounds, the music, the system's URL opener, the bundle's version line and the
// questions about the gameplay state.
#include "game/GameMusicScope.h"
#include "support/game/EconomyFixture.h"
#include "support/game/FakeEngineClock.h"

#include "core/audio/AudioEvent.h"
#include "core/audio/GameAudio.h"
#include "core/audio/GameSounds.h"
#include "core/memory/GameNew.h"
#include "core/services/GameStateQueries.h"
#include "game/behaviors/MonsterBehaviourNames.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/CurrentModeQueries.h"
#include "game/modes/MainWorldGameMode.h"
#include "game/monsters/IslandMonsters.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/ui/common/GameGlueHelpers.h"
#include "lumora/scene/EmptySceneNode.h"
#include "platform/ui/AlertView.h"
#include "platform/url/Url.h"
#include "support/AudioEventRecorder.h"
#include "support/LogCapture.h"
#include "support/MonsterEventLog.h"
#include "support/TempDir.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

// Experience asked for by every level record in the level test, so that one gain of this size is
// worth one level there.
constexpr uint32_t kLevelXp = 10;

class GameGlueHelpersTest : public gametest::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        sounds_.emplace();
    }
    // The recorder goes first, then the behaviours are taken off each monster while the manager's
    // map still leads to them; after ClearInstances that map could no longer be walked. The base
    // fixture comes last because the steps before it still use game_.
    void TearDown() override {
        sounds_.reset();
        for (const auto& entry : game_->GetManagers().GetMonsterManager()->instances)
            static_cast<MonsterInstance*>(entry.second.get())->RemoveAllBehaviours();
        game_->GetManagers().ClearInstances();
        EconomyFixture::TearDown();
    }
    // Builds a monster by hand from kind_ and registers it, without going through SpawnMonster.
    // The returned pointer holds its own reference, so a test can keep reading the monster next to
    // the manager's copy of the pointer.
    boost::intrusive_ptr<MonsterInstance> AddMonster(const std::string& id) {
        boost::intrusive_ptr<MonsterInstance> made(new MonsterInstance(kind_));
        made->SetName(id);
        made->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        made->SetEvolutionLevel(2);
        game_->GetManagers().GetMonsterManager()->AddInstance(made);
        return made;
    }
    // Optional so that recording starts after the base SetUp and stops at the top of TearDown, not
    // with the fixture's own construction and destruction.
    std::optional<testsupport::AudioEventRecorder> sounds_;
    // Shared with every monster a test makes. The spawn tests rename it to "kind" and enter it in
    // the manager's templates, as SpawnMonster looks kinds up by name.
    std::shared_ptr<MonsterTemplate> kind_ = std::make_shared<MonsterTemplate>("monster");
};

// The two empty names leave no entry at all, which is why EVT_COIN is event 1 and not event 2 when
// its position is read.
TEST_F(GameGlueHelpersTest, SoundsPlayByNameAndAnEmptyNamePlaysNothing) {
    PlaySoundEvent("EVT_TUTORIAL_ON");
    PlaySoundEvent("");
    PlaySoundEvent3D("EVT_COIN", 1.5f, 2.0f, -3.0f);
    PlaySoundEvent3D("", 1, 1, 1);
    ASSERT_EQ((std::vector<std::string>{"EVT_TUTORIAL_ON", "EVT_COIN"}), sounds_->Names());
    EXPECT_FLOAT_EQ(1.5f, sounds_->events[1].GetX());
    EXPECT_FLOAT_EQ(2.0f, sounds_->events[1].GetY());
    EXPECT_FLOAT_EQ(-3.0f, sounds_->events[1].GetZ());
}

TEST_F(GameGlueHelpersTest, TheMusicCrossFadesToATrackThatPlaysOverItAndStops) {
    CrossFadeMusic("EVT_INTERLUDE"); // without the game's audio nothing happens
    StopMusic();
    // Declared before the audio is created and kept to the end of the test, so both named tracks
    // are available for as long as the player uses them.
    const gametest::GameMusicScope tracks(game_->GetSoundManager(), {"EVT_TRACK", "EVT_INTERLUDE"});
    game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    music.Play("EVT_TRACK");
    CrossFadeMusic("EVT_INTERLUDE");
    // The interlude does not replace the track: the player remembers EVT_TRACK as interrupted and
    // returns to it when the interlude ends.
    EXPECT_EQ(music.GetState(), MusicPlayer::kInterrupted);
    EXPECT_TRUE(music.IsInterludeActive());
    music.Update(1.5f); // the interlude's second is over
    EXPECT_EQ(music.GetState(), MusicPlayer::kPlaying) << "the track comes back";
    // Stopping after the return checks the plain playing state; the stop at the top of the test
    // covered the case with no audio.
    StopMusic();
    EXPECT_EQ(music.GetState(), MusicPlayer::kStopped);
}

// A monster made at its level (an enemy or a fighting copy of a battle, the tutorial's first adult)
// has not evolved before the player: its steps leave the music as it plays.
TEST_F(GameGlueHelpersTest, ASpawnedMonstersStepsLeaveTheMusicAlone) {
    // The template must be stored under the name it carries, because the spawn below asks for
    // "kind".
    kind_->SetName("kind");
    game_->GetManagers().GetMonsterManager()->templates[kind_->GetName()] = kind_;
    // The evolve sound is made available too, so the test does not pass merely because that event
    // could not be found.
    const gametest::GameMusicScope tracks(game_->GetSoundManager(), {"EVT_TRACK", "EVT_MONSTER_EVOLVE"});
    game_->gameAudio = GAME_NEW GameAudio(game_->GetSoundManager());
    MusicPlayer& music = game_->GetGameAudio()->GetMusicPlayer();
    music.Play("EVT_TRACK");
    std::string id;
    // id is an output: it goes in empty and comes back holding the new monster's name, which
    // FindMonster then takes. Three steps give evolution level 3.
    SpawnMonster(id, "kind", 3, 0.0f, 0.0f, 0.0f, 0.0f, MonsterInstance::kCombatCopyRole);
    ASSERT_TRUE(FindMonster(id));
    EXPECT_EQ(3u, FindMonster(id)->GetEvolutionLevel());
    EXPECT_EQ("EVT_TRACK", music.GetCurrent());
    EXPECT_EQ(MusicPlayer::kPlaying, music.GetState());
    EXPECT_FALSE(music.IsInterludeActive());
    music.Stop();
}

// The list of opened addresses is shared by the whole process, so the test compares against the
// size before the call instead of expecting a single entry.
TEST_F(GameGlueHelpersTest, AUrlGoesToTheSystem) {
    const size_t before = platform::openedUrls().size();
    OpenUrl("https://example.com/page");
    ASSERT_EQ(before + 1, platform::openedUrls().size());
    EXPECT_EQ("https://example.com/page", platform::openedUrls().back());
}

// A null link is written as an empty one, so the second line shows an empty pair of quotes. The
// opened list must keep its size for both calls.
TEST_F(GameGlueHelpersTest, AGameLinkOpensNothingAndSaysWhatItWasAsked) {
    const size_t opened = platform::openedUrls().size();
    testsupport::LogCapture log;
    OpenGameLink("shop");
    OpenGameLink(nullptr);
    EXPECT_EQ(platform::openedUrls().size(), opened);
    EXPECT_EQ(log.textsOf(twf::kStandardOutput),
              (std::vector<std::string>{"No in-game destination for link \"shop\"\n",
                                        "No in-game destination for link \"\"\n"}));
}

TEST_F(GameGlueHelpersTest, ANativeAlertShowsTheMessageWithItsButton) {
    // The shown alerts are kept outside the fixture. Clearing them before and after keeps alerts
    // from other tests out of the count and this one out of theirs.
    platform::resetAlerts();
    ShowNativeAlert("Saved", "Great");
    const auto& shown = platform::shownAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message(), "Saved");
    EXPECT_EQ(shown[0]->buttons(), std::vector<std::string>{"Great"});
    EXPECT_EQ(game_->GetAlertCount(), 1u);
    platform::resetAlerts();
}

// The fake clock is in place before the timer's Init, so the timer never measures real time. Each
// round advances the clock and then updates the timer. The 0 case shows that an empty frame reads
// as 0 and does not keep the 33 before it.
TEST_F(GameGlueHelpersTest, TheFrameTimeIsTheLastFramesLengthInMilliseconds) {
    gametest::FakeEngineClock clock(1000000);
    ASSERT_TRUE(game_->GetFrameTimer().Init(boost::intrusive_ptr<lumora::CTimer>(new lumora::CTimer())));
    for (const uint64_t milliseconds : {16u, 33u, 0u}) {
        clock.advance(milliseconds);
        game_->GetFrameTimer().Update();
        EXPECT_EQ(GetFrameTime(), milliseconds);
    }
    game_->GetFrameTimer().Release();
}

TEST_F(GameGlueHelpersTest, TheVersionLineIsTheBundlesWhereverTheGameRuns) {
    testsupport::TempDir elsewhere;
    // A working directory with a version file of its own, which the game must not read.
    std::filesystem::create_directories(elsewhere.file("data"));
    std::ofstream(elsewhere.file("data/version")) << "wrong\n";
    char here[4096] = {};
    ASSERT_TRUE(getcwd(here, sizeof(here)));
    ASSERT_EQ(0, chdir(elsewhere.path().c_str()));
    const std::string version = ReadVersionFile();
    // Goes back before the result is checked, so that neither a failed expectation nor the tests
    // after this one run inside the temporary directory, which is removed when the test ends.
    ASSERT_EQ(0, chdir(here));
    // tools/sampledata/version, which the build copies into the bundle.
    EXPECT_EQ("1.0.0 sample", version);
}

TEST_F(GameGlueHelpersTest, WithoutTheFileTheVersionSaysSo) {
    testsupport::TempDir empty;
    twf::Fs* fs = twf::Fs::get();
    // Copied into a string because the path is about to be replaced and has to be put back
    // afterwards.
    const std::string bundle = fs->getBundlePath();
    fs->setBundlePath((empty.path() + "/").c_str());
    const std::string version = ReadVersionFile();
    // Restored before the expectation, since the file system object is shared by all tests in the
    // process and the version test above depends on the real bundle.
    fs->setBundlePath(bundle.c_str());
    EXPECT_EQ("no version found", version);
}

// Five equal records make the table longer than the level reached, so its end plays no part. Two
// gains of 10 bring the player to level 3.
TEST_F(GameGlueHelpersTest, ThePlayersLevelComesFromTheProfile) {
    PlayerProfile& profile = makeProfile();
    for (int i = 0; i < 5; ++i)
        profile.AddLevelRecord({kLevelXp, 0, 0, 1.0f, 0.0f, 0.0f});
    profile.AddXp(kLevelXp);
    profile.AddXp(kLevelXp);
    EXPECT_EQ(3, GetPlayerLevel());
}

TEST_F(GameGlueHelpersTest, OnlyTheTwoVisitKindsAreVisitsAndOnlyHomeCareIsHomeCare) {
    auto* home = new MainWorldGameMode(*game_);
    game_->SetGameMode(home);
    home->CreateModes();
    // The care mode stays active through the whole loop, so only the state kind varies there.
    // Kinds 1 and 2 are visits, kind 0 is home, and kind 3 is neither.
    home->ChangeMode(1);
    struct Case {
        int32_t kind;
        bool visit;
        bool homeCare;
    };
    for (const Case& c :
         {Case{0, false, true}, Case{1, true, false}, Case{2, true, false}, Case{3, false, false}}) {
        game_->gameStateKind = c.kind;
        EXPECT_EQ(c.visit, IsVisitState()) << c.kind;
        EXPECT_EQ(c.homeCare, IsHomeCareModeActive()) << c.kind;
    }
    // Back to the home kind, so that the changed mode alone makes the answer false: home care
    // needs both kind 0 and the care mode.
    game_->gameStateKind = 0;
    home->ChangeMode(3);
    EXPECT_FALSE(IsHomeCareModeActive()) << "the edit mode";
    game_->SetGameMode(nullptr);
}

TEST_F(GameGlueHelpersTest, TheSimulationPausesAndResumes) {
    SetSimulationPaused(true);
    EXPECT_TRUE(game_->GetCharacterUpdater().IsPaused());
    SetSimulationPaused(false);
    EXPECT_FALSE(game_->GetCharacterUpdater().IsPaused());
}

// The event does not depend on the name being known: "Eat" and "nothing" attach no behaviour but
// still report AI_HELD. The AI controller is the reverse, with one behaviour attached and no
// event.
TEST_F(GameGlueHelpersTest, ANeedAttachesItsBehaviourAndTellsOfTheMonsterButForTheAIController) {
    const boost::intrusive_ptr<MonsterInstance> monster = AddMonster("m1");
    EXPECT_EQ(monster, FindMonster("m1"));
    EXPECT_FALSE(FindMonster("nobody"));
    EXPECT_EQ(1, GetMonsterCount());
    struct Case {
        const char* need;
        size_t behaviours; // attached after the call
        std::vector<int32_t> events;
    };
    const Case cases[] = {{"eat", 1, {MonsterEvent::AI_HELD}},
                          {"Eat", 0, {MonsterEvent::AI_HELD}}, // names compare exactly
                          {"nothing", 0, {MonsterEvent::AI_HELD}},
                          {"adultAIController", 1, {}}};
    for (const Case& c : cases) {
        // Starts each case from no behaviours, so the size checked below is what this one call
        // attached and not a running total.
        ClearMonsterBehaviours("m1");
        ASSERT_TRUE(monster->GetBehaviours().empty()) << c.need;
        // Created after the clearing and anew for every case, so only events raised by the call
        // under test are recorded.
        testsupport::MonsterEventLog events;
        AddMonsterNeed("m1", c.need);
        EXPECT_EQ(c.behaviours, monster->GetBehaviours().size()) << c.need;
        EXPECT_EQ(c.events, events.kinds) << c.need;
    }
    ClearMonsterBehaviours("m1");
    AddMonsterNeed("m1", "egg");
    EXPECT_EQ(1u, monster->GetBehaviours().size());
    testsupport::MonsterEventLog none;
    AddMonsterNeed("nobody", "eat");
    EXPECT_TRUE(none.kinds.empty()) << "no monster, no event";
}

// An unknown id is ignored: the last call asks for false, and the existing monster must keep the
// true it was given before.
TEST_F(GameGlueHelpersTest, AMonsterTakesAndLosesTheInteractiveFlag) {
    const boost::intrusive_ptr<MonsterInstance> monster = AddMonster("m1");
    SetMonsterInteractive("m1", false);
    EXPECT_FALSE(monster->IsInteractive());
    SetMonsterInteractive("m1", true);
    EXPECT_TRUE(monster->IsInteractive());
    SetMonsterInteractive("nobody", false);
    EXPECT_TRUE(monster->IsInteractive());
}

// The steps are raised one at a time and each raises its own event. ADDED comes last, so listeners
// meet the monster at its final level. Two steps give raised, raised, added; zero steps give added
// alone.
TEST_F(GameGlueHelpersTest, ASpawnedMonsterIsRaisedByItsStepsTurnedTaggedAndAnnouncedOnce) {
    kind_->SetName("kind");
    game_->GetManagers().GetMonsterManager()->templates[kind_->GetName()] = kind_;
    struct Case {
        int32_t steps;
        std::vector<int32_t> events;
    };
    const Case cases[] = {{0, {MonsterEvent::ADDED}},
                          {2, {MonsterEvent::LEVEL_RAISED, MonsterEvent::LEVEL_RAISED, MonsterEvent::ADDED}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        std::string id;
        testsupport::MonsterEventLog events;
        SpawnMonster(id, "kind", c.steps, 1.0f, 2.0f, 3.0f, 90.0f, MonsterInstance::kEnemyRole);
        EXPECT_EQ(c.events, events.kinds);
        const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(id);
        ASSERT_TRUE(monster);
        EXPECT_EQ(uint32_t(c.steps), monster->GetEvolutionLevel());
        EXPECT_EQ(MonsterInstance::kEnemyRole, monster->GetCombatRole());
        EXPECT_EQ(lumora::core::vector3df(1, 2, 3), monster->GetTransform().getTranslation());
        // A unit vector along X must end up along Z after 90 degrees, with X and Y near 0. The
        // absolute value leaves open which way the monster turns, and the tolerance absorbs the
        // rounding of sine and cosine.
        lumora::core::vector3df ahead(1, 0, 0);
        monster->GetTransform().rotateVect(ahead);
        EXPECT_NEAR(0.0f, ahead.X, 1e-5f) << "a quarter turn about the vertical";
        EXPECT_NEAR(0.0f, ahead.Y, 1e-5f);
        EXPECT_NEAR(1.0f, std::abs(ahead.Z), 1e-5f);
    }
    // Nothing is removed between the cases, so both spawned monsters are counted here and again at
    // the end.
    EXPECT_EQ(2, GetMonsterCount());
    EXPECT_EQ(2u, game_->GetCharacterUpdater().GetCount()) << "each one updated with the game's characters";
    // An unknown kind must leave the caller's id as it was, raise no event and add no monster. The
    // id starts with text of its own so that an overwrite would show.
    std::string kept = "kept";
    testsupport::MonsterEventLog none;
    SpawnMonster(kept, "unknown", 2, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    EXPECT_EQ("kept", kept);
    EXPECT_TRUE(none.kinds.empty());
    EXPECT_EQ(2, GetMonsterCount());
}

} // namespace
