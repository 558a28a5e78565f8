/*
 * Calls the turn-camera natives with hand-built script calls and checks which TurnCameraEvents
 * reach a listener. The fixture registers a TurnLog with the global EventDispatcher; Stack lays
 * out the arguments, Call points a FunctionCall at them, and the log keeps the flag pairs in the
 * order heard. A separate table checks how ASValue converts to a boolean.
 */
#include "core/events/EventDispatcher.h"
#include "engine/camera/TurnCameraEvent.h"

#include "plume/FunctionCall.h"
#include "plume/script/ASEnvironment.h"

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
    ~CameraNativesTest() override {
        // The dispatcher outlives the fixture and the delegate points into log, so a listener left
        // behind would be called on a destroyed object by a later event.
        EventDispatcher::GetInstance().RemoveListener(TurnCameraEvent::Type(), listener);
    }

    // A call whose arguments sit on the stack top first, as the player pushes them.
    plume::FunctionCall Call(int32_t count) {
        plume::FunctionCall call;
        call.result = &result;
        call.env = &env;
        call.nargs = count;
        // After Stack({"below", 2.0}) the size is 2, so the first argument is index 1, the 2.0,
        // and "below" must stay unread.
        call.firstArgBottomIndex = env.stackSize() - 1;
        return call;
    }

    void Stack(std::initializer_list<plume::ASValue> values) {
        env.dropTo(0);
        for (const plume::ASValue& value : values)
            env.push(value);
    }

    TurnLog log;
    GameEventListenerPtr listener;
    plume::ASEnvironment env{nullptr};
    plume::ASValue result;
};

TEST_F(CameraNativesTest, TurnReadsItsFirstArgumentAsABooleanAndStopSendsFalse) {
    Stack({plume::ASValue("below"), plume::ASValue(2.0)});
    NativeTurnCamera(Call(1));
    Stack({plume::ASValue(0.0)});
    NativeTurnCamera(Call(1));
    NativeTurnCamera(Call(0)); // no argument: false
    NativeStopTurnCamera(Call(0));
    // Pairs are (turning, option): 2.0 arrives as {true, true}, 0.0 as {true, false}.
    const std::vector<std::pair<bool, bool>> expected = {
        {true, true}, {true, false}, {true, false}, {false, false}};
    EXPECT_EQ(log.heard, expected);
    EXPECT_TRUE(result.isUndefined()) << "the natives return nothing";
}

TEST(ASValueTest, ToBoolFollowsTheValueKind) {
    const std::pair<plume::ASValue, bool> cases[] = {
        {plume::ASValue(), false},    {plume::ASValue(true), true},         {plume::ASValue(0.5), true},
        {plume::ASValue(0.0), false}, {plume::ASValue(std::nan("")), true}, // NaN is not equal to 0
        {plume::ASValue(""), false},  {plume::ASValue("0"), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first.toBool(), c.second);
}

} // namespace
