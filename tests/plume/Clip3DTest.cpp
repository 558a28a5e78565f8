// 3D clips: their local transforms, the transform they draw their children under, the camera-distance
// sort, picking and mouse positions along the ray from the eye, and reflections.
#include "MovieFixture.h"

#include "plume/base/Point.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/display/Transform3D.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/Effect.h"
#include "plume/script/ClassIds.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::ASValue;
using plume::SpriteInstance;

constexpr int kZ = 84;
constexpr int kYRotation = 86;
constexpr int kCameraDistanceSort = 88;
constexpr int kXMouse = 19;
constexpr int kYMouse = 20;

// A 100 x 100 movie whose clip of sprite 2 (a 20-pixel red square at its origin) stands at (50, 50)
// at depth 1, and a second one at (50, 50) at depth 2 when asked.
const char* kMovie = "movie width=100 height=100\n"
                     "rect 32 1 0 0 20 20 FF0000FF\n"
                     "sprite 2 1\n"
                     "place 1 1\n"
                     "showframe\n"
                     "endsprite\n"
                     "place 1 2 50 50\n"
                     "place 2 2 50 50\n"
                     "showframe\n"
                     "end\n";

// Each draw with the depth of the transform stack it was made under.
class DepthRecordingRenderer : public testsupport::PlumeRecordingRenderer {
public:
    void drawTriangleList(const float* points, const plume::EdgeAA* edges, int count, const uint16_t* indices,
                          int indexCount) override {
        depths.push_back(transformDepth());
        if (transformDepth() > 0) tops.push_back(topTransform());
    }
    std::vector<int> depths;
    std::vector<plume::Transform> tops;
};

class Clip3DTest : public plumetest::MovieTest {
protected:
    Clip3DTest() { plume::buildStandardMembers(); }
    ~Clip3DTest() override {
        root = nullptr;
        player = nullptr;
        plume::clearStandardMembers();
    }
    void SetUp() override {
        std::string swf, error;
        ASSERT_TRUE(swf::compileSwfText(kMovie, &swf, &error)) << error;
        host.addFile("movie.swf", swf);
        root = player->loadFile("movie.swf");
        ASSERT_TRUE(root);
        clip = static_cast<SpriteInstance*>(root->getRootMovie());
        first = static_cast<SpriteInstance*>(clip->getDisplayList().entries[0].get());
        second = static_cast<SpriteInstance*>(clip->getDisplayList().entries[1].get());
        ASSERT_TRUE(first->is(plume::CLASS_SPRITE_INSTANCE));
    }
    static plume::Point3 apply(const plume::Transform& t, float x, float y) {
        return plume::Point3{t.m[0][0] * x + t.m[0][1] * y + t.m[0][3],
                             t.m[1][0] * x + t.m[1][1] * y + t.m[1][3],
                             t.m[2][0] * x + t.m[2][1] * y + t.m[2][3]};
    }

    plume::smart_ptr<plume::Root> root;
    SpriteInstance* clip = nullptr;
    SpriteInstance* first = nullptr;
    SpriteInstance* second = nullptr;
};

TEST_F(Clip3DTest, TheLocalTransformMovesToZThenTurnsAboutYThenX) {
    first->setStandardMember(kZ, ASValue(5));
    first->setStandardMember(kYRotation, ASValue(90));
    plume::Transform local;
    plume::getLocalTransform(first, &local);
    // (1, 0, 0) turned a quarter about y points to -z; then moved to (50, 50, 5).
    const plume::Point3 p = apply(local, 1, 0);
    EXPECT_NEAR(p.x, 50, 1e-5);
    EXPECT_NEAR(p.y, 50, 1e-5);
    EXPECT_NEAR(p.z, 4, 1e-5);
    plume::Transform world;
    plume::getWorldTransform(first, &world);
    EXPECT_NEAR(apply(world, 1, 0).z, 4, 1e-5) << "the root clip adds its plain matrix";
}

TEST_F(Clip3DTest, AThreeDClipDrawsItsChildrenUnderItsTransformAndTakesItOffAfter) {
    DepthRecordingRenderer renderer;
    first->setStandardMember(kZ, ASValue(30));
    clip->display();
    ASSERT_EQ(renderer.depths, (std::vector<int>{1, 0})) << "the 2D clip draws with an empty stack";
    EXPECT_EQ(renderer.transformDepth(), 0);
    // Pushed: the 3D transform times the inverse of the clip's own world matrix, so that the world
    // matrix the child draws with and the pushed transform give the 3D place together.
    const plume::Point3 corner = apply(renderer.tops[0], 50 + 20, 50 + 20);
    EXPECT_NEAR(corner.x, 70, 1e-4);
    EXPECT_NEAR(corner.y, 70, 1e-4);
    EXPECT_NEAR(corner.z, 30, 1e-4);
}

TEST_F(Clip3DTest, CameraDistanceSortDrawsTheFarthestFirstAndKeepsThatOrder) {
    DepthRecordingRenderer renderer;
    first->setStandardMember(kZ, ASValue(-100)); // nearer the eye
    second->setStandardMember(kZ, ASValue(0));
    clip->setStandardMember(kCameraDistanceSort, ASValue(true));
    clip->display();
    ASSERT_EQ(clip->getDisplayList().entries.size(), 2u);
    EXPECT_EQ(clip->getDisplayList().entries[0].get(), second) << "the larger distance first";
    EXPECT_EQ(clip->getDisplayList().entries[1].get(), first);
    EXPECT_EQ(plume::findDisplayObjectByDepth(clip->getDisplayList(), 1), first) << "depths still found";
    ASSERT_EQ(renderer.tops.size(), 2u);
    EXPECT_NEAR(apply(renderer.tops[0], 0, 0).z, 0, 1e-4) << "the second clip is drawn first";
    EXPECT_NEAR(apply(renderer.tops[1], 0, 0).z, -100, 1e-4);
}

TEST_F(Clip3DTest, PickingFollowsTheRayFromTheEyeToAClipPushedBack) {
    first->setMouseEnabled(true);
    second->setVisible(false);
    EXPECT_EQ(root->pick(65, 65), first) << "2D: (15, 15) of the square";
    // At the focal length behind the stage the square looks half its size about the stage centre:
    // (55, 55) reaches its (10, 10), (65, 65) its (30, 30), outside it.
    first->setStandardMember(kZ, ASValue(root->getFocalLength()));
    EXPECT_EQ(root->pick(55, 55), first);
    EXPECT_EQ(root->pick(65, 65), nullptr);
    EXPECT_TRUE(root->pickTransforms().empty()) << "the pick leaves its stacks as it found them";

    // Turned a quarter about y the square is seen edge-on: the ray meets its plane far off it.
    first->setStandardMember(kZ, ASValue(0));
    first->setStandardMember(kYRotation, ASValue(90));
    EXPECT_EQ(root->pick(40, 55), nullptr);
}

TEST_F(Clip3DTest, AnEffectPassCoversItsContentAsTheEyeSeesIt) {
    testsupport::PlumeRecordingRenderer renderer;
    plume::Effect blurred;
    plume::Filter blur;
    blur.kind = plume::Filter::BLUR;
    blur.blurX = blur.blurY = 4;
    blurred.filters.push_back(blur);
    first->setEffect(blurred);
    second->setVisible(false);
    clip->display();
    EXPECT_EQ(renderer.linesStartingWith("endEffect"), std::vector<std::string>{"endEffect 50 50 70 70"})
        << "flat: the square where it stands";
    renderer.lines.clear();
    // At the focal length behind the stage the square is seen at half its size towards the centre.
    first->setStandardMember(kZ, ASValue(root->getFocalLength()));
    clip->display();
    EXPECT_EQ(renderer.linesStartingWith("endEffect"), std::vector<std::string>{"endEffect 50 50 60 60"});
}

TEST(Plane3DTest, ARayAlongThePlaneMeetsItNowhere) {
    plume::Transform edgeOn; // its z axis is x: the plane x = 0
    edgeOn.m[0][0] = 0, edgeOn.m[0][2] = 1;
    edgeOn.m[2][0] = 1, edgeOn.m[2][2] = 0;
    plume::PickRay ray;
    ray.from = plume::Point3{5, 0, -100};
    ray.to = plume::Point3{5, 10, 0};
    plume::Point local(7, 7);
    EXPECT_FALSE(plume::intersectPlane(edgeOn, ray, &local));
    ray.to = plume::Point3{-5, 10, 0}; // crosses x = 0 halfway: at (0, 5, -50)
    ASSERT_TRUE(plume::intersectPlane(edgeOn, ray, &local));
    EXPECT_NEAR(local.x, -50, 1e-4) << "the plane's own x is the world's z";
    EXPECT_NEAR(local.y, 5, 1e-4);
}

TEST_F(Clip3DTest, TheMousePositionOfAClipPushedBackFollowsTheRay) {
    root->notifyMouseState(60, 60, 0);
    ASValue x, y;
    first->getStandardMember(kXMouse, &x);
    EXPECT_EQ(x.toNumber(), 10) << "2D";
    first->setStandardMember(kZ, ASValue(root->getFocalLength()));
    first->getStandardMember(kXMouse, &x);
    first->getStandardMember(kYMouse, &y);
    EXPECT_NEAR(x.toNumber(), 20, 1e-3) << "the ray through (10, 10) from the centre meets z = D at (20, 20)";
    EXPECT_NEAR(y.toNumber(), 20, 1e-3);
}

} // namespace
