#include "RenderFixture.h"

#include "plume/base/Color.h"
#include "plume/render/BlendSlots.h"
#include "support/TriangleFan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using plume::Color;

class MaskTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler().beginDisplay(Color(), 0, 0, kSide, kSide, 0, kSide, 0, kSide);
        handler().fillStyleColor(0, Color{255, 255, 255, 255});
    }
    void square(float left, float top, float right, float bottom) {
        const float corners[8] = {left, top, right, top, left, bottom, right, bottom};
        handler().drawMeshStrip(corners, 4);
    }
    // The index counts of the draws of a primitive (any, for -1) recorded so far.
    std::vector<int> draws(int primitive) const {
        std::vector<int> counts;
        for (const std::string& call : driver()->calls) {
            int type = 0, first = 0, count = 0;
            if (std::sscanf(call.c_str(), "draw type=%d first=%d count=%d", &type, &first, &count) == 3 &&
                (primitive < 0 || type == primitive))
                counts.push_back(count);
        }
        return counts;
    }
    static constexpr int kSide = 64;
    static constexpr int kTriangleList = 6;
    static constexpr int kAnyPrimitive = -1;
};

TEST_F(MaskTest, EveryMaskLevelIsNearerThanAllBeforeItInTheFrame) {
    std::vector<float> depths;
    for (int i = 0; i < 3; ++i) {
        handler().beginSubmitMask();
        depths.push_back(handler().getMaskDepth());
        handler().endSubmitMask();
        if (i != 1) handler().disableMask();
    }
    handler().disableMask();
    EXPECT_EQ(handler().getMaskLevel(), 0);
    // Never going back within a frame, so a later mask is never hidden behind an earlier one.
    EXPECT_LT(depths[1], depths[0]);
    EXPECT_LT(depths[2], depths[1]);
    handler().endDisplay();
    handler().beginDisplay(Color(), 0, 0, kSide, kSide, 0, kSide, 0, kSide);
    EXPECT_EQ(handler().getMaskDepth(), 0);
}

// Only masks read the depth the display draws, so a display without one clears nothing, and one with
// masks clears depth and stencil together (one packed clear) before its first mask's first draw.
TEST_F(MaskTest, ADisplayClearsDepthAndStencilOnlyBeforeItsFirstMask) {
    const std::string depthAndStencil =
        "clearBuffers " + std::to_string(lumora::video::ECB_DEPTH | lumora::video::ECB_STENCIL);
    auto clearsAndFirstDraw = [this](std::vector<std::string>* clears) {
        clears->clear();
        size_t firstDraw = 0;
        for (const std::string& call : driver()->calls) {
            if (call.rfind("clearBuffers", 0) == 0) clears->push_back(call);
            if (call.rfind("draw ", 0) == 0 && firstDraw == 0) firstDraw = clears->size() + 1;
        }
        return firstDraw; // 1 + the clears before it
    };
    auto maskedSquare = [this] {
        handler().beginSubmitMask();
        square(0, 0, 16, 16);
        handler().endSubmitMask();
        square(0, 0, 32, 32);
        handler().disableMask();
    };
    std::vector<std::string> clears;
    square(0, 0, 8, 8);
    handler().endDisplay();
    EXPECT_EQ(clearsAndFirstDraw(&clears), 1u);
    EXPECT_TRUE(clears.empty());

    driver()->calls.clear();
    handler().beginDisplay(Color(), 0, 0, kSide, kSide, 0, kSide, 0, kSide);
    maskedSquare();
    maskedSquare();
    handler().endDisplay();
    EXPECT_EQ(clearsAndFirstDraw(&clears), 2u);
    EXPECT_EQ(clears, std::vector<std::string>{depthAndStencil});

    handler().beginDisplay(Color(), 0, 0, kSide, kSide, 0, kSide, 0, kSide);
    maskedSquare();
    clearsAndFirstDraw(&clears);
    EXPECT_EQ(clears, std::vector<std::string>(2, depthAndStencil));
}

TEST_F(MaskTest, ABlendModeWhileSubmittingAMaskKeepsTheMaskSlot) {
    handler().beginSubmitMask();
    handler().setBlendMode(3);
    EXPECT_EQ(handler().getRenderer().getActiveSlot(), plume::SLOT_MASK);
    handler().endSubmitMask();
    EXPECT_EQ(handler().getRenderer().getActiveSlot(), plume::SLOT_NORMAL);
    handler().setBlendMode(3);
    EXPECT_EQ(handler().getRenderer().getActiveSlot(), plume::SLOT_MULTIPLY);
}

TEST_F(MaskTest, AnOuterMaskIsDrawnButANestedOneIsKeptForItsIntersection) {
    driver()->calls.clear();
    handler().beginSubmitMask();
    square(0, 0, 40, 40);
    handler().endSubmitMask();
    EXPECT_FALSE(draws(kAnyPrimitive).empty()) << "the level-1 mask is drawn like any shape";
    driver()->calls.clear();
    handler().beginSubmitMask();
    square(100, 100, 120, 120);
    handler().endSubmitMask();
    // Apart from its parent: the nested level has nothing to draw.
    EXPECT_TRUE(draws(kAnyPrimitive).empty());
}

TEST_F(MaskTest, ALargeIntersectionIsQueuedInWholeTriangles) {
    // After growth to 1,100 vertices a flush falls after 1,024 queued vertices: pieces of 256 would
    // split a triangle there and shift every later one.
    handler().setBufferCapacity(plume::RenderHandler::BUFFER_RESTART, 1100);
    constexpr int kTriangles = 400;
    const std::vector<float> fan = testsupport::triangleFan(32, 32, 30, kTriangles);
    handler().beginSubmitMask();
    handler().drawTriangleList(fan.data(), nullptr, kTriangles * 3, nullptr, 0);
    handler().endSubmitMask();
    driver()->calls.clear();
    handler().beginSubmitMask();
    handler().drawTriangleList(fan.data(), nullptr, kTriangles * 3, nullptr, 0);
    handler().endSubmitMask();
    const std::vector<int> lists = draws(kTriangleList);
    int total = 0;
    for (int count : lists) {
        EXPECT_EQ(count % 3, 0) << count;
        total += count;
    }
    EXPECT_GT(lists.size(), 1u);
    EXPECT_GE(total, kTriangles * 3);
}

} // namespace
