#include "platform/display/HeldPicture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr float kPanelWidth = 640;
constexpr float kPanelHeight = 960;

// A touch at a view pixel becomes the pixel of the screen as held; the window's mouse goes back.
TEST(HeldPicture, AHeldPositionGoesBackToThePanelPixelThatTouchesMapTo) {
    struct Case {
        int turns;
        float heldX, heldY; // where the view pixel (21, 40) is on the held screen
    };
    // Landscape left (one turn) gives (H - y, x), landscape right (three) (y, W - x), upside down
    // (W - x, H - y).
    for (const Case& c : {Case{0, 21, 40}, Case{1, 920, 21}, Case{2, 619, 920}, Case{3, 40, 619}}) {
        SCOPED_TRACE(c.turns);
        float x = 0, y = 0;
        platform::heldToPanel(c.turns, kPanelWidth, kPanelHeight, c.heldX, c.heldY, x, y);
        EXPECT_FLOAT_EQ(x, 21);
        EXPECT_FLOAT_EQ(y, 40);
    }
}

// A panel of 2 x 3 pixels, each pixel's red its index; the held picture read row by row.
TEST(HeldPicture, ThePanelsPictureTurnsAsHeld) {
    constexpr int kWidth = 2, kHeight = 3;
    std::vector<uint8_t> panel;
    for (uint8_t index = 0; index < kWidth * kHeight; ++index)
        panel.insert(panel.end(), {index, 0, 0, 255});
    struct Case {
        int turns;
        int width, height;
        std::vector<uint8_t> reds;
    };
    // Three turns put the panel's right column on top and its bottom row on the right.
    for (const Case& c : {Case{0, 2, 3, {0, 1, 2, 3, 4, 5}}, Case{1, 3, 2, {4, 2, 0, 5, 3, 1}},
                          Case{2, 2, 3, {5, 4, 3, 2, 1, 0}}, Case{3, 3, 2, {1, 3, 5, 0, 2, 4}}}) {
        SCOPED_TRACE(c.turns);
        int width = 0, height = 0;
        platform::heldSize(c.turns, kWidth, kHeight, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        const std::vector<uint8_t> held = platform::turnToHeld(c.turns, kWidth, kHeight, panel);
        ASSERT_EQ(held.size(), panel.size());
        std::vector<uint8_t> reds;
        for (size_t pixel = 0; pixel < held.size(); pixel += 4)
            reds.push_back(held[pixel]);
        EXPECT_EQ(reds, c.reds);
    }
}

// A panel larger than the blocks the turn goes by, its pixels' bytes all different, read bottom row
// first as GL reads it, turned into rows with room after each: every held pixel is the panel pixel
// the turn puts there, and the room after the rows stays untouched.
TEST(HeldPicture, AFrameReadBottomRowFirstTurnsIntoRowsWithRoomAfterThem) {
    constexpr int kWidth = 37, kHeight = 21, kRoom = 3;
    constexpr uint8_t kUntouched = 0xEE;
    const auto pixel = [](int x, int yFromTop) {
        return std::vector<uint8_t>{uint8_t(x), uint8_t(yFromTop), uint8_t(x + yFromTop), 7};
    };
    std::vector<uint8_t> read;
    for (int row = kHeight - 1; row >= 0; --row)
        for (int x = 0; x < kWidth; ++x) {
            const std::vector<uint8_t> bytes = pixel(x, row);
            read.insert(read.end(), bytes.begin(), bytes.end());
        }
    // The panel pixel, from the top left, that the held pixel (x, y) shows.
    const auto shownBy = [](int turns, int x, int y) {
        switch (turns) {
        case 1:
            return std::pair<int, int>{y, kHeight - 1 - x};
        case 2:
            return std::pair<int, int>{kWidth - 1 - x, kHeight - 1 - y};
        case 3:
            return std::pair<int, int>{kWidth - 1 - y, x};
        default:
            return std::pair<int, int>{x, y};
        }
    };
    for (int turns = 0; turns < 4; ++turns) {
        SCOPED_TRACE(turns);
        int width = 0, height = 0;
        platform::heldSize(turns, kWidth, kHeight, width, height);
        const size_t pitch = size_t(width + kRoom);
        std::vector<uint8_t> held(pitch * size_t(height) * 4, kUntouched);
        platform::turnPixels(turns, kWidth, kHeight, read.data(), platform::RowOrder::BottomFirst,
                             held.data(), pitch);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const auto panel = shownBy(turns, x, y);
                const uint8_t* at = &held[(size_t(y) * pitch + size_t(x)) * 4];
                ASSERT_EQ(std::vector<uint8_t>(at, at + 4), pixel(panel.first, panel.second))
                    << x << ", " << y;
            }
            const uint8_t* room = &held[(size_t(y) * pitch + size_t(width)) * 4];
            ASSERT_EQ(std::vector<uint8_t>(room, room + kRoom * 4),
                      std::vector<uint8_t>(kRoom * 4, kUntouched));
        }
    }
}

// Rows of two pixels: the last row comes first, the middle row stays, and twice is the picture again.
TEST(HeldPicture, FlippingRowsTurnsThePictureUpsideDown) {
    constexpr int kWidth = 2, kHeight = 3;
    std::vector<uint8_t> picture;
    for (uint8_t row = 0; row < kHeight; ++row)
        for (int x = 0; x < kWidth; ++x)
            picture.insert(picture.end(), {row, uint8_t(x), 0, 255});
    std::vector<uint8_t> flipped = picture;
    platform::flipRows(kWidth, kHeight, flipped);
    for (int y = 0; y < kHeight; ++y)
        EXPECT_EQ(flipped[size_t(y) * kWidth * 4], kHeight - 1 - y) << "row " << y;
    platform::flipRows(kWidth, kHeight, flipped);
    EXPECT_EQ(flipped, picture);
    std::vector<uint8_t> cut = {1, 2, 3};
    platform::flipRows(kWidth, kHeight, cut);
    EXPECT_EQ(cut, std::vector<uint8_t>({1, 2, 3})) << "too short to hold the rows";
}

TEST(HeldPicture, APictureShorterThanItsSizeIsLeftAsItIs) {
    const std::vector<uint8_t> cut = {1, 2, 3, 4, 5};
    EXPECT_EQ(platform::turnToHeld(3, 2, 3, cut), cut);
    EXPECT_TRUE(platform::turnToHeld(1, 0, 3, {}).empty());
}

} // namespace
