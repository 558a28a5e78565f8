/*
 * Exercises the cache that records glyphs, meshes and mask steps and lets the render handler
 * replay them. The tests fill a cache through the static record functions or by setting it as the
 * handler's recording cache, then look at its entries, vertices and indices directly. Replays go
 * through the handler's draw, which may rewrite the cached vertices, so the order of draws and
 * flag changes matters.
 */
#include "RenderFixture.h"

#include "plume/base/Image.h"
#include "plume/display/Character.h"
#include "plume/render/RenderCache.h"
#include "plume/text/TextureCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plume::RenderCache;

// A glyph quad at (x, y), one pixel a side: positions x, y, z and texture coordinates per corner.
struct Quad {
    std::vector<float> positions, uvs;
    // The two triangles share the edge between corners 1 and 2.
    std::vector<uint16_t> indices{0, 1, 2, 1, 2, 3};
    Quad(float x, float y) {
        positions = {x, y, 0, x + 1, y, 0, x, y + 1, 0, x + 1, y + 1, 0};
        uvs = {0, 0, 1, 0, 0, 1, 1, 1};
    }
};

void record(RenderCache& cache, plume::BitmapInfo* bitmap, const Quad& quad, uint32_t color) {
    RenderCache::recordGlyphs(&cache, bitmap, quad.positions.data(), quad.uvs.data(), color, 4,
                              quad.indices.data(), 6);
}

class RenderCacheTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // The first call creates the handler and registers it, here before the bitmap is made.
        handler();
        plume::ImageRGBA image(2, 2);
        bitmap = plume::createRGBABitmapInfo(&image);
    }
    plume::smart_ptr<plume::BitmapInfo> bitmap;
};

TEST_F(RenderCacheTest, TwoRunsOfOneBitmapAndColourAreOneEntry) {
    RenderCache cache;
    cache.clear();
    record(cache, bitmap.get(), Quad(0, 0), 0xFF0000FF);
    record(cache, bitmap.get(), Quad(5, 0), 0xFF0000FF);
    ASSERT_EQ(cache.entries.size(), 1u);
    // Two quads add up to 4 + 4 vertices and 6 + 6 indices.
    EXPECT_EQ(cache.entries[0].vertexCount, 8);
    EXPECT_EQ(cache.entries[0].indexCount, 12);
    // The second run's indices count on from the first run's four vertices.
    EXPECT_EQ(std::vector<uint16_t>(cache.indices.begin() + 6, cache.indices.end()),
              (std::vector<uint16_t>{4, 5, 6, 5, 6, 7}));
    // Another colour starts a new entry. Its indices begin at 0 again, because they count from the
    // entry's first vertex, 8.
    record(cache, bitmap.get(), Quad(9, 0), 0xFF00FF00);
    ASSERT_EQ(cache.entries.size(), 2u);
    EXPECT_EQ(cache.entries[1].firstVertex, 8);
    EXPECT_EQ(std::vector<uint16_t>(cache.indices.begin() + 12, cache.indices.end()),
              (std::vector<uint16_t>{0, 1, 2, 1, 2, 3}));
}

TEST_F(RenderCacheTest, AMovedCharactersReplayMovesItsVertices) {
    RenderCache cache;
    cache.clear();
    record(cache, bitmap.get(), Quad(1, 2), 0xFFFFFFFF);
    plume::smart_ptr<plume::Character> character(new plume::Character(nullptr, nullptr, -1, 0));
    // Snapping is off so that the positions can be compared as exact values.
    handler().pixelSnapping = false;
    handler().draw(&cache, character.get());
    ASSERT_EQ(cache.vertices.size(), 4u);
    EXPECT_EQ(cache.vertices[0].x, 1);
    EXPECT_EQ(cache.vertices[3].y, 3);
    EXPECT_EQ(cache.vertices[3].u, 1);

    plume::Matrix moved;
    moved.tx = 10;
    moved.ty = 20;
    character->setMatrix(moved);
    handler().draw(&cache, character.get());
    EXPECT_EQ(cache.vertices[0].x, 1) << "without the flag the old positions are drawn";
    cache.matrixDirty = true;
    handler().draw(&cache, character.get());
    // The recorded corner (1, 2) moves by (10, 20) to (11, 22).
    EXPECT_EQ(cache.vertices[0].x, 11);
    EXPECT_EQ(cache.vertices[0].y, 22);
}

// A failed test also stores the generation it was given, which is why the same question succeeds
// the second time. The invalid flag overrides a matching generation.
TEST_F(RenderCacheTest, AChangedGlyphGenerationFailsTheValidityTestOnce) {
    RenderCache cache;
    cache.clear();
    cache.invalid = false;
    plume::TextureCache glyphs(32, 32, 1);
    EXPECT_FALSE(RenderCache::isValid(&cache, glyphs.generation(), 0)) << "first seen";
    EXPECT_TRUE(RenderCache::isValid(&cache, glyphs.generation(), 0));
    glyphs.reset();
    EXPECT_FALSE(RenderCache::isValid(&cache, glyphs.generation(), 0));
    EXPECT_TRUE(RenderCache::isValid(&cache, glyphs.generation(), 0));
    cache.invalid = true;
    EXPECT_FALSE(RenderCache::isValid(&cache, glyphs.generation(), 0));
}

TEST_F(RenderCacheTest, AMaskBracketIsRecordedAndSubmittedAgainOnReplay) {
    RenderCache cache;
    cache.clear();
    handler().beginDisplay(plume::Color(), 0, 0, 64, 64, 0, 64, 0, 64);
    handler().setRecordingCache(&cache);
    handler().beginSubmitMask();
    // The vertices keep their default values, since the test looks at the kinds of the entries and
    // not at positions.
    std::vector<plume::Vertex> quad(4);
    const std::vector<uint16_t> indices{0, 1, 2, 1, 2, 3};
    RenderCache::recordMesh(&cache, bitmap.get(), quad.data(), 0xFFFFFFFF, 4, indices.data(), 6);
    handler().endSubmitMask();
    handler().disableMask();
    // Recording must end here, or the outer mask below would be added to the same cache.
    handler().setRecordingCache(nullptr);
    // The four entries are the mask's begin, the mesh, the mask's end and its disabling.
    ASSERT_EQ(cache.entries.size(), 4u);
    EXPECT_EQ(cache.entries[0].kind, RenderCache::BEGIN_MASK);
    EXPECT_EQ(cache.entries[2].kind, RenderCache::END_MASK);
    EXPECT_EQ(cache.entries[3].kind, RenderCache::DISABLE_MASK);
    // Replayed under an outer mask, the bracket is submitted again, one level deeper and nearer.
    handler().beginSubmitMask();
    handler().endSubmitMask();
    const float outer = handler().getMaskDepth();
    handler().draw(&cache, nullptr);
    // The replayed bracket ends with its own disable step, so the level is back to that of the
    // outer mask.
    EXPECT_EQ(handler().getMaskLevel(), 1);
    EXPECT_LT(handler().getMaskDepth(), outer);
}

} // namespace
