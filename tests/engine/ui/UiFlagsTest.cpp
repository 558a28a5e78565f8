// The process-wide switches keep what they were last given.
#include "engine/ui/UiFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(UiFlagsTest, EachSwitchKeepsItsLastValue) {
    struct Case {
        const char* name;
        void (*set)(bool);
        bool (*get)();
        bool initial;
    };
    // The name serves only as the trace label, and initial is the value each switch is put back to
    // at the end of its round.
    const Case cases[] = {
        {"auto rewards", SetAutoRewardCollectionAllowed, IsAutoRewardCollectionAllowed, true},
        {"need acceleration", SetNeedAccelerationAllowed, IsNeedAccelerationAllowed, true},
        {"player level-up", SetPlayerLevelUpAllowed, IsPlayerLevelUpAllowed, true},
        {"zoom", SetZoomAllowed, IsZoomAllowed, true},
        {"error prompt", SetErrorPromptOpen, IsErrorPromptOpen, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the opposite of initial first means a HUD call that put the flag back would
        // show. The switches are process-wide, so the second set also hands initial on to later
        // tests.
        c.set(!c.initial);
        HudDisableAll();
        HudEnable("TopBar");
        EXPECT_EQ(c.get(), !c.initial) << "the HUD switches touch no flag";
        c.set(c.initial);
        EXPECT_EQ(c.get(), c.initial);
    }
}

} // namespace
