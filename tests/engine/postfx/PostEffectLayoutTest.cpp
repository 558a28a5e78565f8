/*
 * Checks the geometry that PostEffectLayout::ForScreen derives from a screen size: a square
 * texture of 512 or 1024, the part of it that the scene is captured into, and the quad that draws
 * it back over the screen. The other values follow from these, with uv1 as the captured share of
 * the texture and the radial centre at half of uv1.
 */
#include "engine/postfx/PostEffectLayout.h"

#include <gtest/gtest.h>

namespace {

struct LayoutCase {
    int32_t width;
    int32_t height;
    int32_t textureSize;
    int32_t captureWidth;
    int32_t captureHeight;
};

// Expected sizes by hand: the texture holds the whole capture, a capture above 1024 keeps the
// screen's shape.
TEST(PostEffectLayoutTest, TextureHoldsTheWholeScreenFromBothSides) {
    // Both sides count: 480 x 800 needs 1024 because of its height alone. 2048 x 1536 is halved to
    // 1024 x 768, which keeps its 4:3 shape.
    const LayoutCase cases[] = {
        {480, 320, 512, 480, 320},     {320, 480, 512, 320, 480},
        {512, 512, 512, 512, 512},     {960, 640, 1024, 960, 640},
        {1024, 768, 1024, 1024, 768},  {480, 800, 1024, 480, 800}, // taller than the small texture
        {2048, 1536, 1024, 1024, 768},                             // fitted into the large texture
        {1536, 2048, 1024, 768, 1024},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const PostEffectLayout layout = PostEffectLayout::ForScreen(c.width, c.height);
        EXPECT_EQ(layout.textureSize, c.textureSize);
        // The quad spans the full screen even where the capture was scaled down, so drawing it
        // scales the picture back up.
        EXPECT_EQ(layout.quad, lumora::core::recti(0, 0, c.width, c.height));
        EXPECT_EQ(layout.capture, lumora::core::recti(0, 0, c.captureWidth, c.captureHeight));
        EXPECT_EQ(layout.viewport, layout.capture);
        EXPECT_LE(layout.capture.getWidth(), layout.textureSize);
        EXPECT_LE(layout.capture.getHeight(), layout.textureSize);
        EXPECT_FLOAT_EQ(layout.uv1.X, float(c.captureWidth) / float(c.textureSize));
        EXPECT_FLOAT_EQ(layout.uv1.Y, float(c.captureHeight) / float(c.textureSize));
    }
}

TEST(PostEffectLayoutTest, SmallLandscapeQuadAndRadialCentre) {
    const PostEffectLayout layout = PostEffectLayout::ForScreen(480, 320);
    const auto vertices = layout.QuadVertices();
    // The vertices run right to left in pairs, y 320 before y 0. Here u is 480 / 512 = 0.9375 and
    // v is 320 / 512 = 0.625.
    const float expected[4][5] = {
        {480, 320, 0, 0.9375f, 0.625f}, {480, 0, 0, 0.9375f, 0}, {0, 320, 0, 0, 0.625f}, {0, 0, 0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(vertices[i].x, expected[i][0]);
        EXPECT_FLOAT_EQ(vertices[i].y, expected[i][1]);
        EXPECT_FLOAT_EQ(vertices[i].z, expected[i][2]);
        EXPECT_FLOAT_EQ(vertices[i].u, expected[i][3]);
        EXPECT_FLOAT_EQ(vertices[i].v, expected[i][4]);
    }
    // The middle of the captured part, 0.9375 / 2 and 0.625 / 2, not the texture's own middle at
    // 0.5.
    EXPECT_FLOAT_EQ(layout.Centre().X, 0.46875f);
    EXPECT_FLOAT_EQ(layout.Centre().Y, 0.3125f);
}

TEST(PostEffectLayoutTest, EmptyOrNegativeScreenGivesAnEmptyCapture) {
    // A negative width is treated as 0, so no negative rectangle comes out.
    const PostEffectLayout layout = PostEffectLayout::ForScreen(-5, 0);
    EXPECT_EQ(layout.textureSize, PostEffectLayout::kSmallTexture);
    EXPECT_EQ(layout.capture, lumora::core::recti(0, 0, 0, 0));
}

} // namespace
