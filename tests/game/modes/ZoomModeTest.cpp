// The home island's close-up mode: its input layer, camera news and requirement events, the monster
// info panel's refreshes, and the AI controllers' listeners of its end.
#include "game/SocialFixture.h"
#include "game/WorldModesFixture.h"
#include "support/game/ContractHud.h"

#include "engine/camera/CameraEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/UsageTimers.h"
#include "game/behaviors/CareActionBehaviours.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/economy/Shop.h"
#include "game/monsters/MonsterEvent.h"
#include "game/social/LocalNotificationManager.h"
#include "game/social/NotificationScheduler.h"
#include "game/social/OffensiveWordFilter.h"
#include "game/ui/hud/MonsterRename.h"
#include "game/ui/levelup/LevelUpSharing.h"
#include "support/NotificationsDisabled.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using lumora::core::vector3df;

// Mode numbers for the home island's ChangeMode. The tests end a close-up by changing to kCare;
// they start one with ZoomOnMonster, except the last test, which changes to kZoom directly and so
// brings no monster.
constexpr uint32_t kCare = 1, kZoom = 2;
// Set as CloseUpZoomEventValue in SetUp and expected back in the "zoomChanged" news. 0.75 is exact
// in binary, so the float can be compared with plain equality.
constexpr float kCloseUpZoomValue = 0.75f;

constexpr int kNeedCount = 4; // the care icon's frames, one a need

// The close-up's clips besides the game's HUD: the care bar, the panel's parts, the buttons it swaps.
// An entry of a path the game's list has replaces that one, so it repeats that entry's methods.
std::vector<testsupport::ContractClip> zoomHudClips() {
    using testsupport::contractClip;
    std::vector<testsupport::ContractClip> clips = gametest::gameHudClips();
    const std::vector<testsupport::ContractClip> zoom = {
        gametest::contractMethods("monster_info", {"setMonster", "onMonsterContent"}),
        gametest::contractMethods("bottomBar", {"openingMenu", "menuHighlight", "changeMode",
                                                "checkForClosingMenu", "loadContent"}),
        contractClip("monster_info.visitorBar"),
        testsupport::contractField("monster_info.skip.skip_button.amount"),
        contractClip("miniShop.gaugeFood"),
        contractClip("miniShop.gaugeTraining"),
        contractClip("miniShop.gaugeExercice"),
        contractClip("miniShop.gaugeHygiene"),
        gametest::framed(contractClip("miniShop.care_icon"), kNeedCount),
        contractClip("TopBar.tarnwick_button"),
        contractClip("btn_care_close"),
    };
    clips.insert(clips.end(), zoom.begin(), zoom.end());
    return clips;
}

// The camera news in order, with their values read back as floats.
class CameraNews : public twf::EventReceiver {
public:
    // Registers for the camera event's type alone, which is what makes the unchecked cast in
    // onEvent valid. The event manager is held by reference and has to outlive this receiver.
    explicit CameraNews(twf::EventManager& events) : events_(events) {
        events_.addEventReceiver(this, 0, {uint16_t(core::camera::CameraEvent::GetType())});
    }
    // The tests keep this receiver on the stack, so it must leave the manager before its storage
    // goes; otherwise the next camera event would reach a dead object.
    ~CameraNews() override { events_.removeEventReceiver(this); }
    bool onEvent(twf::CoreEvent& event) override {
        const auto& news = static_cast<const core::camera::CameraEvent&>(event);
        float value = 0.0f;
        const uint32_t bits = news.GetValue();
        // The event carries the float's bit pattern in an integer, so the bits are copied rather
        // than converted: 0x3F400000 reads back as 0.75, while a numeric conversion would give
        // 1061158912.
        std::memcpy(&value, &bits, sizeof value);
        heard.emplace_back(news.GetName(), value);
        return false;
    }
    std::vector<std::pair<std::string, float>> heard;

private:
    twf::EventManager& events_;
};

// The world fixture with a HUD that records its movie calls as text and one monster ready to be
// zoomed on. The tests read the panel's and the bottom bar's activity from that record.
class ZoomModeTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        useZoomHud();
        setFloat(ConstantId::CloseUpZoomEventValue, kCloseUpZoomValue);
        monster_ = pickableMonster(vector3df(3, 0, 3));
    }
    void TearDown() override {
        // Ends a close-up the test left open while the monster, the HUD and the island are still
        // there, so that the mode's exit has everything it works on. The monster's reference and
        // the base fixture go afterwards.
        home_->ChangeMode(kCare);
        monster_.reset();
        WorldModesFixture::TearDown();
    }
    // The fixture's HUD traded for one on the zoom's movie; the island's input layer takes the new one.
    void useZoomHud() {
        Hud* const old = game_->hud;
        // The gesture layers hold plain pointers to receivers, so the old HUD's receiver is taken
        // out while that HUD still exists. The old HUD is deleted last, once the game and the
        // layer both refer to the new one.
        gestures().RemoveReceiver(old->GetInputReceiver());
        game_->hud = contractHud_.Make(zoomHudClips());
        gestures().AddReceiver(game_->hud->GetInputReceiver());
        delete old;
    }
    std::vector<std::string> hudCalls() const { return gametest::ContractHud::Calls(*game_->GetHud()); }
    // The monster info panel's fillings so far.
    size_t infoShown() const {
        // The record is a running total that nothing here resets, so tests compare against a count
        // taken earlier. The arguments follow the bracket and vary, so a call is recognised by its
        // beginning: rfind with position 0 can match at the start of the text alone.
        const std::vector<std::string> calls = hudCalls();
        return size_t(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("monster_info.onMonsterContent(", 0) == 0;
        }));
    }

    size_t bottomBarLoads() const {
        const std::vector<std::string> calls = hudCalls();
        // This call takes no arguments, so the whole text can be compared, unlike the panel's
        // fillings.
        return size_t(std::count(calls.begin(), calls.end(), "bottomBar.loadContent()"));
    }

    boost::intrusive_ptr<MonsterInstance> monster_;
};

// A controller already some steps into its rotation of the length.
template <class Controller, uint32_t Length> class SteppedController : public Controller {
public:
    // Takes the steps one by one, each told the rotation's length: SteppedAdultController(3) calls
    // TakeStep(4) three times and stands at the fourth need. The "this->" is required because the
    // base class is a template parameter, whose members are not looked up by a bare name.
    explicit SteppedController(uint32_t steps) {
        for (uint32_t step = 0; step < steps; ++step)
            this->TakeStep(kSteps);
    }
    static constexpr uint32_t kSteps = Length;
};
using SteppedAdultController = SteppedController<AdultAIControllerBehaviour, 4>;
using SteppedBabyController = SteppedController<BabyAIControllerBehaviour, 2>;

TEST_F(ZoomModeTest, TheCloseUpTakesATopLayerWithTheMenusTheHudAndTheTouchFollowerUntilItEnds) {
    const size_t layers = gestures().GetLayerCount();
    home_->ZoomOnMonster(monster_);
    ASSERT_EQ(gestures().GetLayerCount(), layers + 1);
    // The count of three receivers below rests on this: there is no menu manager here to join the
    // layer.
    ASSERT_EQ(game_->GetMenuManager(), nullptr) << "the fixture's game has no menus";
    const std::vector<InputReceiver*> top = gestures().GetTopLayer();
    // The casts give the list one element type and turn each pointer into its InputReceiver base,
    // the form in which the layer stores it, so the addresses can be compared.
    for (InputReceiver* expected :
         {static_cast<InputReceiver*>(&zoom().GetCloseUpController()), game_->GetHud()->GetInputReceiver(),
          static_cast<InputReceiver*>(&home_->GetTouchFollow())})
        EXPECT_NE(std::find(top.begin(), top.end(), expected), top.end());
    EXPECT_EQ(top.size(), 3u);
    // The mode has to answer a null event without reading it.
    EXPECT_FALSE(zoom().HandleInput(nullptr));

    home_->ChangeMode(kCare);
    EXPECT_EQ(gestures().GetLayerCount(), layers) << "the layer stack ends as it began";
    EXPECT_FALSE(zoom().GetMonster()) << "the close-up gave the monster up";
}

TEST_F(ZoomModeTest, TheRenameTakesTheZoomedMonstersNameAndStoresTheConfirmedOne) {
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), "") << "no monster on display, no edit";
    monster_->SetCustomName("Fern");
    home_->ZoomOnMonster(monster_);
    // Taken after the zoom, because entering already fills the panel once; the rename must add
    // exactly one more filling.
    const size_t shownBefore = infoShown();
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), "Fern");
    SetRenameText("Bramble");
    FinishMonsterRename(false);
    EXPECT_EQ(monster_->GetCustomName(), "Bramble");
    EXPECT_EQ(infoShown(), shownBefore + 1);
    const std::vector<std::string> calls = hudCalls();
    // The lines below read the last call, which an empty list does not have.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().rfind("monster_info.onMonsterContent(", 0), 0u) << calls.back();
    // The index is that of the last recorded call, and 0 is its first argument: the panel must
    // have been handed the new name, not merely refreshed.
    EXPECT_EQ(gametest::ContractHud::CallMember(*game_->GetHud(), int(calls.size()) - 1, 0, "name"),
              "Bramble");
}

TEST_F(ZoomModeTest, ANameWithAListedWordTwiceIsStoredStarredTwice) {
    ASSERT_TRUE(game_->offensiveWords.SetWordList("ogre\n"));
    home_->ZoomOnMonster(monster_);
    StartMonsterRename();
    SetRenameText("ogre the ogre");
    FinishMonsterRename(false);
    // Each occurrence is masked with as many stars as "ogre" has letters, the words between stay,
    // and the name is stored rather than refused.
    EXPECT_EQ(monster_->GetCustomName(), "**** the ****");
}

TEST_F(ZoomModeTest, AMonsterShareOnFacebookAndTwitterPostsTheZoomedMonsterOnFacebookOnly) {
    gametest::ScriptedLogins logins;
    game_->GetSocialConnection().SetService(&logins);
    NetworkStatus::GetInstance()->SetProbe([] { return true; });
    NetworkStatus::GetInstance()->IsReachable(true);
    game_->friendManager = new FriendManager(game_->socialConnection);
    // The login takes three steps before a share can post: the request for both networks, the
    // service's answer for the same bits, and an update of the friend manager.
    game_->friendManager->LogInProvider(4 | 8, FriendManager::kNetworksLogin, nullptr);
    game_->GetSocialConnection().FinishLogin(true, 4 | 8);
    game_->friendManager->Update();
    // Both networks are already logged in here, so an empty result comes from there being no
    // zoomed monster and not from a missing login.
    ShareOnAnyNetwork(kMonsterLevelUpShare, 0);
    const std::vector<std::string> outsideTheCloseUp = logins.stories;
    home_->ZoomOnMonster(monster_);
    ShareOnAnyNetwork(kMonsterLevelUpShare, 0);
    // The scripted service is a local object, so the connection must drop its pointer before the
    // test returns. The network probe is taken back as well, since NetworkStatus is shared by the
    // whole process.
    game_->GetSocialConnection().SetService(nullptr);
    NetworkStatus::GetInstance()->SetProbe(nullptr);
    NetworkStatus::GetInstance()->IsReachable(true);
    EXPECT_TRUE(outsideTheCloseUp.empty());
    EXPECT_EQ(logins.stories, std::vector<std::string>{"4 1 " + monster_->GetTemplate()->GetName()});
}

TEST_F(ZoomModeTest, TheCloseUpsPlayTimeRunsOnUsageTimerOne) {
    UsageTimers& timers = game_->GetUsageTimers();
    ASSERT_FALSE(timers.IsRunning(1));
    home_->ZoomOnMonster(monster_);
    EXPECT_TRUE(timers.IsRunning(1));
    home_->ChangeMode(kCare);
    EXPECT_FALSE(timers.IsRunning(1));
}

TEST_F(ZoomModeTest, EnteringAndLeavingSendTheCameraNewsAndTheRequirementEvents) {
    CameraNews news(game_->getEventManager());
    home_->ZoomOnMonster(monster_);
    const std::vector<std::pair<std::string, float>> entering{{"zoom", 0.0f},
                                                              {"zoomChanged", kCloseUpZoomValue}};
    EXPECT_EQ(news.heard, entering);
    // Asserted, not just expected, because the search below is dereferenced and needs event 19 to
    // be in the record.
    ASSERT_EQ(requirementsAmong({19, 20}), std::vector<int32_t>{19});
    const auto zoomedIn = std::find_if(recorder_->events.begin(), recorder_->events.end(),
                                       [](const auto& sent) { return sent.kind == 19; });
    EXPECT_EQ(zoomedIn->text1, "drake") << "the template id";

    news.heard.clear();
    home_->ChangeMode(kCare);
    // Searched for instead of comparing the whole list, since the care view sends camera news of
    // its own on the way back.
    const auto unzoom = std::find_if(news.heard.begin(), news.heard.end(),
                                     [](const auto& heard) { return heard.first == "unzoom"; });
    ASSERT_NE(unzoom, news.heard.end());
    EXPECT_EQ(unzoom->second, 0.0f);
    EXPECT_EQ(news.heard.back().first, "zoomChanged") << "the care view's own zoom";
    // The recorder was not cleared between the two changes, so 19 from entering is still there and
    // 20 from leaving follows it.
    EXPECT_EQ(requirementsAmong({19, 20}), (std::vector<int32_t>{19, 20}));
    EXPECT_EQ(soundsAmong({"EVT_CARE_SCREEN_ZOOMIN", "EVT_CARE_SCREEN_ZOOMOUT"}),
              (std::vector<std::string>{"EVT_CARE_SCREEN_ZOOMIN", "EVT_CARE_SCREEN_ZOOMOUT"}));
}

TEST_F(ZoomModeTest, TheMonsterListenerHearsTheZoomedMonsterOnlyWhileTheModeIsActive) {
    MonsterEvent::Send(monster_.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), 0u);
    home_->ZoomOnMonster(monster_);
    const size_t atEnter = infoShown();
    EXPECT_EQ(atEnter, 1u);
    MonsterEvent::Send(monster_.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), atEnter + 1);
    const auto other = pickableMonster(vector3df(6, 0, 6));
    MonsterEvent::Send(other.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), atEnter + 1) << "another monster's evolution";
    home_->ChangeMode(kCare);
    // Counted after the exit, so that a filling made while leaving would not be mistaken for an
    // answer to the event below.
    const size_t afterExit = infoShown();
    MonsterEvent::Send(monster_.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), afterExit);
}

TEST_F(ZoomModeTest, ARunningTimerRefreshesThePanelEveryTwoSecondsAndOnceAtZero) {
    monster_->SetRemainingTime(10.0f);
    home_->ZoomOnMonster(monster_);
    ASSERT_EQ(infoShown(), 1u);
    // The refresh time adds up over updates: 1.9 seconds stays below the two-second period, and
    // 0.2 more makes 2.1 and passes it.
    zoom().Update(1.9f);
    EXPECT_EQ(infoShown(), 1u);
    zoom().Update(0.2f);
    EXPECT_EQ(infoShown(), 2u) << "two seconds passed";
    // Set by hand to reach zero in the middle of a period: only 0.1 seconds are added since the
    // last refresh, so the third filling comes from the timer running out and not from the period.
    monster_->SetRemainingTime(0.0f);
    zoom().Update(0.1f);
    EXPECT_EQ(infoShown(), 3u) << "the timer ran out";
    // Five more seconds would hold two further periods, so an unchanged count shows that the
    // periodic refresh has stopped too.
    for (int frame = 0; frame < 50; ++frame)
        zoom().Update(0.1f);
    EXPECT_EQ(infoShown(), 3u) << "nothing more while it stands at zero";
}

TEST_F(ZoomModeTest, AMonsterWhoseTimerIsNotRunningGetsNoRefreshAtZero) {
    home_->ZoomOnMonster(monster_);
    // Three seconds, longer than one period, with no remaining time ever set. A timer that stands
    // at zero from the start has not run out, so the filling at Enter remains the only one.
    for (int frame = 0; frame < 30; ++frame)
        zoom().Update(0.1f);
    EXPECT_EQ(infoShown(), 1u);
}

TEST_F(ZoomModeTest, TheRefreshTimerKeepsItsPhaseAcrossCloseUps) {
    monster_->SetRemainingTime(100.0f);
    home_->ZoomOnMonster(monster_);
    zoom().Update(1.5f);
    home_->ChangeMode(kCare);
    const size_t before = infoShown();
    home_->ZoomOnMonster(monster_);
    EXPECT_EQ(infoShown(), before + 1) << "the panel filled at Enter";
    // The 1.5 seconds of the first close-up still count: 1.5 + 0.6 = 2.1 passes the period,
    // whereas a timer restarted at Enter would stand at 0.6 and refresh nothing.
    zoom().Update(0.6f);
    EXPECT_EQ(infoShown(), before + 2) << "2.1 seconds of close-up in all";
}

TEST_F(ZoomModeTest, AnAIControllerOnTheHomeIslandMayLevelUpAgainOnceTheCloseUpEnds) {
    const auto controller = AdultAIControllerBehaviour::Create();
    monster_->AddBehaviour(controller);
    controller->OnAttach();
    ListenerSet<ZoomMode*>& exits = zoom().GetUnzoomListeners();
    // Adding and attaching the controller leave exactly one listener in the set. The set is held
    // by reference, so the size read after OnDetach is the live one.
    EXPECT_EQ(exits.Size(), 1u);
    controller->SetMayLevelUp(false);
    home_->ZoomOnMonster(monster_);
    EXPECT_FALSE(controller->MayLevelUp()) << "entering tells only the zoom listeners";
    home_->ChangeMode(kCare);
    EXPECT_TRUE(controller->MayLevelUp());

    controller->OnDetach();
    EXPECT_EQ(exits.Size(), 0u);
}

TEST_F(ZoomModeTest, TheCloseUpDrawsLayerTenApartOnlyWhileItLasts) {
    ASSERT_FALSE(scene_->IsPostEffectsEnabled());
    home_->ZoomOnMonster(monster_);
    EXPECT_TRUE(scene_->IsPostEffectsEnabled());
    home_->ChangeMode(kCare);
    EXPECT_FALSE(scene_->IsPostEffectsEnabled());
}

TEST_F(ZoomModeTest, ANeedOfTheZoomedMonsterPreparesTheCareBarAtEnterAndWhenItStarts) {
    setString(ConstantId::AdultFoodShopItem, "fish_basket");
    // Added before the zoom, so the need already exists when the mode is entered; the event sent
    // later covers a need that starts during the close-up.
    monster_->AddBehaviour(new EatActionBehaviour());
    home_->ZoomOnMonster(monster_);
    EXPECT_EQ(game_->GetShop()->focusItem, "fish_basket");
    EXPECT_EQ(bottomBarLoads(), 1u);

    // Emptied so that finding the item again proves that the event set it, not that it was left
    // over from Enter.
    game_->GetShop()->focusItem.clear();
    // The temporary pointer keeps this second monster alive until the whole Send call has
    // returned.
    MonsterEvent::Send(pickableMonster(vector3df(6, 0, 6)).get(), MonsterEvent::AI_HELD);
    EXPECT_EQ(bottomBarLoads(), 1u) << "another monster's need";
    MonsterEvent::Send(monster_.get(), MonsterEvent::AI_HELD);
    EXPECT_EQ(game_->GetShop()->focusItem, "fish_basket");
    EXPECT_EQ(bottomBarLoads(), 2u);
}

TEST_F(ZoomModeTest, WithoutANeedTheNextNeedsNotificationIsPlannedAfterTheWholeSecondsLeft) {
    NotificationScheduler& scheduler = game_->monsterNotifications;
    scheduler.ClearNeedPlan();
    drake_->SetNeedInterval(2, 42.7f);
    // Three steps into the adult's rotation of four, training is the next need, which gives type 1
    // in the plan below.
    const boost::intrusive_ptr<SteppedAdultController> controller(new SteppedAdultController(3));
    monster_->AddBehaviour(controller);
    controller->OnAttach();
    home_->ZoomOnMonster(monster_);
    EXPECT_TRUE(scheduler.GetNeedPlan().empty()) << "nothing planned at Enter";
    const size_t shown = infoShown();

    MonsterEvent::Send(monster_.get(), MonsterEvent::AI_HELD);
    ASSERT_EQ(scheduler.GetNeedPlan().count(monster_.get()), 1u);
    const NotificationScheduler::PlannedNotification planned = scheduler.GetNeedPlan().at(monster_.get());
    EXPECT_EQ(planned.type, 1) << "training comes next";
    // The interval of 42.7 seconds is cut to whole seconds, not rounded to 43.
    EXPECT_EQ(planned.delaySeconds, 42);
    EXPECT_EQ(infoShown(), shown + 1) << "the close-up refreshed";
    EXPECT_EQ(bottomBarLoads(), 0u);
    controller->OnDetach();
    scheduler.ClearNeedPlan();
}

// While notifications are disabled there is no scheduler and a need plans nothing, not even later.
TEST_F(ZoomModeTest, WhileNotificationsAreDisabledTheNextNeedIsNotPlanned) {
    game_->monsterNotifications.ClearNeedPlan();
    const boost::intrusive_ptr<SteppedAdultController> controller(new SteppedAdultController(3));
    monster_->AddBehaviour(controller);
    controller->OnAttach();
    home_->ZoomOnMonster(monster_);
    {
        // The guard lasts for this block alone. Meanwhile the game's getter gives null although
        // the scheduler object still exists, so the plan is read afterwards through the field.
        const testsupport::NotificationsDisabled disabled(game_->monsterNotifications);
        EXPECT_EQ(game_->GetMonsterNotifications(), nullptr);
        MonsterEvent::Send(monster_.get(), MonsterEvent::AI_HELD);
    }
    ASSERT_NE(game_->GetMonsterNotifications(), nullptr);
    EXPECT_TRUE(game_->monsterNotifications.GetNeedPlan().empty());
    controller->OnDetach();
}

// Adult: eat, clean, play, train; baby: eat, play. Eating is never announced.
TEST(AIControllerNotificationTest, TheNextNeedGivesTheNotificationType) {
    // Indexed by the steps taken. A need has the same type at both ages: playing is 2 at the
    // adult's third place and at the baby's second.
    const int32_t adultTypes[] = {0, 3, 2, 1};
    for (uint32_t step = 0; step < SteppedAdultController::kSteps; ++step)
        EXPECT_EQ(SteppedAdultController(step).GetNotificationType(), adultTypes[step]) << step;
    const int32_t babyTypes[] = {0, 2};
    for (uint32_t step = 0; step < SteppedBabyController::kSteps; ++step)
        EXPECT_EQ(SteppedBabyController(step).GetNotificationType(), babyTypes[step]) << step;
}

TEST(NotificationSchedulerTest, ANewPlanReplacesTheMonstersEarlierOneAndTypeZeroDropsIt) {
    NotificationScheduler scheduler(*LocalNotificationManager::GetInstance());
    const boost::intrusive_ptr<MonsterInstance> first(new MonsterInstance(nullptr));
    const boost::intrusive_ptr<MonsterInstance> second(new MonsterInstance(nullptr));
    scheduler.ScheduleMonsterNeed(*first, 2, 30);
    scheduler.ScheduleMonsterNeed(*second, 3, 5);
    // The second call for the first monster overwrites its entry, type and delay alike, so two
    // monsters and three calls leave two entries.
    scheduler.ScheduleMonsterNeed(*first, 1, 10);
    ASSERT_EQ(scheduler.GetNeedPlan().size(), 2u);
    EXPECT_EQ(scheduler.GetNeedPlan().at(first.get()).type, 1);
    EXPECT_EQ(scheduler.GetNeedPlan().at(first.get()).delaySeconds, 10);
    // The delay of 5 has no effect with type 0: the entry is removed and no new one is made.
    scheduler.ScheduleMonsterNeed(*second, 0, 5);
    EXPECT_EQ(scheduler.GetNeedPlan().count(second.get()), 0u);
    scheduler.ClearNeedPlan();
}

// Disabling drops the needs and recoveries planned before; enabled again, the same scheduler plans.
TEST(NotificationSchedulerTest, DisablingDropsThePlansAndEnablingPlansAgain) {
    NotificationScheduler made(*LocalNotificationManager::GetInstance());
    // Points to the same object as "made", so the calls after the block go to the scheduler that
    // was disabled, not to a fresh one.
    NotificationScheduler* scheduler = &made;
    const boost::intrusive_ptr<MonsterInstance> monster(new MonsterInstance(nullptr));
    scheduler->ScheduleMonsterNeed(*monster, 2, 30);
    scheduler->ScheduleMonsterRecovered(*monster, 60);
    {
        const testsupport::NotificationsDisabled disabled(made);
        EXPECT_FALSE(made.IsEnabled());
    }
    ASSERT_TRUE(made.IsEnabled());
    EXPECT_TRUE(scheduler->GetNeedPlan().empty());
    EXPECT_TRUE(scheduler->GetRecoveryPlan().empty());
    scheduler->ScheduleMonsterNeed(*monster, 3, 5);
    EXPECT_EQ(scheduler->GetNeedPlan().at(monster.get()).type, 3);
    scheduler->ClearNeedPlan();
}

} // namespace

namespace {

TEST_F(ZoomModeTest, AVisitWithoutAMonsterLeavesTheLayersAlone) {
    const size_t layers = gestures().GetLayerCount();
    // Entered directly, with no monster chosen, the mode has no layer of its own to take away
    // later. The count is compared after the return to care, which would expose an exit that
    // removes a layer belonging to the island.
    home_->ChangeMode(kZoom);
    home_->ChangeMode(kCare);
    EXPECT_EQ(gestures().GetLayerCount(), layers);
}

} // namespace
