// Commands posted as typed events: carried out at once by the handler of their type while it is
// subscribed, reaching nobody otherwise.
#include "core/events/CommandEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct RenameCommand {
    std::string name;
};
struct CountCommand {
    int count;
};

// Shared by all tests of this file, because the handlers are plain functions with no object to
// keep a log in.
std::vector<std::string> carriedOut;

void carryOutRename(const RenameCommand& command) {
    carriedOut.push_back("rename " + command.name);
}

void carryOutCount(const CountCommand& command) {
    carriedOut.push_back("count " + std::to_string(command.count));
}

class CommandEventTest : public ::testing::Test {
protected:
    // Without this, commands noted by one test would show up in the next one's comparison.
    void TearDown() override { carriedOut.clear(); }
};

TEST_F(CommandEventTest, APostedCommandIsCarriedOutBeforePostingReturns) {
    EventSubscriptions subscriptions;
    SubscribeCommand<RenameCommand>(subscriptions, carryOutRename);
    SubscribeCommand<CountCommand>(subscriptions, carryOutCount);
    // The log is compared right after this call, with no update or queue step between, so a
    // handler that ran later would fail the test.
    PostCommand(CountCommand{3});
    EXPECT_EQ(carriedOut, std::vector<std::string>({"count 3"}));
    PostCommand(RenameCommand{"moss"});
    PostCommand(CountCommand{-1});
    EXPECT_EQ(carriedOut, std::vector<std::string>({"count 3", "rename moss", "count -1"}));
}

TEST_F(CommandEventTest, ACommandReachesOnlyItsOwnTypesHandlerAndNoneOnceUnsubscribed) {
    {
        // The subscription lasts as long as this object. Its destructor at the end of the block
        // drops the handler, so 7 is noted and 8 is not.
        EventSubscriptions subscriptions;
        SubscribeCommand<CountCommand>(subscriptions, carryOutCount);
        PostCommand(RenameCommand{"nobody hears this"});
        PostCommand(CountCommand{7});
    }
    PostCommand(CountCommand{8});
    EXPECT_EQ(carriedOut, std::vector<std::string>({"count 7"}));
}

} // namespace
