/*
 * Calls the camera-turn natives the way the player would and checks the events they send. The
 * fixture registers a log with the global dispatcher for the length of a test, and the events must
 * reach it before the native returns, since the log is read straight after. A separate table
 * checks the conversion to bool.
 */
#include "core/events/EventDispatcher.h"
#include "engine/camera/TurnCameraEvent.h"

#include "plume/FunctionCall.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class TurnLog {
public:
    void OnTurn(TurnCameraEvent* event) { heard.push_back({event->turning, event->option}); }
    std::vector<std::pair<bool, bool>> heard;
};

class CameraNativesTest : public ::testing::Test {
protected:
    CameraNativesTest() : listener(MakeGameEventDelegate(&log, &TurnLog::OnTurn)) {
        EventDispatcher::GetInstance().AddListener(TurnCameraEvent::Type(), listener);
    }
    // The dispatcher outlives the fixture, so a listener left behind would point at a destroyed
    // log.
    ~CameraNativesTest() override {
        EventDispatcher::GetInstance().RemoveListener(TurnCameraEvent::Type(), listener);
    }

    // A call whose arguments sit on the stack top first, as the player pushes them.
    plume::FunctionCall Call(int32_t count) {
        plume::FunctionCall call;
        call.result = &result;
        call.stack = &stack;
        call.argumentCount = count;
        // With two values on the stack this is 1, the top; with an empty stack it is -1, so such a
        // call must pass a count of 0.
        call.firstArgumentIndex = int32_t(stack.size()) - 1;
        return call;
    }

    TurnLog log;
    GameEventListenerPtr listener;
    std::vector<plume::ASValue> stack;
    plume::ASValue result;
};

TEST_F(CameraNativesTest, TurnReadsItsFirstArgumentAsABooleanAndStopSendsFalse) {
    stack = {plume::ASValue(std::string("below")), plume::ASValue(2.0)};
    NativeTurnCamera(Call(1));
    stack = {plume::ASValue(0.0)};
    NativeTurnCamera(Call(1));
    NativeTurnCamera(Call(0)); // no argument: false
    NativeStopTurnCamera(Call(0));
    const std::vector<std::pair<bool, bool>> expected = {
        {true, true}, {true, false}, {true, false}, {false, false}};
    EXPECT_EQ(log.heard, expected);
    EXPECT_EQ(result.getKind(), plume::ASValue::UNDEFINED) << "the natives return nothing";
}

TEST(ASValueTest, ToBoolFollowsTheValueKind) {
    // NaN counts as false, and a string is judged by its length, so "0" is true.
    const std::pair<plume::ASValue, bool> cases[] = {
        {plume::ASValue(), false},
        {plume::ASValue(true), true},
        {plume::ASValue(0.5), true},
        {plume::ASValue(0.0), false},
        {plume::ASValue(std::nan("")), false},
        {plume::ASValue(std::string()), false},
        {plume::ASValue(std::string("0")), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first.toBool(), c.second);
}

} // namespace
