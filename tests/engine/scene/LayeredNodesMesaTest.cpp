// Layered and pickup nodes drawn by the game's scene manager through the OpenGL ES 2.0 driver on the
// headless Mesa screen, read back: which draws show through a wall in front of them.
// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "bdae/SheetEffect.h"
#include "engine/scene/GameColladaFactories.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "engine/scene/LayeredParticleSystemSceneNode.h"
#include "engine/scene/ShadowSceneNode.h"
#include "lumora/DatabaseMeshDouble.h"
#include "lumora/EngineEnvironment.h"
#include "lumora/ModelFileFixture.h"
#include "support/EmitterScene.h"
#include "support/GLDriverDoubles.h"
#include "support/HeadlessES2.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"
#include "support/TriangleMeshWriter.h"

#include "lumora/collada/RootSceneNode.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;
using MaterialPtr = boost::intrusive_ptr<lumora::video::CMaterial>;
namespace renderpass = lumora::video::detail::renderpass;

constexpr int32_t kWidth = 480;
constexpr int32_t kHeight = 320;
const lumora::video::SColor kClearColour(0, 0, 0, 255);

const Pixel kGrey{128, 128, 128};
const Pixel kRed{255, 0, 0};
const Pixel kGreen{0, 255, 0};
const Pixel kBlue{0, 0, 255};

// Positions are already in clip space; the colour is the material's.
const char* const kVertex = "attribute vec4 position;\nvoid main() { gl_Position = position; }\n";
const char* const kFragment =
    "precision mediump float;\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

// The wall's depth; everything behind it is farther.
constexpr float kWallDepth = 0.0f;
constexpr float kBehind = 0.5f;

// A third of the screen (0 left, 1 middle, 2 right) at the depth, as two triangles.
boost::intrusive_ptr<lumora::scene::CMeshBuffer> third(int column, float depth) {
    const float left = -1.0f + 2.0f * static_cast<float>(column) / 3.0f;
    const float right = left + 2.0f / 3.0f;
    return testsupport::writeTriangleMesh(
               {{{left, -1, depth}, {right, -1, depth}, {left, 1, depth}, {right, 1, depth}},
                {0, 1, 2, 2, 1, 3}})
        ->getMeshBuffer(0);
}

class LayeredNodesMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::openES2Screen(screen_, functions_, driver, {kWidth, kHeight}, kClearColour);
        ASSERT_TRUE(driver);
        shader_ = driver->getGLSLShaderManager()->createShader("tinted", "tinted.vs", "", "tinted.fs", "",
                                                               file(kVertex, "tinted.vs").get(),
                                                               file(kFragment, "tinted.fs").get());
        ASSERT_TRUE(shader_);
        manager = new GameSceneManager(driver, nullptr, new scenetest::RecordingCuller());
    }
    void TearDown() override {
        nodes_.clear();
        manager.reset();
        lumora::collada::IParticleSystemSceneNode::releaseSharedRenderData();
        shader_.reset();
        driver->setMaterial(nullptr, nullptr);
        driver.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    static boost::intrusive_ptr<lumora::io::IReadFile> file(const char* text, const char* name) {
        return new lumora::io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }

    // A material of its own renderer, of the colour, whose pass tests depth or not.
    MaterialPtr material(const char* name, const Pixel& colour, bool depthTest = true) {
        renderpass::SRenderState state;
        state.set(renderpass::DepthTestEnable, depthTest ? 1 : 0);
        const boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer =
            testsupport::RendererBuilder()
                .parameter("tint", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT4)
                .technique("Default")
                .pass(shader_, std::vector<uint16_t>{0}, state)
                .build(driver.get(), name);
        MaterialPtr made = lumora::video::CMaterial::allocate(renderer, name, 0);
        made->setParameter(
            0, 0, lumora::core::vector4df(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f));
        return made;
    }

    // A node of the class showing the buffer with the material, under the parent (the scene's root
    // when none).
    template <typename Node>
    boost::intrusive_ptr<Node> add(const boost::intrusive_ptr<lumora::scene::CMeshBuffer>& buffer,
                                   const MaterialPtr& with, lumora::scene::ISceneNode* parent = nullptr) {
        boost::intrusive_ptr<lumoratest::DatabaseMeshDouble> mesh(new lumoratest::DatabaseMeshDouble());
        mesh->buffers = {buffer};
        mesh->materials = {with};
        boost::intrusive_ptr<Node> node(new Node(mesh, nullptr, 0, lumora::core::vector3df(),
                                                 lumora::core::quaternion(),
                                                 lumora::core::vector3df(1, 1, 1)));
        (parent ? parent : manager->getRootSceneNode())->addChild(node);
        nodes_.push_back(node);
        return node;
    }

    boost::intrusive_ptr<lumora::scene::ISceneNode> group(const char* name) {
        boost::intrusive_ptr<scenetest::TestNode> node(new scenetest::TestNode());
        node->setName(name);
        manager->getRootSceneNode()->addChild(node);
        nodes_.push_back(node);
        return node;
    }

    // A grey wall over the whole screen in front of everything else.
    void addWall() {
        const MaterialPtr grey = material("wall", kGrey);
        for (int column = 0; column < 3; ++column)
            add<lumora::collada::CMeshSceneNode>(third(column, kWallDepth), grey);
    }

    // The one-particle effect loaded through the layered factory into the scene, its particle behind the
    // wall in the middle of the screen, drawn with the material.
    LayeredParticleSystemSceneNode* addParticles(const MaterialPtr& with) {
        constexpr uint32_t kFadeOutStart = 0xF0, kFadeOutEnd = 0xF4;
        bdae::SDatabaseSource source = bdae::sheetEffect();
        // Fading out far beyond the screen: a particle away from the eye stays opaque.
        for (uint32_t field : {kFadeOutStart, kFadeOutEnd})
            source.emitters[0].words.push_back({field, testsupport::floatBits(100.0f)});
        source.visualScenes[0].nodes[0].position = {0.0f, 0.0f, kBehind};
        const lumora::collada::CColladaDatabase database(
            lumoratest::loadImageInMemory(bdae::databaseImage(source)), &layeredFactory_);
        const boost::intrusive_ptr<lumora::collada::CRootSceneNode> root =
            database.constructSceneFromDatabase(driver.get(), 0);
        if (!root || root->getParticleSystems().empty()) return nullptr;
        manager->getRootSceneNode()->addChild(root);
        nodes_.push_back(root);
        auto* particles =
            dynamic_cast<LayeredParticleSystemSceneNode*>(root->getParticleSystems().front().get());
        if (!particles) return nullptr;
        particles->setSceneManager(manager.get());
        particles->addMaterial(with);
        particles->bindAnimations(true, lumora::collada::ps::SProcessBufferSettings());
        particles->updateAbsoluteTransformation();
        particles->animate(100.0f); // its one particle is born
        return particles;
    }

    // One frame; the colours at the middle of the three thirds.
    std::vector<Pixel> drawFrame() {
        driver->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        // No camera: every node registers, as the culler lets through what it sees.
        manager->registerSubtree(nullptr);
        manager->drawAll(nullptr, true, true);
        const std::vector<Pixel> pixels = screen_->readPixels();
        std::vector<Pixel> thirds;
        for (int column = 0; column < 3; ++column)
            thirds.push_back(screen_->at(pixels, kWidth * (2 * column + 1) / 6, kHeight / 2));
        return thirds;
    }

    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    boost::intrusive_ptr<GameSceneManager> manager;

private:
    std::unique_ptr<testsupport::MesaScreen> screen_;
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<lumora::video::IShader> shader_;
    std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>> nodes_;
    LayeredColladaFactory layeredFactory_;
};

TEST_F(LayeredNodesMesaTest, BehindAWallLayerTenIsHiddenElevenAndTwelveAreSeen) {
    addWall();
    const int32_t layers[] = {10, 11, 12};
    const Pixel colours[] = {kRed, kGreen, kBlue};
    for (int column = 0; column < 3; ++column)
        add<LayeredMeshSceneNode>(third(column, kBehind),
                                  material(std::to_string(column).c_str(), colours[column]))
            ->SetRenderLayer(layers[column]);
    EXPECT_EQ(drawFrame(), (std::vector<Pixel>{kGrey, kGreen, kBlue}));
}

// After a draw above layer 10 the depth-test bit goes back to what the renderer had: a renderer
// without depth test still shows through the wall in layer 3, one with it is hidden again.
TEST_F(LayeredNodesMesaTest, TheDepthTestOfARendererComesBackAsItWasAfterALayerElevenDraw) {
    addWall();
    auto flat = add<LayeredMeshSceneNode>(third(0, kBehind), material("flat", kRed, false));
    auto solid = add<LayeredMeshSceneNode>(third(1, kBehind), material("solid", kGreen));
    flat->SetRenderLayer(11);
    solid->SetRenderLayer(11);
    EXPECT_EQ(drawFrame(), (std::vector<Pixel>{kRed, kGreen, kGrey}));
    flat->SetRenderLayer(3);
    solid->SetRenderLayer(3);
    EXPECT_EQ(drawFrame(), (std::vector<Pixel>{kRed, kGrey, kGrey}));
}

TEST_F(LayeredNodesMesaTest, APickupShowsOverTheWallButNotItsShadow) {
    addWall();
    const boost::intrusive_ptr<lumora::scene::ISceneNode> pivot = group("shadow_PIVOT");
    const boost::intrusive_ptr<lumora::scene::ISceneNode> misnamed = group("Shadow");
    add<ShadowSceneNode>(third(0, kBehind), material("blob", kRed), pivot.get());
    add<ShadowSceneNode>(third(1, kBehind), material("coin", kGreen));
    add<ShadowSceneNode>(third(2, kBehind), material("gem", kBlue), misnamed.get());
    EXPECT_EQ(drawFrame(), (std::vector<Pixel>{kGrey, kGreen, kBlue}));
}

// A particle system in its render layer behind the wall: hidden in layer 10, seen in 11 and 12, and
// hidden again in 10, its renderer's depth test back on after the draws above 10.
TEST_F(LayeredNodesMesaTest, ParticlesInLayersAboveTenShowThroughTheWall) {
    addWall();
    LayeredParticleSystemSceneNode* particles = addParticles(material("sparks", kBlue));
    ASSERT_NE(particles, nullptr);
    ASSERT_EQ(particles->getParticleSystem()->particles.size(), 1u);
    const std::vector<std::pair<int32_t, Pixel>> cases = {{10, kGrey}, {11, kBlue}, {12, kBlue}, {10, kGrey}};
    for (const auto& [layer, middle] : cases) {
        SCOPED_TRACE(layer);
        particles->SetRenderLayer(layer);
        EXPECT_EQ(drawFrame(), (std::vector<Pixel>{kGrey, middle, kGrey}));
    }
}

} // namespace
