/*
 * Renders a sky box node directly and compares the calls that a recording driver logs. A
 * perspective camera gets the textured cube faces, drawn with the node's rotation at the camera's
 * position, while an orthogonal one gets a single 2D picture of the face it looks at. The fixture
 * joins device, scene and active camera, and its render helper clears the log first, so an
 * expected list covers one render. Further tests cover pass registration, clones and a node built
 * without a driver.
 */
#include "lumora/scene/SkyBoxSceneNode.h"
#include "SceneTestNodes.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/video/Video2DDriver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::scene;
using Texture = boost::intrusive_ptr<video::ITexture>;

// A device whose only part is the 2D driver over the scene's driver.
class TwoDDevice : public CDeviceStub {
public:
    TwoDDevice() : CDeviceStub(SDeviceCreationParameters()) {}
    void attach(const boost::intrusive_ptr<video::IVideoDriver>& driver) {
        driver2D_ = new video::C2DDriver(driver);
    }

    void yield() override {}
    void sleep(uint32_t, bool) override {}
    void closeDevice() override {}
    bool checkWindowResize() override { return true; }
};

class SkyBoxSceneNodeTest : public ::testing::Test {
protected:
    SkyBoxSceneNodeTest() {
        device->attach(scene.driver);
        camera = new CCameraSceneNode(0, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), false);
        scene.root()->addChild(camera);
        scene.manager->setActiveCamera(camera);
    }

    // Two of the six faces can be given a texture here; the others stay null. The trailing 3 is
    // the node id that the clone test reads back.
    boost::intrusive_ptr<CSkyBoxSceneNode> addSky(const Texture& top, const Texture& front = nullptr) {
        boost::intrusive_ptr<CSkyBoxSceneNode> sky(
            new CSkyBoxSceneNode(scene.driver.get(), top, nullptr, nullptr, nullptr, front, nullptr, 3));
        scene.root()->addChild(sky);
        return sky;
    }

    std::vector<std::string> render(CSkyBoxSceneNode& sky) {
        scene.driver->calls.clear();
        sky.render(0);
        return scene.driver->calls;
    }

    static Texture texture(const char* name) { return new testsupport::TextureDouble(name, 16, 8); }

    // Members are built in declaration order: the scene's constructor takes the device, so the
    // device must come first. Its 2D driver can only be attached in the fixture's constructor
    // body, once scene.driver exists.
    boost::intrusive_ptr<TwoDDevice> device{new TwoDDevice()};
    scenetest::TestScene scene{new scenetest::RecordingCuller(), 1, device.get()};
    boost::intrusive_ptr<CCameraSceneNode> camera;
};

TEST_F(SkyBoxSceneNodeTest, OnlyTexturedFacesAreDrawnAroundTheCamera) {
    const Texture top = texture("top");
    auto sky = addSky(top);
    EXPECT_EQ(top->getWrap(0), video::ETW_CLAMP_TO_EDGE);
    EXPECT_EQ(top->getWrap(2), video::ETW_CLAMP_TO_EDGE);
    camera->setPosition(core::vector3df(4, 5, 6));
    camera->updateAbsoluteTransformation();
    // The node itself was never moved: (4, 5, 6) is the camera's place. Each face has four
    // vertices, so first=16 is face 4, the only one with a texture.
    EXPECT_EQ(render(*sky), (std::vector<std::string>{"setTransform world at (4, 5, 6)",
                                                      "setMaterial Unlit Textured On Far",
                                                      "draw type=5 first=16 count=4"}));
    EXPECT_EQ(sky->getBoundingBox(), core::aabbox3df(0, 0, 0, 0, 0, 0));
}

TEST_F(SkyBoxSceneNodeTest, TheNodesRotationTurnsTheCube) {
    auto sky = addSky(texture("top"));
    sky->setRotation(core::quaternion().fromEulerRadians(0, core::PI / 2, 0));
    sky->updateAbsoluteTransformation();
    render(*sky);
    const core::matrix4& world = scene.driver->getTransform(video::ETS_WORLD);
    core::vector3df x(1, 0, 0);
    world.rotateVect(x);
    EXPECT_TRUE(x.equals(sky->getAbsoluteTransformation().transformedVect(core::vector3df(1, 0, 0)), 1e-5f));
    EXPECT_LT(std::fabs(x.X), 1e-5f); // a quarter turn about y moves x off its axis
}

TEST_F(SkyBoxSceneNodeTest, WithoutTexturesNothingIsDrawn) {
    auto sky = addSky(nullptr);
    // With a perspective camera other calls may still be logged and only draws are ruled out; the
    // orthogonal render below must log nothing at all.
    for (const std::string& call : render(*sky))
        EXPECT_EQ(call.find("draw"), std::string::npos) << call;
    camera->setOrthogonal(true);
    EXPECT_TRUE(render(*sky).empty());
    EXPECT_EQ(sky->getMaterialCount(), 6u);
    EXPECT_NE(sky->getMaterial(5), nullptr);
    EXPECT_EQ(sky->getMaterial(6), nullptr);
}

TEST_F(SkyBoxSceneNodeTest, OrthogonalCameraSeesTheFaceItLooksAtAsAPicture) {
    // The faces differ in size, to tell them apart.
    auto sky = addSky(texture("top"), new testsupport::TextureDouble("front", 32, 4));
    camera->setOrthogonal(true);
    // The camera stands at the origin, so the target is also the view direction. Here y dominates
    // (100 against 1), which picks the top face, and the source rectangle up to (16, 8) is that
    // texture's full size.
    camera->setTarget(core::vector3df(0, 100, 1));
    EXPECT_EQ(render(*sky),
              (std::vector<std::string>{"setMaterial Unlit Textured Blend No Depth",
                                        "draw2DRectangle (-1, 0)-(639, 480) from (0, 0)-(16, 8)"}));
    camera->setTarget(core::vector3df(0, 0, -100)); // the z = -10 face
    EXPECT_EQ(render(*sky),
              (std::vector<std::string>{"setMaterial Unlit Textured Blend No Depth",
                                        "draw2DRectangle (-1, 0)-(639, 480) from (0, 0)-(32, 4)"}));
}

TEST_F(SkyBoxSceneNodeTest, RegistersInTheSkyPass) {
    auto sky = addSky(nullptr);
    EXPECT_TRUE(sky->registerPart(2));
    ASSERT_EQ(scene.registerer.entries.size(), 1u);
    EXPECT_EQ(scene.registerer.entries[0].pass, ERP_SKY);
    EXPECT_EQ(scene.registerer.entries[0].context, 2u);
    EXPECT_EQ(scene.registerer.entries[0].renderData, nullptr);
    EXPECT_EQ(sky->getType(), ESNT_SKY_BOX);
}

TEST_F(SkyBoxSceneNodeTest, CloneSharesTheMaterials) {
    auto sky = addSky(nullptr);
    boost::intrusive_ptr<ISceneNode> copy = sky->clone();
    EXPECT_EQ(copy->getID(), 3);
    for (uint32_t face = 0; face < 6; ++face)
        EXPECT_EQ(copy->getMaterial(face), sky->getMaterial(face));
    // A texture set on the clone's material shows on the source.
    video::CMaterial& front = *copy->getMaterial(0);
    front.setParameter(front.getRenderer()->getParameterIDByType(video::ESPT_TEXTURE), 0,
                       texture("late").get());
    scene.root()->addChild(copy);
    // The source was built without textures, so it draws only because the material is shared;
    // first=0 means face 0.
    EXPECT_EQ(render(*sky).back(), "draw type=5 first=0 count=4");
}

TEST_F(SkyBoxSceneNodeTest, WithoutADriverTheBoxIsEmptyButSafe) {
    // The null driver goes to the constructor only and leaves the node without materials, even
    // though a texture is passed. The scene still has its own driver, so the world transform is
    // logged, at the origin where the camera stands.
    boost::intrusive_ptr<CSkyBoxSceneNode> sky(
        new CSkyBoxSceneNode(nullptr, texture("top"), nullptr, nullptr, nullptr, nullptr, nullptr, 0));
    scene.root()->addChild(sky);
    EXPECT_EQ(sky->getMaterial(0), nullptr);
    EXPECT_EQ(render(*sky), std::vector<std::string>{"setTransform world at (0, 0, 0)"});
}

} // namespace
