/*
 * Checks how a screen-filling quad is placed before the camera, drawn, filtered and stored as
 * attributes. QuadScene wires driver, manager, camera and quad together and gets the camera's
 * matrices to the driver before a test touches the quad. Rendering with 0 places the corners,
 * which drawnCorners reads back from the vertex buffer; rendering with 1 issues the driver calls
 * that the recording driver lists.
 */
#include "SceneTestNodes.h"
#include "lumora/io/CAttributes.h"
#include "lumora/math/MathUtil.h"
#include "lumora/scene/ScreenQuadSceneNode.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace lumora;
using namespace lumora::scene;
using scenetest::TestScene;

// Notes the depth function in force at each draw.
class DepthRecordingDriver : public testsupport::RecordingVideoDriver {
public:
    void drawImpl(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                  const video::CPrimitiveStream& primitives, video::IDriverData* data,
                  video::IDriverData** outData) override {
        RecordingVideoDriver::drawImpl(streams, primitives, data, outData);
        // Sampled during the draw because the quad puts the previous function back afterwards;
        // asking the driver after render would only show the restored value.
        depthAtDraw.push_back(getDepthFunction());
    }
    std::vector<uint32_t> depthAtDraw;
};

// A camera at (0, 0, 10) looking at the origin with a 90-degree view and aspect 1, its matrices
// handed to the driver, and a quad at the origin.
struct QuadScene {
    explicit QuadScene(const SScreenQuadDescription& description = SScreenQuadDescription())
        : driver(new DepthRecordingDriver()),
          manager(new CSceneManager(driver, nullptr, new scenetest::RecordingCuller())),
          quad(new CScreenQuadSceneNode(*driver, description)),
          camera(new CCameraSceneNode(0, core::vector3df(0, 0, 10), core::vector3df(0, 0, 0), false)) {
        manager->setRegisterer(&registerer);
        manager->getRootSceneNode()->addChild(camera);
        manager->getRootSceneNode()->addChild(quad);
        manager->setActiveCamera(camera);
        // View angle and aspect are set before the camera renders, so the matrices that reach the
        // driver already include them.
        camera->setFovy(core::PI / 2.0f);
        camera->setAspect(1.0f);
        camera->updateView();
        camera->render(0);
    }

    // The corners as the vertex buffer holds them.
    std::vector<core::vector3df> drawnCorners() {
        const video::SVertexStream* stream = quad->getVertexStreams()->getStream(video::EVA_POSITION);
        video::CScopedBufferMapping mapping(stream->buffer.get(), 0, video::EBMA_READ);
        std::vector<core::vector3df> corners;
        for (int i = 0; i < 4; ++i) {
            float xyz[3];
            // Steps by the stream's own offset and stride, so positions may be interleaved with
            // other vertex data. Copying the bytes avoids any demand on their alignment.
            std::memcpy(xyz, mapping.data() + stream->offset + i * stream->stride, sizeof(xyz));
            corners.emplace_back(xyz[0], xyz[1], xyz[2]);
        }
        return corners;
    }

    boost::intrusive_ptr<DepthRecordingDriver> driver;
    testsupport::RecordingRegisterer registerer;
    boost::intrusive_ptr<CSceneManager> manager;
    boost::intrusive_ptr<CScreenQuadSceneNode> quad;
    boost::intrusive_ptr<CCameraSceneNode> camera;
};

void expectCorners(const std::vector<core::vector3df>& corners,
                   const std::vector<core::vector3df>& expected) {
    // Ends only this helper on a mismatch, not the calling test; it keeps the loop from indexing
    // past the end of the expected list.
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < corners.size(); ++i)
        EXPECT_TRUE(corners[i].equals(expected[i], 1e-4f))
            << i << ": " << corners[i].X << ", " << corners[i].Y << ", " << corners[i].Z;
}

TEST(ScreenQuadTest, CornersFaceTheCameraTwoUnitsAhead) {
    QuadScene scene;
    scene.quad->render(0);
    // At 90 degrees half the view's extent equals the distance: 2 * tan(45 degrees) = 2. The plane
    // lies at z = 10 - 2 = 8. Corners go bottom then top, with the +X side first.
    expectCorners(scene.drawnCorners(), {{2, -2, 8}, {2, 2, 8}, {-2, -2, 8}, {-2, 2, 8}});
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(scene.quad->getVertices()[i].normal.equals(core::vector3df(0, 0, 1), 1e-6f));
    EXPECT_TRUE(scene.driver->depthAtDraw.empty()); // render data 0 only places the quad
}

TEST(ScreenQuadTest, SizeScalesTheCorners) {
    SScreenQuadDescription description;
    description.width = 2;
    description.height = 1;
    QuadScene scene(description);
    scene.quad->render(0);
    expectCorners(scene.drawnCorners(), {{4, -2, 8}, {4, 2, 8}, {-4, -2, 8}, {-4, 2, 8}});
    // A width of 0 counts as 1: x returns to 2 instead of collapsing to 0 or staying at the
    // earlier 4. Height 3 gives 3 * 2 = 6.
    scene.quad->setSize(0, 3);
    scene.quad->render(0);
    expectCorners(scene.drawnCorners(), {{2, -6, 8}, {2, 6, 8}, {-2, -6, 8}, {-2, 6, 8}});
}

TEST(ScreenQuadTest, NegativeSpinTurnsLikeItsMagnitude) {
    SScreenQuadDescription description;
    description.spinOffset = core::PI / 2.0f;
    QuadScene turned(description);
    turned.quad->render(0);
    // A quarter turn about +Z (towards the camera): right becomes up, up becomes left.
    expectCorners(turned.drawnCorners(), {{2, 2, 8}, {-2, 2, 8}, {2, -2, 8}, {-2, -2, 8}});
    // A true turn the other way would take the first corner from (2, -2) to (-2, -2); the sign is
    // expected to be ignored, so it lands on (2, 2) as before.
    description.spinOffset = -core::PI / 2.0f;
    QuadScene negative(description);
    negative.quad->render(0);
    expectCorners(negative.drawnCorners(), turned.drawnCorners());
}

TEST(ScreenQuadTest, DrawsOverEverythingAndRestoresTheDepthFunction) {
    QuadScene scene;
    boost::intrusive_ptr<video::CMaterial> material = testsupport::makeNamedMaterial("flare");
    scene.quad->setMaterial(material);
    // Any value other than the 7 used for the draw will do, so that both the switch and the return
    // to 3 can be seen. The calls are cleared next to drop those made during set-up.
    scene.driver->setDepthFunction(3);
    scene.driver->calls.clear();
    scene.quad->render(1);
    // The world transform sits at the origin because the corners are already in world space.
    EXPECT_EQ(scene.driver->calls,
              (std::vector<std::string>{"setTransform world at (0, 0, 0)", "setMaterial flare",
                                        "draw type=4 first=0 count=4"}));
    EXPECT_EQ(scene.driver->depthAtDraw, std::vector<uint32_t>{7});
    EXPECT_EQ(scene.driver->getDepthFunction(), 3u);
}

TEST(ScreenQuadTest, NothingHappensWithoutACamera) {
    QuadScene scene;
    // QuadScene has already made its camera active, so it is taken away again here.
    scene.manager->setActiveCamera(nullptr);
    scene.driver->calls.clear();
    scene.quad->render(1);
    EXPECT_TRUE(scene.driver->calls.empty());
}

int32_t veto(const float* positions, void* userData) {
    // The user data must have room for six floats. The non-zero result is what keeps the part from
    // being registered.
    std::memcpy(userData, positions, 6 * sizeof(float));
    return 1;
}

TEST(ScreenQuadTest, FilterCanKeepTheQuadOutOfTheFrame) {
    QuadScene scene;
    // Registering once without a filter shows that the quad normally gets in, so the unchanged
    // count after the second call is the filter's doing.
    scene.quad->registerPart(0);
    ASSERT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(scene.registerer.entries[0].pass, ERP_AUTOMATIC);
    float seen[6] = {};
    scene.quad->drawFilter = veto;
    scene.quad->drawFilterData = seen;
    scene.quad->registerPart(0);
    EXPECT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(seen[5], 10.0f); // the camera's z
}

TEST(ScreenQuadTest, AttributesHoldSizeAndFirstCornerColour) {
    QuadScene scene;
    boost::intrusive_ptr<io::CAttributes> in(new io::CAttributes(scene.driver.get()));
    // The zero width is read as 1, as the written attributes show below, while the height of 2.5
    // is kept. The colour reaches vertex 0 alone; vertex 1 stays white.
    in->addFloat("Width", 0, false);
    in->addFloat("Height", 2.5f, false);
    in->addColor("VColor", video::SColor(1, 2, 3, 4), false);
    scene.quad->deserializeAttributes(in.get(), nullptr);
    EXPECT_EQ(scene.quad->getVertices()[0].color, video::SColor(1, 2, 3, 4));
    EXPECT_EQ(scene.quad->getVertices()[1].color, video::SColor(255, 255, 255, 255));
    boost::intrusive_ptr<io::CAttributes> out(new io::CAttributes(scene.driver.get()));
    scene.quad->serializeAttributes(out.get(), nullptr);
    EXPECT_EQ(out->getAttributeCount(), 3u);
    EXPECT_EQ(out->getAttributeAsFloat("Width"), 1.0f);
    EXPECT_EQ(out->getAttributeAsFloat("Height"), 2.5f);
    EXPECT_TRUE(scene.quad->getBoundingBox().isEmpty());
    // Cloning yields a null pointer, so code that copies a scene tree must cope with getting no
    // node for a quad.
    EXPECT_FALSE(scene.quad->clone());
    EXPECT_EQ(scene.quad->getType(), makeTypeCode("crns"));
}

} // namespace
