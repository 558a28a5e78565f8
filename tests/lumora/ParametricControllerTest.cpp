#include "PackageRecordsFixture.h"
#include "lumora/collada/ParametricController2d.h"
#include "lumora/collada/SceneNode.h"
#include "lumora/collada/SceneNodeAnimatorWeightedBlender.h"
#include "lumora/scene/EmptySceneNode.h"
#include "support/BlendGridMaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using namespace lumora;
using namespace lumora::collada;
using lumoratest::blendController;
using lumoratest::PackageRecords;
using testsupport::BlendGridMaker;
using SClipWeight = IParametricController::SClipWeight;

constexpr float kTwoPi = 6.2831855f;

// A one-dimensional angular controller about z (axis A = x, axis B = y, so C = y x x = -z ... taken
// from the record) with the vertices' parameters and the segments.
bdae::SParametricControllerSource curve(std::vector<float> parameters,
                                        std::vector<std::array<uint16_t, 2>> segments) {
    bdae::SParametricControllerSource controller;
    controller.name = "curve";
    controller.type = EPCT_ANGULAR_1D;
    for (size_t i = 0; i < parameters.size(); ++i)
        controller.vertices.push_back({static_cast<uint32_t>(i), {1, 0, 0}, parameters[i]});
    controller.segments = std::move(segments);
    return controller;
}

boost::intrusive_ptr<IParametricController1d> curveOf(const PackageRecords& records, int32_t index = 0) {
    return dynamic_cast<IParametricController1d*>(
        createParametricController(records.controller(index), records.table()).get());
}

TEST(ParametricControllerTest, WithoutSegmentsNothingIsFound) {
    PackageRecords records({curve({0.0f, 0.5f}, {})});
    boost::intrusive_ptr<IParametricController1d> controller = curveOf(records);
    ASSERT_TRUE(controller);
    EXPECT_STREQ(controller->getName(), "curve");
    SClipWeight out[2];
    for (float x : {0.0f, 0.25f, 1.0f})
        EXPECT_EQ(controller->evaluate(x, out), 0);
}

TEST(ParametricControllerTest, WrappingSegmentBlendsAcrossOne) {
    PackageRecords records({curve({0.9f, 0.1f, 0.4f}, {{0, 1}, {1, 2}})});
    boost::intrusive_ptr<IParametricController1d> controller = curveOf(records);
    ASSERT_TRUE(controller);
    SClipWeight out[2];
    ASSERT_EQ(controller->evaluate(0.95f, out), 2);
    EXPECT_EQ(out[0].clip, (SClipReference{0, 0}));
    EXPECT_EQ(out[1].clip, (SClipReference{0, 1}));
    EXPECT_NEAR(out[0].weight, 0.75f, 1e-5f);
    EXPECT_NEAR(out[1].weight, 0.25f, 1e-5f);
    ASSERT_EQ(controller->evaluate(0.05f, out), 2);
    EXPECT_NEAR(out[0].weight, 0.25f, 1e-5f);
    EXPECT_NEAR(out[1].weight, 0.75f, 1e-5f);
    // Between 0.1 and 0.4 the second segment answers; past 0.4 and before 0.9 nothing does.
    ASSERT_EQ(controller->evaluate(0.3f, out), 2);
    EXPECT_EQ(out[0].clip, (SClipReference{0, 1}));
    EXPECT_NEAR(out[1].weight, 2.0f / 3.0f, 1e-5f);
    EXPECT_EQ(controller->evaluate(0.6f, out), 0);
    EXPECT_EQ(controller->evaluate(1.5f, out), 0);
}

TEST(ParametricControllerTest, SegmentsAreKeptOnceInEachDirectionAndEmptyOnesAreSkipped) {
    CAngularParametricController1d controller("c", EPCT_ANGULAR_1D);
    controller.setAxes({1, 0, 0}, {0, 1, 0});
    controller.addVertex({0, 0}, {1, 0, 0}, 0.0f);
    controller.addVertex({0, 1}, {0, 0, 0}, 0.5f);
    controller.addVertex({0, 2}, {0, 0, 0}, 1.0f);
    controller.addVertex({0, 3}, {0, 0, 0}, 1.0f);
    controller.addSegment(0, 1);
    controller.addSegment(0, 1);
    EXPECT_EQ(controller.getSegments().size(), 1u);
    controller.addSegment(1, 0); // from 0.5 round through 1 to 0
    EXPECT_EQ(controller.getSegments().size(), 2u);
    controller.addSegment(1, 2);
    controller.addSegment(2, 3); // both ends at 1: it would cover nothing
    controller.addSegment(3, 2);
    EXPECT_EQ(controller.getSegments().size(), 3u);
    // Exactly 1 lies in the last bucket, where the third segment ends.
    SClipWeight out[2];
    ASSERT_EQ(controller.evaluate(1.0f, out), 2);
    EXPECT_EQ(out[1].clip, (SClipReference{0, 2}));
    EXPECT_FLOAT_EQ(out[1].weight, 1.0f);
}

TEST(ParametricControllerTest, AnglesAreFractionsOfATurnFromTheFirstAxis) {
    CAngularParametricController1d controller("c", EPCT_ANGULAR_1D);
    controller.setAxes({2, 0, 0}, {0, 0, 3}); // normalised; C = B x A = (0, 1, 0)
    const core::vector3df a = controller.getAxisA();
    const core::vector3df c = controller.getAxisC();
    EXPECT_EQ(a, core::vector3df(1, 0, 0));
    EXPECT_EQ(c, core::vector3df(0, 1, 0));
    EXPECT_FLOAT_EQ(controller.vectorToParameter(a), 0.0f);
    EXPECT_FLOAT_EQ(controller.vectorToParameter(c), 0.25f);
    EXPECT_FLOAT_EQ(controller.vectorToParameter(-a), 0.5f);
    EXPECT_NEAR(controller.vectorToParameter(-c), 0.75f, 1e-6f);
    const core::vector3df back = controller.parameterToVector(0.25f);
    EXPECT_NEAR(back.X, 0.0f, 1e-6f);
    EXPECT_NEAR(back.Y, 1.0f, 1e-6f);
}

TEST(ParametricControllerTest, VertexWithoutParameterTakesItFromItsVector) {
    bdae::SParametricControllerSource source = curve({0.0f, -1.0f}, {{0, 1}});
    source.axes = {1, 0, 0, 0, 0, 1}; // C = (0, 1, 0)
    source.vertices[1].vector = {0, 1, 0};
    PackageRecords records({source});
    boost::intrusive_ptr<IParametricController1d> controller = curveOf(records);
    ASSERT_TRUE(controller);
    EXPECT_FLOAT_EQ(controller->getVertices()[1].parameter, 0.25f);
    SClipWeight out[2];
    ASSERT_EQ(controller->getWeights(core::vector3df(1, 1, 0), out), 2); // 45 degrees: halfway
    EXPECT_NEAR(out[0].weight, 0.5f, 1e-5f);
}

TEST(ParametricControllerTest, CurveRecordsIndexingOutsideTheirTablesGiveNoController) {
    bdae::SParametricControllerSource badSegment = curve({0.0f, 0.5f}, {{0, 2}});
    bdae::SParametricControllerSource badClip = curve({0.0f, 0.5f}, {{0, 1}});
    badClip.vertices[1].clip = 4; // the table has four clips
    bdae::SParametricControllerSource unknownType = curve({0.0f, 0.5f}, {{0, 1}});
    unknownType.type = 7;
    testsupport::CapturingLogger logger;
    PackageRecords records({badSegment, badClip, unknownType});
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(createParametricController(records.controller(i), records.table()), nullptr) << i;
    EXPECT_EQ(logger.entries.size(), 2u); // an unknown type is no error
}

// The planar and spherical controllers over written grids.
TEST(ParametricControllerTest, UnitWeightVectorsGiveTheBarycentricWeights) {
    BlendGridMaker maker({0, 0}, {4, 4}, {2, 2});
    maker.simplex({{0, 0}, {4, 0}, {0, 4}});
    bdae::SParametricControllerSource source = blendController(EPCT_PLANAR_2D, maker.make());
    source.axes = {1, 0, 0, 0, 0, 1}; // u = x, v = z
    PackageRecords records({source});
    boost::intrusive_ptr<IParametricController> controller =
        createParametricController(records.controller(0), records.table());
    ASSERT_TRUE(controller);
    SClipWeight out[3];
    ASSERT_EQ(controller->getWeights(core::vector3df(1, 7, 2), out), 3);
    // (1, 2) = A + 1/4 (B - A) + 1/2 (C - A).
    EXPECT_NEAR(out[0].weight, 0.25f, 1e-5f);
    EXPECT_NEAR(out[1].weight, 0.25f, 1e-5f);
    EXPECT_NEAR(out[2].weight, 0.5f, 1e-5f);
    for (uint32_t k = 0; k < 3; ++k)
        EXPECT_EQ(out[k].clip, (SClipReference{0, k}));
    EXPECT_EQ(controller->getWeights(core::vector3df(3, 0, 3), out), 0);  // outside the triangle
    EXPECT_EQ(controller->getWeights(core::vector3df(-1, 0, 1), out), 0); // outside the box
}

TEST(ParametricControllerTest, CornerWeightVectorsMixTheClips) {
    BlendGridMaker maker({0, 0}, {1, 1}, {1, 1});
    maker.simplex({{0, 0}, {1, 0}, {0, 1}});
    bdae::SParametricControllerSource source = blendController(EPCT_PLANAR_2D, maker.make());
    source.weightVectors = {{1, 0, 0}, {0.5f, 0.5f, 0}, {0, 0, 1}};
    source.weightSets = {{0, 1, 2}};
    PackageRecords records({source});
    boost::intrusive_ptr<IParametricController> controller =
        createParametricController(records.controller(0), records.table());
    ASSERT_TRUE(controller);
    SClipWeight out[3];
    // Halfway from A to B: half of A's (1, 0, 0) and half of B's (0.5, 0.5, 0).
    ASSERT_EQ(controller->getWeights(core::vector3df(0.5f, 0, 0), out), 3);
    EXPECT_NEAR(out[0].weight, 0.75f, 1e-5f);
    EXPECT_NEAR(out[1].weight, 0.25f, 1e-5f);
    EXPECT_NEAR(out[2].weight, 0.0f, 1e-5f);
}

// A spherical controller about z (yaw from x towards y) with a triangle authored across the seam.
boost::intrusive_ptr<CSphericalParametricController2d> seamController(PackageRecords*& keep) {
    BlendGridMaker maker({2.5f, 0.0f}, {3.5f, 3.1415927f}, {2, 2});
    maker.simplex({{3.0f, 0.5f}, {3.4f, 0.5f}, {3.0f, 2.5f}});
    bdae::SParametricControllerSource source = blendController(EPCT_SPHERICAL_2D, maker.make());
    source.axes = {1, 0, 0, 0, 0, 1};
    keep = new PackageRecords({source});
    return dynamic_cast<CSphericalParametricController2d*>(
        createParametricController(keep->controller(0), keep->table()).get());
}

TEST(ParametricControllerTest, SphericalYawIsRetriedATurnFurther) {
    PackageRecords* records = nullptr;
    boost::intrusive_ptr<CSphericalParametricController2d> controller = seamController(records);
    std::unique_ptr<PackageRecords> hold(records);
    ASSERT_TRUE(controller);
    // Yaw -3.0, pitch 1.0: found only at -3.0 + 2 pi = 3.2832.
    const core::vector3df direction(std::cos(-3.0f) * std::sin(1.0f), std::sin(-3.0f) * std::sin(1.0f),
                                    std::cos(1.0f));
    const core::vector2df parameter = controller->vectorToParameter(direction);
    EXPECT_NEAR(parameter.X, -3.0f, 1e-5f);
    EXPECT_NEAR(parameter.Y, 1.0f, 1e-5f);
    SClipWeight out[3];
    ASSERT_EQ(controller->getWeights(direction, out), 3);
    // Yaw 3.2832 lies 0.2832 / 0.4 along A to B; pitch 1.0 lies 0.25 along A to C.
    EXPECT_NEAR(out[1].weight, (-3.0f + kTwoPi - 3.0f) / 0.4f, 1e-4f);
    EXPECT_NEAR(out[2].weight, 0.25f, 1e-4f);
    EXPECT_EQ(controller->getWeights(core::vector3df(0, 0, 0), out), 0); // no direction
    EXPECT_EQ(controller->getWeights(core::vector3df(1, 0, 0), out), 0); // yaw 0: nowhere
}

TEST(ParametricControllerTest, SphericalAxesAndAngles) {
    PackageRecords* records = nullptr;
    boost::intrusive_ptr<CSphericalParametricController2d> controller = seamController(records);
    std::unique_ptr<PackageRecords> hold(records);
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->vectorToParameter({0, 0, 5}), core::vector2df(0, 0));
    EXPECT_NEAR(controller->vectorToParameter({0, 0, -5}).Y, 3.1415927f, 1e-6f);
    const core::vector3df back = controller->parameterToVector({1.5707964f, 1.5707964f});
    EXPECT_NEAR(back.Y, 1.0f, 1e-6f);
}

TEST(ParametricControllerTest, SphericalSurfacesAreUnwrappedAcrossTheSeam) {
    PackageRecords* records = nullptr;
    boost::intrusive_ptr<CSphericalParametricController2d> controller = seamController(records);
    std::unique_ptr<PackageRecords> hold(records);
    ASSERT_TRUE(controller);
    core::vector2df across[3] = {{3.0f, 0.1f}, {-3.0f, 0.2f}, {2.9f, 0.3f}};
    controller->addSurface(SAnimationSurface(), across);
    EXPECT_FLOAT_EQ(across[0].X, 3.0f);
    EXPECT_NEAR(across[1].X, 3.2831853f, 1e-6f);
    EXPECT_FLOAT_EQ(across[2].X, 2.9f);
    EXPECT_FLOAT_EQ(across[1].Y, 0.2f);
    core::vector2df plain[3] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
    controller->addSurface(SAnimationSurface(), plain);
    EXPECT_EQ(plain[0].X + plain[1].X + plain[2].X, 3.0f);
    core::vector2df first[3] = {{-3.0f, 0.0f}, {3.0f, 0.0f}, {2.9f, 0.0f}};
    controller->addSurface(SAnimationSurface(), first);
    EXPECT_NEAR(first[0].X, 3.2831853f, 1e-6f);
    EXPECT_EQ(controller->getGrid().getSimplices().size(), 1u); // the grid has its cells already
}

TEST(ParametricControllerTest, VolumeControllerBlendsFourClips) {
    BlendGridMaker maker({0, 0, 0}, {1, 1, 1}, {1, 1, 1});
    maker.simplex({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    PackageRecords records({blendController(EPCT_VOLUME_3D, maker.make())});
    boost::intrusive_ptr<IParametricController> controller =
        createParametricController(records.controller(0), records.table());
    ASSERT_TRUE(controller);
    SClipWeight out[4];
    ASSERT_EQ(controller->getWeights(core::vector3df(0.25f, 0.25f, 0.25f), out), 4);
    for (uint32_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(out[k].weight, 0.25f, 1e-5f);
        EXPECT_EQ(out[k].clip, (SClipReference{0, k}));
    }
    EXPECT_EQ(controller->getWeights(core::vector3df(0.9f, 0.9f, 0.9f), out), 0);
}

TEST(ParametricControllerTest, MeasuringWithoutTheReferenceNodeGivesZero) {
    boost::intrusive_ptr<scene::ISceneNode> root(new scene::CEmptySceneNode(0));
    boost::intrusive_ptr<scene::ISceneNode> child(new scene::CEmptySceneNode(0));
    root->addChild(child);
    child->setPosition({1, 2, 3});
    SParametricSampleContext context;
    context.rootNode = root.get();
    context.referenceNodeId = "nobody";
    EXPECT_EQ(measurePosition(context), core::vector3df(0, 0, 0));
    EXPECT_EQ(measureDirection(context), core::vector3df(0, 0, 0));
}

TEST(ParametricControllerTest, MeasuringFindsTheReferenceNodeByItsId) {
    bdae::SNodeSource hand = lumoratest::sceneNode("hand");
    hand.position = {0, 3, 4};
    bdae::SNodeSource hip = lumoratest::sceneNode("hip", {hand});
    hip.position = {10, 0, 0};
    bdae::SDatabaseSource source;
    source.visualScenes = {{"scene", "Scene", {hip}}};
    const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source)));
    boost::intrusive_ptr<scene::ISceneNode> root(new scene::CEmptySceneNode(0));
    boost::intrusive_ptr<scene::ISceneNode> hipNode(
        new CSceneNode(database, database.findNodeInScene("hip")));
    hipNode->addChild(new CSceneNode(database, database.findNodeInScene("hand")));
    root->addChild(hipNode);
    SParametricSampleContext context;
    context.rootNode = root.get();
    context.referenceNodeId = "hand";
    EXPECT_EQ(measurePosition(context), core::vector3df(10, 3, 4));
    const core::vector3df direction = measureDirection(context);
    EXPECT_NEAR(direction.Y, 0.6f, 1e-6f);
    EXPECT_NEAR(direction.Z, 0.8f, 1e-6f);
}

TEST(ParametricControllerTest, BlendWeightsKeepTheActiveCount) {
    boost::intrusive_ptr<CSceneNodeAnimatorWeightedBlender> blender(new CSceneNodeAnimatorWeightedBlender());
    for (int i = 0; i < 3; ++i)
        blender->blender.addAnimator(nullptr);
    SParametricSampleContext context;
    context.blender = blender.get();
    context.clipCount = 3;
    const float first[] = {0.5f, 0.5f};
    setBlendWeights(context, first, 2);
    EXPECT_EQ(blender->blender.weights, (std::vector<float>{0.5f, 0.5f, 0.0f}));
    EXPECT_EQ(blender->blender.activeCount, 2);
    const float second[] = {0.0f, 1e-8f, 1.0f};
    setBlendWeights(context, second, 3);
    EXPECT_EQ(blender->blender.activeCount, 1);
}

} // namespace
