// A visit loads one step a frame behind its loading screen, tells the goals whom the player visits,
// then runs the visited island's view and close-up until the state goes.
#include "IslandLoaderFixture.h"
#include "support/game/ContractHud.h"

#include "core/input/GestureManager.h"
#include "core/settings/TimestampStore.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/ZoomCamera.h"
#include "engine/save/SaveArchive.h"
#include "engine/save/SaveableObject.h"
#include "engine/ui/Hud.h"
#include "game/behaviors/Behaviour.h"
#include "game/data/MonsterManager.h"
#include "game/modes/VisitGameModes.h"
#include "game/modes/VisitIslandMode.h"
#include "game/modes/ZoomMode.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/social/FriendManager.h"
#include "game/ui/social/LikesGiftsHelp.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/CommandCatcher.h"
#include "support/MonsterEventLog.h"
#include "support/RequirementRecorder.h"
#include "twf/app/App.h"
#include "twf/input/InputEvents.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Game state numbers handed to ChangeGameState; both lead to a VisitGameMode, which Start() relies
// on.
constexpr int32_t kNeighbourVisit = 1;
constexpr int32_t kRandomVisit = 2;

constexpr char kIdleBehaviour[] = "TestIdleBehaviour";

// A behaviour that does nothing but be there; island records keep it with its monster.
class IdleBehaviour : public Behaviour {
public:
    void OnRestored() override {}
    const char* GetName() const override { return kIdleBehaviour; }
};

// Registers a factory under the same name that GetName() returns, so the name in a saved record
// and the class it creates agree. It runs during static initialisation, ahead of the tests.
const ClassRegistration idleRegistration(kIdleBehaviour,
                                         [] { return static_cast<SaveableObject*>(new IdleBehaviour); });

class VisitGameModeTest : public gametest::IslandLoaderFixture {
protected:
    void SetUp() override {
        IslandLoaderFixture::SetUp();
        game_->friendManager = new FriendManager(game_->socialConnection);
        ConstantsTable::GetInstance().GetMutable(ConstantId::FirstBuiltInFriendId)->SetString("keeper_amara");
        ConstantsTable::GetInstance()
            .GetMutable(ConstantId::SecondBuiltInFriendId)
            ->SetString("keeper_tobin");
    }
    void TearDown() override {
        // The mode goes while the game, its managers and the friend list still stand; the base
        // fixture takes those down afterwards.
        game_->SetGameMode(nullptr);
        IslandLoaderFixture::TearDown();
    }
    // The friend of the uid, a neighbour or not, is the one visited.
    void Visit(const std::string& uid, bool neighbour = false) {
        // The neighbour flag is set before the friend joins the list. Call this before Start(), so
        // that the visit finds its friend in place. A later call replaces the visited friend but
        // leaves the earlier ones in the list.
        auto visited = std::make_shared<Friend>(uid, FriendManager::kCommunityProvider);
        visited->SetNeighbour(neighbour);
        game_->friendManager->AddFriend(visited);
        game_->friendManager->SetVisitedFriend(visited);
    }
    // The game's switch to the visit, which it then runs frame by frame.
    VisitGameMode& Start(int32_t kind) {
        game_->ChangeGameState(kind, false);
        // The reference cast throws std::bad_cast if the state change produced some other mode. Do
        // not use the result after the next state change or SetGameMode(nullptr).
        return dynamic_cast<VisitGameMode&>(*game_->GetGameMode());
    }
    static void Load(VisitGameMode& visit) {
        // One step is done per Update, so the step count is enough frames; the bound turns a stuck
        // load into a failure rather than an endless loop. The ASSERT below leaves only this
        // helper, and the calling test carries on.
        for (int32_t frame = 0; frame < visit.GetStepCount() && !visit.IsLoaded(); ++frame)
            visit.Update(0.016f);
        ASSERT_TRUE(visit.IsLoaded());
    }
    static std::string Constant(ConstantId id) { return ConstantsTable::GetInstance().Get(id).GetString(); }
    // A monster with a template, evolution level 2 and an empty node for its model, enough to be
    // zoomed on. It is not added to the MonsterManager; tests that need that do it themselves.
    static boost::intrusive_ptr<MonsterInstance> StandingMonster() {
        boost::intrusive_ptr<MonsterInstance> monster(new MonsterInstance(MonsterTemplate::Create("drake")));
        monster->SetEvolutionLevel(2);
        monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
        return monster;
    }
    static int32_t ReleaseKey(VisitGameMode& visit, int32_t key) {
        // Zeroed first, so the fields not set here hold no stray values. Only the release is sent,
        // with no press before it.
        twf::KeyEvent released{};
        released.type = twf::IET_KEY_RELEASED;
        released.key = key;
        return visit.OnInput(&released);
    }
};

struct StepListCase {
    int32_t kind;
    bool batching;
    int32_t steps;
};

TEST_F(VisitGameModeTest, BothVisitsListTwentyStepsAndTwentyTwoWithBatching) {
    const StepListCase cases[] = {{kNeighbourVisit, false, 20},
                                  {kNeighbourVisit, true, 22},
                                  {kRandomVisit, false, 20},
                                  {kRandomVisit, true, 22}};
    for (const StepListCase& c : cases) {
        // Set before Start(), since the step count is checked straight after the state change.
        SetBatching(c.batching);
        VisitGameMode& visit = Start(c.kind);
        EXPECT_EQ(c.steps, visit.GetStepCount()) << c.kind << c.batching;
        EXPECT_EQ(c.steps, visit.GetStepsTotal());
        EXPECT_FALSE(visit.IsLoaded());
        Load(visit);
        EXPECT_EQ(c.steps, visit.GetStepsDone());
        // Mode ids used in these tests: 1 is the island view, 2 the close-up on a monster.
        EXPECT_EQ(1u, visit.GetCurrentModeId()) << "the island view once loaded";
    }
}

TEST_F(VisitGameModeTest, TheProgressReachesAHundredOnlyAtTheLastStep) {
    UseSampleMenus();
    UseSampleTexts();
    SetBatching(true);
    VisitGameMode& visit = Start(kRandomVisit);
    std::vector<int32_t> shown;
    // The cap of 30 is above the 22 expected steps, so a visit that never finishes ends the loop
    // and fails the size check.
    while (!visit.IsLoaded() && shown.size() < 30u) {
        visit.Update(0.016f);
        shown.push_back(DlcProgress());
        EXPECT_EQ("Loading...", DlcName());
    }
    ASSERT_EQ(22u, shown.size());
    // The percentage is a whole-number division: step 1 of 22 shows 100 / 22 = 4, step 21 shows
    // 2100 / 22 = 95, and step 22 shows exactly 100.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(int32_t(i + 1) * 100 / 22, shown[i]) << "after step " << i + 1;
    EXPECT_LT(shown[shown.size() - 2], 100);
    // One frame past the end of loading, to see that the figure neither grows nor starts again.
    visit.Update(0.016f);
    EXPECT_EQ(100, DlcProgress()) << "and stays there";
}

// One visit and the goal event expected from it. An empty sent list means that neither kind 76 nor
// kind 77 may be sent, and text is the first text the event carries.
struct VisitEventCase {
    const char* name;
    int32_t kind;
    int32_t builtIn; // 1 or 2 for a built-in neighbour's uid, 0 for another
    bool neighbour;
    std::vector<int32_t> sent;
    const char* text;
};

TEST_F(VisitGameModeTest, TheLoadedVisitNamesTheBuiltInNeighbourOrTheStranger) {
    // Kind 76 goes with a neighbour visit to a built-in friend and carries a name; kind 77 goes
    // with a random visit to someone who is no neighbour and carries none. The two rows between
    // them send neither.
    const VisitEventCase cases[] = {{"first built-in neighbour", kNeighbourVisit, 1, true, {76}, "Zodur"},
                                    {"second built-in neighbour", kNeighbourVisit, 2, true, {76}, "Doriz"},
                                    {"another neighbour", kNeighbourVisit, 0, true, {}, ""},
                                    {"a neighbour's island", kRandomVisit, 0, true, {}, ""},
                                    {"a stranger's island", kRandomVisit, 0, false, {77}, ""}};
    // Indexed by builtIn: 0 picks the ordinary uid, 1 and 2 the built-in ones. The built-in uids
    // are read back from the constants that SetUp wrote.
    const std::string uids[] = {"someone", Constant(ConstantId::FirstBuiltInFriendId),
                                Constant(ConstantId::SecondBuiltInFriendId)};
    for (const VisitEventCase& c : cases) {
        Visit(uids[c.builtIn], c.neighbour);
        // A new recorder per case, in place before the load, so it holds this visit's events and
        // none from the case before.
        testsupport::RequirementRecorder recorder(twf::App::getInstance()->getEventManager());
        Load(Start(c.kind));
        std::vector<testsupport::RequirementRecorder::Sent> visits;
        // Loading may send other kinds as well; they are left out so that the count covers the
        // visit events alone.
        for (const auto& sent : recorder.events)
            if (sent.kind == 76 || sent.kind == 77) visits.push_back(sent);
        ASSERT_EQ(c.sent.size(), visits.size()) << c.name;
        // The sizes are equal by now, so a non-empty visits also means that c.sent[0] exists.
        if (!visits.empty()) {
            EXPECT_EQ(c.sent[0], visits[0].kind) << c.name;
            EXPECT_EQ(c.text, visits[0].text1) << c.name;
        }
    }
}

TEST_F(VisitGameModeTest, InputComesBackOnlyAfterTheLastStep) {
    game_->UseGestures();
    GestureManager& gestures = *game_->GetGestureManager();
    // Input must be on before the visit starts; otherwise finding it off during the load would say
    // nothing about the visit.
    FinishStartup();
    ASSERT_TRUE(gestures.IsInputEnabled());
    VisitGameMode& visit = Start(kNeighbourVisit);
    while (!visit.IsLoaded()) {
        // Checked ahead of each Update, so the last check falls just before the final step, and
        // the one after the loop just behind it.
        EXPECT_FALSE(gestures.IsInputEnabled()) << "at step " << visit.GetStepIndex();
        visit.Update(0.016f);
    }
    EXPECT_TRUE(gestures.IsInputEnabled());
}

// The friend's island, written by the game's own save, holds a monster busy with a behaviour: the
// visit shows the monster without it.
TEST_F(VisitGameModeTest, TheVisitedIslandKeepsNoBehaviours) {
    MonsterManager& monsters = *game_->GetManagers().GetMonsterManager();
    const boost::intrusive_ptr<MonsterInstance> busy = StandingMonster();
    // The template is entered under its own name so that the monster read from the island can get
    // this very object, which the pointer comparison at the end checks.
    monsters.templates.emplace(busy->GetTemplate()->GetName(), busy->GetTemplate());
    busy->AddBehaviour(new IdleBehaviour());
    monsters.AddInstance(busy);
    // The archive is filled here as a save and turned into bytes further down; the visit reads
    // those bytes as the friend's island.
    SaveArchive island(true);
    island.Apply(SaveArchive::Stream1).WriteSize(0).WriteInt(0); // no packs, no bought tiles
    game_->GetManagers().Save(island);
    // With the saved monster cleared away, the single instance found after the load can only have
    // come from the island's bytes.
    game_->GetManagers().ClearInstances(); // the friend's monster, not one of the player's
    Visit("stranger");
    // The friend made by Visit() has no island data yet, so it is attached before the visit starts
    // loading.
    game_->friendManager->GetVisitedFriend()->island = island.SaveToMemory();

    VisitGameMode& visit = Start(kRandomVisit);
    Load(visit);
    ASSERT_EQ(monsters.instances.size(), 1u);
    const auto* visited = dynamic_cast<MonsterInstance*>(monsters.instances.begin()->second.get());
    ASSERT_NE(visited, nullptr);
    EXPECT_EQ(visited->GetTemplate(), busy->GetTemplate());
    // Neither the behaviours in use nor those read from the record and waiting may remain.
    EXPECT_TRUE(visited->GetBehaviours().empty());
    EXPECT_TRUE(visited->GetLoadedBehaviours().empty());
}

// The visited monsters are shown again as they stand, without telling anyone they were added, and the
// loaded visit sends the player's save to the cloud.
TEST_F(VisitGameModeTest, TheVisitAnnouncesNoMonsterAndUploadsTheSaveOnceLoaded) {
    boost::intrusive_ptr<MonsterInstance> baby = StandingMonster();
    baby->SetEvolutionLevel(1);
    // Added before the event log exists, so this addition does not show up in it and the log can
    // be expected to stay empty.
    game_->GetManagers().GetMonsterManager()->AddInstance(baby);
    testsupport::MonsterEventLog events;
    testsupport::CommandCatcher<uicommand::UploadSaveToCloud> uploads;
    VisitGameMode& visit = Start(kNeighbourVisit);
    // Stops with two steps to go. Counting back from the total keeps this right whether the list
    // has 20 steps or 22.
    while (visit.GetStepsTotal() - visit.GetStepsDone() > 2)
        visit.Update(0.016f);
    EXPECT_EQ(0, game_->islandUploads) << "not before the save step";
    Load(visit);
    // The catcher sees the command being sent, and islandUploads counts what the game did with it;
    // each must be exactly one.
    EXPECT_EQ(1u, uploads.seen.size());
    EXPECT_EQ(1, game_->islandUploads) << "the screens carried the upload out";
    EXPECT_TRUE(events.kinds.empty());
}

TEST_F(VisitGameModeTest, KeySixtyEightLeavesTheCloseUpAndTheLayersGoWithTheState) {
    game_->UseGestures();
    GestureManager& gestures = *game_->GetGestureManager();
    // The gesture manager may already have layers of its own, so the counts below are all relative
    // to this one.
    const size_t layersBefore = gestures.GetLayerCount();
    VisitGameMode& visit = Start(kNeighbourVisit);
    Load(visit);
    EXPECT_EQ(layersBefore + 1, gestures.GetLayerCount()) << "the state's own layer";
    const boost::intrusive_ptr<MonsterInstance> monster = StandingMonster();

    visit.ZoomOnMonster(monster);
    EXPECT_EQ(2u, visit.GetCurrentModeId());
    EXPECT_EQ(layersBefore + 2, gestures.GetLayerCount()) << "the close-up's layer";
    // 'A' is key 65, close to 68 but with no effect on the close-up.
    ReleaseKey(visit, 'A');
    EXPECT_EQ(2u, visit.GetCurrentModeId()) << "another key changes nothing";
    ReleaseKey(visit, 68);
    EXPECT_EQ(1u, visit.GetCurrentModeId());
    ASSERT_NE(nullptr, visit.GetActiveInteractionMode());
    // The mode id and the active interaction mode are two separate records of where the visit
    // stands, and both must be back at the island view.
    EXPECT_EQ(1, visit.GetActiveInteractionMode()->GetId());
    EXPECT_EQ(layersBefore + 1, gestures.GetLayerCount());

    // Enters the close-up again so that the state ends with two layers up, its own and the
    // close-up's; both have to go.
    visit.ZoomOnMonster(monster);
    game_->SetGameMode(nullptr);
    EXPECT_EQ(layersBefore, gestures.GetLayerCount());
}

TEST_F(VisitGameModeTest, CamerasThatOutliveTheStateFollowNoneOfItsNodes) {
    VisitGameMode& visit = Start(kNeighbourVisit);
    Load(visit);
    // A shared pointer of the test's own keeps the cameras alive after the mode is gone, so their
    // targets can still be looked at.
    const std::shared_ptr<CameraManager> cameras = visit.GetCameraManager();
    ASSERT_TRUE(cameras);
    visit.ZoomOnMonster(StandingMonster());
    // Both cameras must follow something first, or the empty targets at the end would prove
    // nothing.
    ASSERT_TRUE(cameras->GetGameCamera()->GetTarget());
    ASSERT_TRUE(cameras->GetZoomCamera()->GetTarget());
    game_->SetGameMode(nullptr);
    EXPECT_FALSE(cameras->GetGameCamera()->GetTarget());
    EXPECT_FALSE(cameras->GetZoomCamera()->GetTarget());
}

// otherNeighbour adds a second neighbour to the friend list who is not the one visited;
// buttonsShown is expected of both the next and the previous button.
struct SocialBarCase {
    const char* name;
    int32_t kind;
    bool neighbour;
    bool otherNeighbour;
    bool buttonsShown;
};

TEST_F(VisitGameModeTest, ARandomVisitToTheOnlyNeighbourHidesTheNextAndPreviousButtons) {
    using testsupport::contractClip;
    gametest::ContractHud contractHud;
    // The buttons are hidden when a random visit goes to a neighbour and there is no other
    // neighbour to move on to. The last row has a lone neighbour too, but through a neighbour
    // visit, where they stay.
    const SocialBarCase cases[] = {{"the only neighbour", kRandomVisit, true, false, false},
                                   {"one of two neighbours", kRandomVisit, true, true, true},
                                   {"a stranger", kRandomVisit, false, false, true},
                                   {"a built-in neighbour", kNeighbourVisit, true, false, true}};
    for (const SocialBarCase& c : cases) {
        // A new HUD for each case, made before the visit starts, so clip visibility from the case
        // before cannot carry over.
        game_->hud = contractHud.Make(
            gametest::gameHudClipsWith({contractClip("ssocialBar"), contractClip("ssocialBar.btn_next"),
                                        contractClip("ssocialBar.btn_previous")}));
        // Starts the friend list afresh; otherwise the neighbours of earlier cases would still
        // count and "the only neighbour" would not hold.
        delete game_->friendManager;
        game_->friendManager = new FriendManager(game_->socialConnection);
        // The other neighbour goes first, because the last Visit() call decides who is visited.
        if (c.otherNeighbour) Visit("another neighbour", true);
        Visit("the visited", c.neighbour);
        Load(Start(c.kind));
        EXPECT_TRUE(game_->hud->IsClipVisible("ssocialBar")) << c.name;
        EXPECT_EQ(c.buttonsShown, game_->hud->IsClipVisible("ssocialBar.btn_next")) << c.name;
        EXPECT_EQ(c.buttonsShown, game_->hud->IsClipVisible("ssocialBar.btn_previous")) << c.name;
        // The mode is dropped before the HUD it has been showing things on is deleted, and the
        // pointer is cleared so that nothing later reaches the deleted object.
        game_->SetGameMode(nullptr);
        delete game_->hud;
        game_->hud = nullptr;
    }
}

TEST_F(VisitGameModeTest, BothVisitsCloseUpsShowTheVisitorBarWithTheInteractionsCounted) {
    using testsupport::contractClip;
    gametest::ContractHud contractHud;
    constexpr char kGauge[] = "monster_info.visitorBar.gaugeVisitor";
    constexpr char kText[] = "monster_info.visitorBar.skip.tf_time";
    // Frames 0 to 100, one for each whole percent.
    constexpr int32_t kPercentFrames = 101;
    ConstantsTable::GetInstance().GetMutable(ConstantId::VisitorInteractionLimit)->SetInt(2);
    for (const int32_t kind : {kNeighbourVisit, kRandomVisit}) {
        game_->hud = contractHud.Make(gametest::gameHudClipsWith(
            {contractClip("monster_info.monsterBar"), contractClip("monster_info.visitorBar"),
             gametest::framed(contractClip(kGauge), kPercentFrames), testsupport::contractField(kText)}));
        // Clears the help recorded in the pass before; without it the second kind would not start
        // from zero.
        TimestampStore::GetInstance().Reset();
        Visit("the visited", kind == kNeighbourVisit);
        VisitGameMode& visit = Start(kind);
        Load(visit);
        // One interaction is registered before the close-up opens, so that the bar has something
        // to count.
        ASSERT_TRUE(RegisterVisitHelp());
        visit.ZoomOnMonster(StandingMonster());
        EXPECT_FALSE(game_->hud->IsClipVisible("monster_info.monsterBar")) << kind;
        EXPECT_TRUE(game_->hud->IsClipVisible("monster_info.visitorBar")) << kind;
        // One of two interactions is 50 percent, hence frame 50 of the gauge and the text 1/2.
        EXPECT_EQ(game_->hud->GetClip(kGauge).frame, 50) << kind;
        EXPECT_EQ(game_->hud->GetFieldText(kText), "1/2") << kind;
        game_->SetGameMode(nullptr);
        delete game_->hud;
        game_->hud = nullptr;
    }
    // The store is shared by the whole process, so the last pass's record is cleared for the tests
    // that follow.
    TimestampStore::GetInstance().Reset();
}

} // namespace
