// How every native reads its arguments, sets its result on the calling movie's player and reports to
// the game.
#include "support/game/GameFixture.h"

#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MovieRecord.h"
#include "game/ui/common/NativeConventions.h"
#include "plume/player/Player.h"
#include "plume/script/ASArray.h"
#include "plume/script/ASObject.h"
#include "support/NativeCalls.h"
#include "twf/app/App.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using plume::ASValue;

// Three ways to read the same argument. The number is cut towards zero, so -12.9 gives -12, and
// stops at the ends of the 32-bit range, so 1e12 gives its maximum. The text is empty unless the
// argument is a string; the converted text is there for any of these kinds.
TEST(NativeConventionsTest, ArgumentsReadAsNumbersTextsOrConvertedTexts) {
    testsupport::NativeCalls call;
    struct Case {
        ASValue argument;
        int32_t number;
        const char* text;
        const char* converted;
    };
    const Case cases[] = {
        {ASValue(), 0, "", "undefined"},
        {ASValue("x"), 0, "x", "x"},
        {ASValue(12.9), 12, "", "12.9"},
        {ASValue(-12.9), -12, "", "-12.9"},
        {ASValue(3), 3, "", "3"},
        {ASValue("7"), 7, "7", "7"},
        {ASValue(true), 1, "", "true"},
        {ASValue(1e12), std::numeric_limits<int32_t>::max(), "", "1000000000000"},
        {ASValue(-1e12), std::numeric_limits<int32_t>::min(), "", "-1000000000000"},
    };
    for (const Case& c : cases) {
        const plume::FunctionCall made = call({c.argument});
        EXPECT_EQ(ArgInt(made, 0), c.number) << ArgConvertedText(made, 0);
        EXPECT_EQ(ArgText(made, 0), c.text) << ArgConvertedText(made, 0);
        EXPECT_EQ(ArgConvertedText(made, 0), c.converted);
    }
    // One argument is passed and the second is asked for: reading past the end gives undefined,
    // which counts as 0 and as false.
    const plume::FunctionCall one = call({ASValue(5)});
    EXPECT_TRUE(one.arg(1).isUndefined()) << "a missing argument";
    EXPECT_EQ(ArgInt(one, 1), 0);
    EXPECT_FALSE(ArgBool(one, 1));
    // The cast picks the object constructor of the value, which makes a null object; a bare
    // nullptr would not say which kind is meant.
    EXPECT_TRUE(ArgIsNull(call({ASValue(static_cast<plume::ASObject*>(nullptr))}), 0));
    EXPECT_FALSE(ArgIsNull(call({ASValue()}), 0)) << "undefined is no null object";
}

std::vector<std::string> memberNames(plume::ASObject& object) {
    plume::array<ASValue> names;
    object.enumerate(&names);
    std::vector<std::string> out;
    for (int i = 0; i < names.size(); ++i)
        out.push_back(names[i].toString());
    return out;
}

// Gives the member as converted text, so numbers, booleans and strings can be joined and compared
// in one go: 1, true and x make 1truex.
std::string member(plume::ASObject& object, const char* name) {
    ASValue value;
    object.getMemberByName(plume::String(name), &value);
    plume::String text;
    return value.toString(text).c_str();
}

// The object's own table keeps no order of its members; the array keeps its elements' order.
TEST(NativeConventionsTest, AResultIsMadeAfreshOnTheCallersPlayerAndAListKeepsItsOrder) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    testsupport::NativeCalls call(player.get());
    MovieRecord record;
    record.Set("zeta", 1).Set("alpha", true).Set("mid", "x");

    SetResultObject(call({}), record);
    plume::ASObject* made = call.result.toObject();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getPlayer(), player.get());
    std::vector<std::string> names = memberNames(*made);
    // Sorted because the names may come in any order; the test is about which members exist.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "mid", "zeta"}));
    EXPECT_EQ(member(*made, "zeta") + member(*made, "alpha") + member(*made, "mid"), "1truex");

    // The numbers 3 and 2 around a different record are in descending order, so a list that had
    // been sorted or turned round would not read 3x2.
    SetResultRecords(call({}), {MovieRecord().Set("n", 3), record, MovieRecord().Set("n", 2)});
    auto* list = static_cast<plume::ASArray*>(call.result.toObject());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3);
    EXPECT_EQ(member(*list->elements()[0].toObject(), "n") + member(*list->elements()[1].toObject(), "mid") +
                  member(*list->elements()[2].toObject(), "n"),
              "3x2");
    EXPECT_NE(list->elements()[1].toObject(), made) << "built afresh at each call";
    EXPECT_EQ(list->getPlayer(), player.get());

    // Built without a player: the result must still be a usable object and merely belong to none.
    testsupport::NativeCalls orphan;
    SetResultObject(orphan({}), record);
    ASSERT_TRUE(orphan.result.toObject());
    EXPECT_EQ(orphan.result.toObject()->getPlayer(), nullptr) << "the calling movie's player is gone";
}

// Writes down each command as name/argument/value. The cast is unchecked, so the catcher has to be
// registered for the script command type alone.
struct CommandCatcher : twf::EventReceiver {
    bool onEvent(twf::CoreEvent& event) override {
        const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
        seen.push_back(command.GetCommand() + "/" + command.GetArgument() + "/" +
                       std::to_string(command.value));
        return true;
    }
    std::vector<std::string> seen;
};

class NativeReportsTest : public gametest::GameFixture {};

TEST_F(NativeReportsTest, APostedReportIsSeenInTheNextFrameOnly) {
    twf::EventManager& events = twf::App::getInstance()->getEventManager();
    CommandCatcher catcher;
    events.addEventReceiver(&catcher, 1, {engine::swf::FlashScriptCommandEvent::GetType(events)});
    PostReport("Campaign", "NextMission", 4);
    // A copy taken before the queue is dispatched, so it shows whether the report arrived during
    // the call itself.
    const std::vector<std::string> thatFrame = catcher.seen;
    events.dispatchQueuedEvents();
    // Done ahead of the checks, because the manager holds the address of a local object.
    events.removeEventReceiver(&catcher);
    EXPECT_TRUE(thatFrame.empty());
    EXPECT_EQ(catcher.seen, std::vector<std::string>{"Campaign/NextMission/4"});
}

} // namespace
