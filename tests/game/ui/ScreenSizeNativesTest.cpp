// The screen natives on a game whose window was made upright: the menus get its landscape size.
#include "support/game/GameFixture.h"

#include "game/ui/common/UiNatives.h"
#include "support/NativeCalls.h"

#include <gtest/gtest.h>

namespace {

class ScreenSizeNativesTest : public gametest::GameFixture {};

TEST_F(ScreenSizeNativesTest, AnUprightWindowOf320By480Gives480AndTheHeightOfAStage1024Wide) {
    struct Case {
        int width, height, landscapeWidth, stageHeight;
    } const cases[] = {{320, 480, 480, 683}, {768, 1024, 1024, 769}};
    testsupport::NativeCalls call;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        game_->setWindowMetrics(c.width, c.height, 1.0f);
        NativeGetScreenWidth(call({}));
        EXPECT_EQ(call.result.toNumber(), c.landscapeWidth);
        NativeGetScreenHeight(call({}));
        EXPECT_EQ(call.result.toNumber(), c.stageHeight);
    }
}

} // namespace
