// The home island's close-up mode: its input layer, camera news and requirement events, the monster
// info panel's refreshes, and the AI controllers' listeners of its end.
#include "WorldModesFixture.h"

#include "engine/camera/CameraEvent.h"
#include "engine/ui/Hud.h"
#include "engine/ui/UsageTimers.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/monsters/MonsterEvent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

using lumora::core::vector3df;

// Mode numbers for ChangeMode. The tests end a close-up with kCare; kZoom is asked for directly
// only where no monster is picked.
constexpr uint32_t kCare = 1, kZoom = 2;
// SetUp stores this in the constants, and the camera test expects it back in the "zoomChanged"
// event. 0.75 has an exact binary form, so the float pairs can be compared with plain equality.
constexpr float kCloseUpZoomValue = 0.75f;

// The camera news in order, with their values read back as floats.
class CameraNews : public twf::EventReceiver {
public:
    // Listening starts with construction, so an instance must exist before the mode change it is
    // to hear. It holds the manager by reference and must be destroyed before it; as a local of
    // the test body it is gone before TearDown changes the mode again.
    explicit CameraNews(twf::EventManager& events) : events_(events) {
        events_.addEventReceiver(this, 0, {uint16_t(core::camera::CameraEvent::GetType())});
    }
    ~CameraNews() override { events_.removeEventReceiver(this); }
    // The cast needs no type check because the constructor registered for the camera type alone.
    // Answering false leaves the event unconsumed for other receivers.
    bool onEvent(twf::CoreEvent& event) override {
        const auto& news = static_cast<const core::camera::CameraEvent&>(event);
        float value = 0.0f;
        const uint32_t bits = news.GetValue();
        // The event carries the float's bit pattern in an integer, so the bits are copied. A
        // numeric conversion would turn 0.75, stored as 0x3F400000, into 1061158912.
        std::memcpy(&value, &bits, sizeof value);
        heard.emplace_back(news.GetName(), value);
        return false;
    }
    std::vector<std::pair<std::string, float>> heard;

private:
    twf::EventManager& events_;
};

class ZoomModeTest : public gametest::WorldModesFixture {
protected:
    void SetUp() override {
        WorldModesFixture::SetUp();
        setFloat(ConstantId::CloseUpZoomEventValue, kCloseUpZoomValue);
        monster_ = pickableMonster(vector3df(3, 0, 3));
    }
    void TearDown() override {
        // Some tests end while still zoomed, so the close-up is left here, before the test drops
        // its reference to the monster and the base fixture goes down. For tests already in the
        // care mode this is a repeated call.
        home_->ChangeMode(kCare);
        monster_.reset();
        WorldModesFixture::TearDown();
    }
    // The monster info panel's fillings so far.
    size_t infoShown() const {
        // The HUD's call record is text with arguments, so a call counts when the prefix stands at
        // position 0. The count runs over the whole test, which is why the tests compare it with
        // an earlier reading.
        const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
        return size_t(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("monster_info.setMonster(", 0) == 0;
        }));
    }

    boost::intrusive_ptr<MonsterInstance> monster_;
};

TEST_F(ZoomModeTest, TheCloseUpTakesATopLayerWithTheMenusTheHudAndTheTouchFollowerUntilItEnds) {
    const size_t layers = gestures().GetLayerCount();
    home_->ZoomOnMonster(monster_);
    ASSERT_EQ(gestures().GetLayerCount(), layers + 1);
    ASSERT_EQ(game_->GetMenuManager(), nullptr) << "the fixture's game has no menus";
    const std::vector<InputReceiver*> top = gestures().GetTopLayer();
    // The order within the layer is left open: each receiver is searched for, and the size check
    // below rules out a fourth.
    for (InputReceiver* expected :
         {static_cast<InputReceiver*>(&zoom().GetCloseUpController()), game_->GetHud()->GetInputReceiver(),
          static_cast<InputReceiver*>(&home_->GetTouchFollow())})
        EXPECT_NE(std::find(top.begin(), top.end(), expected), top.end());
    EXPECT_EQ(top.size(), 3u);
    // The mode claims no input for itself. Passing null works only as long as it answers without
    // reading the event.
    EXPECT_FALSE(zoom().HandleInput(nullptr));

    home_->ChangeMode(kCare);
    EXPECT_EQ(gestures().GetLayerCount(), layers) << "the layer stack ends as it began";
    EXPECT_FALSE(zoom().GetMonster()) << "the close-up gave the monster up";
}

TEST_F(ZoomModeTest, TheCloseUpsPlayTimeRunsOnUsageTimerOne) {
    UsageTimers& timers = game_->GetUsageTimers();
    // The slot has to be idle first, or the check after entering would prove nothing.
    ASSERT_FALSE(timers.IsRunning(1));
    home_->ZoomOnMonster(monster_);
    EXPECT_TRUE(timers.IsRunning(1));
    home_->ChangeMode(kCare);
    EXPECT_FALSE(timers.IsRunning(1));
}

TEST_F(ZoomModeTest, EnteringAndLeavingSendTheCameraNewsAndTheRequirementEvents) {
    CameraNews news(game_->getEventManager());
    home_->ZoomOnMonster(monster_);
    // Entering is compared as a whole list, so an additional camera event or a swapped order fails
    // the test.
    const std::vector<std::pair<std::string, float>> entering{{"zoom", 0.0f},
                                                              {"zoomChanged", kCloseUpZoomValue}};
    EXPECT_EQ(news.heard, entering);
    ASSERT_EQ(requirementsAmong({19, 20}), std::vector<int32_t>{19});
    // The iterator is dereferenced without an end check; the assertion above has already shown
    // that an event of kind 19 is recorded.
    const auto zoomedIn = std::find_if(recorder_->events.begin(), recorder_->events.end(),
                                       [](const auto& sent) { return sent.kind == 19; });
    EXPECT_EQ(zoomedIn->text1, "drake") << "the template id";

    news.heard.clear();
    home_->ChangeMode(kCare);
    // Leaving may send further camera news, so "unzoom" is searched for, and beyond that only the
    // last event is fixed.
    const auto unzoom = std::find_if(news.heard.begin(), news.heard.end(),
                                     [](const auto& heard) { return heard.first == "unzoom"; });
    ASSERT_NE(unzoom, news.heard.end());
    EXPECT_EQ(unzoom->second, 0.0f);
    EXPECT_EQ(news.heard.back().first, "zoomChanged") << "the care view's own zoom";
    // The recorder is not cleared between the two halves, so the 19 from entering still precedes
    // the 20 from leaving.
    EXPECT_EQ(requirementsAmong({19, 20}), (std::vector<int32_t>{19, 20}));
    EXPECT_EQ(soundsAmong({"EVT_CARE_SCREEN_ZOOMIN", "EVT_CARE_SCREEN_ZOOMOUT"}),
              (std::vector<std::string>{"EVT_CARE_SCREEN_ZOOMIN", "EVT_CARE_SCREEN_ZOOMOUT"}));
}

TEST_F(ZoomModeTest, TheMonsterListenerHearsTheZoomedMonsterOnlyWhileTheModeIsActive) {
    MonsterEvent::Send(monster_.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), 0u);
    home_->ZoomOnMonster(monster_);
    // Entering fills the panel once by itself; the listener's own refreshes are counted from here.
    const size_t atEnter = infoShown();
    EXPECT_EQ(atEnter, 1u);
    MonsterEvent::Send(monster_.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), atEnter + 1);
    const auto other = pickableMonster(vector3df(6, 0, 6));
    MonsterEvent::Send(other.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), atEnter + 1) << "another monster's evolution";
    home_->ChangeMode(kCare);
    // Read again after leaving, so that whatever the mode change did to the panel is not taken for
    // a reaction to the event.
    const size_t afterExit = infoShown();
    MonsterEvent::Send(monster_.get(), MonsterEvent::LEVEL_RAISED);
    EXPECT_EQ(infoShown(), afterExit);
}

TEST_F(ZoomModeTest, ARunningTimerRefreshesThePanelEveryTwoSecondsAndOnceAtZero) {
    monster_->SetRemainingTime(10.0f);
    home_->ZoomOnMonster(monster_);
    ASSERT_EQ(infoShown(), 1u);
    zoom().Update(1.9f);
    EXPECT_EQ(infoShown(), 1u);
    zoom().Update(0.2f);
    EXPECT_EQ(infoShown(), 2u) << "two seconds passed";
    monster_->SetRemainingTime(0.0f);
    zoom().Update(0.1f);
    EXPECT_EQ(infoShown(), 3u) << "the timer ran out";
    for (int frame = 0; frame < 50; ++frame)
        zoom().Update(0.1f);
    EXPECT_EQ(infoShown(), 3u) << "nothing more while it stands at zero";
}

// The refresh at zero belongs to the change from running to run out, not to the value zero. Thirty
// frames make three seconds, so a periodic refresh would show up here too.
TEST_F(ZoomModeTest, AMonsterWhoseTimerIsNotRunningGetsNoRefreshAtZero) {
    home_->ZoomOnMonster(monster_);
    for (int frame = 0; frame < 30; ++frame)
        zoom().Update(0.1f);
    EXPECT_EQ(infoShown(), 1u);
}

// The accumulated time survives leaving and entering: 1.5 seconds in the first close-up and 0.6 in
// the second make 2.1. A timer reset at Enter would stand at 0.6 and not refresh.
TEST_F(ZoomModeTest, TheRefreshTimerKeepsItsPhaseAcrossCloseUps) {
    monster_->SetRemainingTime(100.0f);
    home_->ZoomOnMonster(monster_);
    zoom().Update(1.5f);
    home_->ChangeMode(kCare);
    const size_t before = infoShown();
    home_->ZoomOnMonster(monster_);
    EXPECT_EQ(infoShown(), before + 1) << "the panel filled at Enter";
    zoom().Update(0.6f);
    EXPECT_EQ(infoShown(), before + 2) << "2.1 seconds of close-up in all";
}

TEST_F(ZoomModeTest, AnAIControllerOnTheHomeIslandMayLevelUpAgainOnceTheCloseUpEnds) {
    const auto controller = AdultAIControllerBehaviour::Create();
    monster_->AddBehaviour(controller);
    controller->OnAttach();
    // A reference to the live set, so the later size check sees the controller's removal. The size
    // of 1 shows that attaching registered it once.
    ListenerSet<ZoomMode*>& exits = zoom().GetUnzoomListeners();
    EXPECT_EQ(exits.Size(), 1u);
    controller->SetMayLevelUp(false);
    home_->ZoomOnMonster(monster_);
    EXPECT_FALSE(controller->MayLevelUp()) << "entering tells only the zoom listeners";
    home_->ChangeMode(kCare);
    EXPECT_TRUE(controller->MayLevelUp());

    controller->OnDetach();
    EXPECT_EQ(exits.Size(), 0u);
}

} // namespace

namespace {

// Here the mode is entered without ZoomOnMonster and so adds no layer. Leaving must then remove
// none, or it would take away a layer that belongs to something else.
TEST_F(ZoomModeTest, AVisitWithoutAMonsterLeavesTheLayersAlone) {
    const size_t layers = gestures().GetLayerCount();
    home_->ChangeMode(kZoom);
    home_->ChangeMode(kCare);
    EXPECT_EQ(gestures().GetLayerCount(), layers);
}

} // namespace
