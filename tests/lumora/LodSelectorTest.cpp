/*
 * Checks two selectors that turn a camera and a bounding box into a level index, one by distance
 * and one by projected area. The helpers fix the geometry so that expected values can be worked
 * out by hand. With n thresholds there are n + 1 levels, and without a camera the last one is the
 * answer. The current level is an input as well, so some cases repeat a box with another start
 * level.
 */
#include "MemoryWriteFile.h"
#include "lumora/math/MathUtil.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/DistanceLODSelector.h"
#include "lumora/scene/ProjectedAreaLODSelector.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::scene;

// Half of 90 degrees has a tangent of 1, so at depth z the view reaches z units to each side of
// its axis.
boost::intrusive_ptr<CCameraSceneNode> makeCamera(const core::vector3df& position,
                                                  const core::vector3df& target) {
    boost::intrusive_ptr<CCameraSceneNode> camera(new CCameraSceneNode(0, position, target, false));
    camera->setFovy(core::PI / 2.0f);
    camera->setAspect(1.0f);
    camera->updateView();
    return camera;
}

// A box whose nearest point lies the distance straight ahead of a camera at the origin.
core::aabbox3df boxAtDistance(float distance) {
    return core::aabbox3df(-1, -1, distance, 1, 1, distance + 1);
}

// The arrays end with this function while the selector lives on, so the tests rely on it not
// reading them afterwards.
boost::intrusive_ptr<CDistanceLODSelector> makeDistanceSelector() {
    const float thresholds[] = {10.0f, 20.0f};
    const float hysteresis[] = {2.0f, 2.0f};
    return new CDistanceLODSelector(thresholds, hysteresis, 2);
}

TEST(LodSelectorTest, DistanceSelectionWithHysteresis) {
    auto selector = makeDistanceSelector();
    auto camera = makeCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    struct Case {
        uint32_t current;
        float distance;
        uint32_t expected;
    };
    // From level 0, 18.5 gives 2, which fits a second threshold lowered to 20 - 2 = 18; from level
    // 1 it gives 1, which fits the full 20. The last case crosses two levels at once.
    const Case cases[] = {{0, 9.0f, 0}, {0, 10.5f, 1}, {0, 18.5f, 2}, {1, 18.5f, 1}, {2, 9.0f, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(selector->selectLevel(camera.get(), boxAtDistance(c.distance), c.current, -1.0f),
                  c.expected)
            << "from " << c.current << " at " << c.distance;
}

TEST(LodSelectorTest, DistanceSelectorLimitsAndNoCamera) {
    auto selector = makeDistanceSelector();
    auto camera = makeCamera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
    // The last argument is a distance limit: reaching it gives the last level, although 5 lies
    // below the first threshold. The -1 used elsewhere sets no limit.
    EXPECT_EQ(selector->selectLevel(camera.get(), boxAtDistance(5.0f), 0, 5.0f), 2u);
    EXPECT_EQ(selector->selectLevel(camera.get(), boxAtDistance(5.0f), 0, 50.0f), 0u);
    EXPECT_EQ(selector->selectLevel(nullptr, boxAtDistance(1.0f), 0, -1.0f), 2u);
    // A camera inside the box is at distance 0.
    EXPECT_EQ(selector->selectLevel(camera.get(), core::aabbox3df(-5, -5, -5, 5, 5, 5), 2, -1.0f), 0u);
    EXPECT_EQ(selector->getLevelCount(), 3u);
    EXPECT_EQ(selector->getType(), makeTypeCode("rang"));
}

TEST(LodSelectorTest, DistanceSelectorWithoutThresholdsAnswersZero) {
    CDistanceLODSelector selector(nullptr, nullptr, 0);
    // The one level is also the last, so the missing camera, the reached limit and a current level
    // of 3 still end at 0.
    EXPECT_EQ(selector.selectLevel(nullptr, boxAtDistance(1.0f), 3, 1.0f), 0u);
    EXPECT_EQ(selector.getLevelCount(), 1u);
}

// A camera at (0, 0, 10) with a 90-degree view sees the face z = 0 of a box at one tenth of its size:
// half-widths a and b cover (2a / 10) x (2b / 10) of the screen.
core::aabbox3df faceBox(float halfWidth, float halfHeight) {
    return core::aabbox3df(-halfWidth, -halfHeight, -1, halfWidth, halfHeight, 0);
}

TEST(LodSelectorTest, ProjectedAreaOfTheFacingSide) {
    auto camera = makeCamera(core::vector3df(0, 0, 10), core::vector3df(0, 0, 0));
    // In projected coordinates the view spans 2 x 2. At distance 10 it covers 20 x 20 units, so a
    // 10 x 10 face fills a quarter of it and gives 1.
    EXPECT_NEAR(CProjectedAreaLODSelector::getProjectedArea(*camera, faceBox(5, 5)), 1.0f, 1e-5f);
    EXPECT_NEAR(CProjectedAreaLODSelector::getProjectedArea(*camera, faceBox(5, 2.6f)), 0.52f, 1e-5f);
    // Inside the box there is no outline.
    EXPECT_EQ(
        CProjectedAreaLODSelector::getProjectedArea(*camera, core::aabbox3df(-20, -20, -20, 20, 20, 20)),
        -1.0f);
}

TEST(LodSelectorTest, ProjectedAreaFromAnEdgeRegion) {
    // Seen from above the front face (region 16 + 8) the outline has six corners; its area equals
    // that of the convex hull of all eight projected corners, worked out apart: 0.0298556.
    auto camera = makeCamera(core::vector3df(0, 10, 10), core::vector3df(0, 0, 0));
    EXPECT_NEAR(CProjectedAreaLODSelector::getProjectedArea(*camera, core::aabbox3df(-1, -1, -1, 1, 1, 1)),
                0.0298556f, 1e-6f);
}

TEST(LodSelectorTest, ProjectedAreaSelectionWithHysteresis) {
    const float thresholds[] = {0.5f, 0.1f};
    const float hysteresis[] = {0.05f, 0.05f};
    CProjectedAreaLODSelector selector(thresholds, hysteresis, 2);
    auto camera = makeCamera(core::vector3df(0, 0, 10), core::vector3df(0, 0, 0));
    EXPECT_EQ(selector.selectLevel(camera.get(), faceBox(5, 2.6f), 2, -1.0f), 1u); // 0.52 - 0.05 < 0.5
    EXPECT_EQ(selector.selectLevel(camera.get(), faceBox(5, 2.8f), 2, -1.0f), 0u); // 0.56
    // The margin applies on the way to a finer level. Already at 0, an area of 0.52 is enough to
    // stay there.
    EXPECT_EQ(selector.selectLevel(camera.get(), faceBox(5, 2.6f), 0, -1.0f), 0u);
    EXPECT_EQ(selector.selectLevel(camera.get(), core::aabbox3df(-20, -20, -20, 20, 20, 20), 0, -1.0f), 2u);
    EXPECT_EQ(selector.selectLevel(nullptr, faceBox(5, 5), 0, -1.0f), 2u);
    EXPECT_EQ(selector.getType(), makeTypeCode("proj"));
}

TEST(LodSelectorTest, WriteToWritesValuesThenTheName) {
    const float thresholds[] = {10.0f, 20.0f};
    const float hysteresis[] = {2.0f, 3.0f};
    CProjectedAreaLODSelector selector(thresholds, hysteresis, 2);
    selector.setName("far");
    EXPECT_STREQ(selector.getName(), "far");
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    selector.writeTo(file);
    ASSERT_EQ(file->bytes.size(), 24u);
    float values[4];
    std::memcpy(values, file->bytes.data(), sizeof(values));
    EXPECT_EQ(values[0], 10.0f);
    EXPECT_EQ(values[1], 20.0f);
    EXPECT_EQ(values[2], 2.0f);
    EXPECT_EQ(values[3], 3.0f);
    // After the 16 bytes of floats comes a little-endian length of 4, which counts the terminating
    // zero, then the characters. The literal is split because the hex escape would take the f and
    // a after it as further digits, and the explicit 8 keeps the zeros in the string.
    EXPECT_EQ(file->bytes.substr(16), std::string("\x04\x00\x00\x00"
                                                  "far\0",
                                                  8));
}

} // namespace
