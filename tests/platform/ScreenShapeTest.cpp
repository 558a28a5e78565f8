#include "platform/display/ScreenShape.h"

#include <gtest/gtest.h>

namespace {

// Each device's portrait pixels and pixels a point, from the device table.
TEST(ScreenShapeTest, TheDeviceOptionsNameTheirScreens) {
    struct Case {
        std::vector<std::string> arguments;
        int width, height;
        float scale;
    };
    const Case cases[] = {
        {{"game"}, 640, 960, 2.0f},
        {{"game", "-ipad"}, 768, 1024, 1.0f},
        {{"game", "--IPad2"}, 768, 1024, 1.0f},
        {{"game", "-ipad3"}, 1536, 2048, 2.0f},
        {{"game", "-3gs"}, 320, 480, 1.0f},
        {{"game", "-ipod4"}, 640, 960, 2.0f},
        // Whole names only, options only, and the last device named wins.
        {{"game", "-ipad22"}, 640, 960, 2.0f},
        {{"game", "ipad"}, 640, 960, 2.0f},
        {{"game", "-ipad", "-mute", "-ipod"}, 320, 480, 1.0f},
    };
    for (const Case& c : cases) {
        const platform::ScreenShape shape = platform::screenShapeOf(c.arguments);
        EXPECT_EQ(shape.pixelWidth, c.width) << c.arguments.back();
        EXPECT_EQ(shape.pixelHeight, c.height) << c.arguments.back();
        EXPECT_EQ(shape.scale, c.scale) << c.arguments.back();
    }
}

} // namespace
