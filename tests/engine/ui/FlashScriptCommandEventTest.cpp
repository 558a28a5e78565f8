/*
 * Checks an event that carries a command, an argument, a text and a number, the texts in
 * fixed-size fields. One test reads the fields of events it built; the other posts an event and
 * lets a catcher copy it at the dispatch. Both make a TestApp first.
 */
#include "engine/ui/FlashScriptCommandEvent.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using engine::swf::FlashScriptCommandEvent;

struct Catcher : twf::EventReceiver {
    bool onEvent(twf::CoreEvent& event) override {
        if (event.type != type) return false;
        // The type check above makes this downcast valid. The event is copied, so the test can
        // read it after the dispatch.
        caught.push_back(static_cast<const FlashScriptCommandEvent&>(event));
        return true;
    }
    int32_t type = 0;
    std::vector<FlashScriptCommandEvent> caught;
};

TEST(FlashScriptCommandEventTest, FieldsAreCutToTheirSizesAndTheRestIsZero) {
    testsupport::TestApp app;
    const std::string command(40, 'c'), argument(20, 'a'), text(60, 't');
    FlashScriptCommandEvent event(command.c_str(), argument.c_str(), -7);
    event.SetText(text.c_str());
    EXPECT_EQ(event.GetCommand(), std::string(31, 'c'));
    EXPECT_EQ(event.GetArgument(), std::string(15, 'a'));
    EXPECT_EQ(event.GetText(), std::string(51, 't'));
    EXPECT_EQ(event.value, -7);
    EXPECT_EQ(event.flags, 0);
    FlashScriptCommandEvent shortOne("Menu", "open", 0);
    // "Menu" fills indices 0 to 3 and its terminator index 4, so the unused rest starts at 5.
    for (size_t i = 5; i < sizeof(shortOne.command); ++i)
        EXPECT_EQ(shortOne.command[i], 0) << i;
    EXPECT_EQ(shortOne.type, event.type) << "one type for every event";
    EXPECT_GE(event.type, 1000);
}

TEST(FlashScriptCommandEventTest, APostedEventArrivesAtTheNextDispatch) {
    testsupport::TestApp app;
    Catcher catcher;
    catcher.type = FlashScriptCommandEvent::GetType(app.getEventManager());
    app.getEventManager().addEventReceiver(&catcher, 100, {});
    FlashScriptCommandEvent("GenericPrompt", "Yes", 1).Post();
    EXPECT_TRUE(catcher.caught.empty()) << "posted, not sent";
    app.getEventManager().dispatchQueuedEvents();
    ASSERT_EQ(catcher.caught.size(), 1u);
    EXPECT_EQ(catcher.caught[0].GetCommand(), "GenericPrompt");
    EXPECT_EQ(catcher.caught[0].GetArgument(), "Yes");
    EXPECT_EQ(catcher.caught[0].value, 1);
    // The catcher is destroyed before the app, so it must be unregistered here.
    app.getEventManager().removeEventReceiver(&catcher);
}

} // namespace
