// Particle-system nodes drawn by the OpenGL ES 2.0 driver on the headless Mesa context, read back.
#include "EngineEnvironment.h"
#include "ModelFileFixture.h"
#include "bdae/DatabaseWriter.h"
#include "bdae/SheetEffect.h"
#include "support/GLDriverDoubles.h"
#include "support/HeadlessES2.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/collada/InstanceRecords.h"
#include "lumora/collada/ParticleSystemSceneNode.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/EngineFactory.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::video;
using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
// This colour matches none of the four texels of the sheet, so counting exact pixel values
// separates background from quad.
const SColor kClearColour(10, 200, 30, 255);
const Pixel kClearPixel{10, 200, 30};

// Positions go to clip space as they are, with no matrix, so a quad from -0.5 to 0.5 covers half
// the screen each way.
const char* const kVertex = "attribute vec4 position;\nattribute vec2 texcoord0;\nvarying vec2 uv;\n"
                            "void main() { gl_Position = position; uv = texcoord0; }\n";
const char* const kFragment = "precision mediump float;\nuniform sampler2D picture;\nvarying vec2 uv;\n"
                              "void main() { gl_FragColor = texture2D(picture, uv); }\n";
// A 2 x 2 sheet, rows bottom first: red, green; blue, white. Frame 2 (row 1, column 0) is blue.
const uint8_t kSheet[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};

// Runs the particle renderers against a working OpenGL ES context and checks pixels. SetUp opens
// the screen, driver, scene manager and material; a test then calls emit for a node with one live
// particle, draws it with draw or drawThroughScene, and counts or samples the colours read back.
class ParticleMesaTest : public lumoratest::EngineTest {
protected:
    // A fatal failure here skips the test body, but gtest still runs TearDown, which therefore has
    // to cope with members that were never set.
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::openES2Screen(screen_, functions_, driver, {kWidth, kHeight}, kClearColour);
        ASSERT_TRUE(driver);
        scene = CEngineFactory::getInstance()->createSceneManager(driver, nullptr);
        ASSERT_TRUE(scene);
        makeMaterial();
    }
    // Releases from the users down to the context: nodes and material, then the scene, the shared
    // buffers and the texture, then the driver. GL objects can be deleted only while their context
    // exists, so screen_ goes after everything that holds them.
    void TearDown() override {
        roots_.clear();
        material.reset();
        // Clears the driver's current material, which could otherwise still refer to the one just
        // released.
        if (driver) driver->setMaterial(nullptr, nullptr);
        scene.reset();
        IParticleSystemSceneNode::releaseSharedRenderData();
        texture_.reset();
        // The name is 0 when SetUp stopped before the texture was created.
        if (textureName_) glDeleteTextures(1, &textureName_);
        driver.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    // The parameter name "picture" has to match the sampler uniform in the fragment shader. It is
    // the one parameter of the renderer, so index 0 in setParameter puts the sheet texture there.
    void makeMaterial() {
        CGLSLShaderManager* shaders = driver->getGLSLShaderManager();
        const boost::intrusive_ptr<IShader> shader =
            shaders->createShader("sheet", "sheet.vs", "", "sheet.fs", "", file(kVertex, "sheet.vs").get(),
                                  file(kFragment, "sheet.fs").get());
        ASSERT_TRUE(shader);
        glGenTextures(1, &textureName_);
        glBindTexture(GL_TEXTURE_2D, textureName_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, kSheet);
        // One level is uploaded, and GL's default minifying filter wants mipmaps: without this
        // line the texture would be incomplete and sample as black. Nearest filtering also keeps
        // neighbouring texels from blending, so a drawn pixel equals its texel exactly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        texture_ = new testsupport::GLTextureDouble(driver.get(), textureName_, 2, 2);
        const boost::intrusive_ptr<CMaterialRenderer> renderer =
            testsupport::RendererBuilder()
                .parameter("picture", ESPT_TEXTURE, ESPVT_SAMPLER2D)
                .technique("Default")
                .pass(shader, std::vector<uint16_t>{0})
                .build(driver.get(), "sheet");
        material = CMaterial::allocate(renderer, "sheet", 0);
        ASSERT_TRUE(material->setParameter(0, 0, static_cast<ITexture*>(texture_.get())));
        texture_->bind(0, 0);
    }

    static boost::intrusive_ptr<io::IReadFile> file(const char* text, const char* name) {
        return new io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }

    // The bundled effect with an emitter of the kind, its one particle born.
    CParticleSystemSceneNode* emit(uint8_t kind) {
        const bdae::SDatabaseSource source = bdae::sheetEffect(kind);
        const CColladaDatabase database(lumoratest::loadImageInMemory(bdae::databaseImage(source)));
        // roots_ owns the scene, so the raw node pointer returned below stays good until TearDown
        // clears it.
        roots_.push_back(database.constructSceneFromDatabase(driver.get(), 0));
        if (!roots_.back() || roots_.back()->getParticleSystems().empty()) return nullptr;
        auto* particles =
            dynamic_cast<CParticleSystemSceneNode*>(roots_.back()->getParticleSystems().front().get());
        if (!particles) return nullptr;
        particles->setSceneManager(scene.get());
        particles->addMaterial(material);
        particles->bindAnimations(true, ps::SProcessBufferSettings());
        // Animations are bound before the first step, and 100 ms is the time in which the effect
        // bears its single particle.
        particles->animate(100.0f);
        return particles;
    }

    // Calls the node's render directly, without the scene manager's lists, so a test can tell a
    // drawing failure from a registration failure.
    std::vector<Pixel> draw(CParticleSystemSceneNode& node) {
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        node.render(0);
        // Geometry still held in a batch has to reach GL before the pixels are read.
        driver->flushBatch();
        return screen_->readPixels();
    }

    // The node registered as the culler would register it, then the manager's lists drawn.
    std::vector<Pixel> drawThroughScene(CParticleSystemSceneNode& node) {
        driver->clearBuffers(ECB_COLOR | ECB_DEPTH);
        node.registerPart(0);
        scene->drawRenderLists(driver.get(), true);
        driver->flushBatch();
        return screen_->readPixels();
    }

    const testsupport::MesaScreen& screen() const { return *screen_; }

    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
    boost::intrusive_ptr<scene::CSceneManager> scene;
    boost::intrusive_ptr<CMaterial> material;

private:
    std::unique_ptr<testsupport::MesaScreen> screen_;
    // Filled along with the driver in SetUp; as a member it still exists when TearDown releases
    // the driver.
    video::detail::CProgrammableGLFunctionPointerSet functions_;
    GLuint textureName_ = 0;
    boost::intrusive_ptr<testsupport::GLTextureDouble> texture_;
    std::vector<boost::intrusive_ptr<CRootSceneNode>> roots_;
};

TEST_F(ParticleMesaTest, ABillboardShowsItsSheetFrame) {
    CParticleSystemSceneNode* node = emit(0);
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(node->getParticleSystem()->particles.size(), 1u);
    const std::vector<Pixel> pixels = draw(*node);
    // The unturned quad spans half the screen each way: a quarter of the pixels.
    EXPECT_EQ(static_cast<size_t>(std::count(pixels.begin(), pixels.end(), Pixel{0, 0, 255})),
              static_cast<size_t>(kWidth * kHeight / 4));
    // The quad's 32 x 16 = 512 pixels lie around the centre, so (32, 16) is inside and (2, 2)
    // outside. The extra parentheses keep the commas within the braces from splitting the macro's
    // argument.
    EXPECT_TRUE((screen().at(pixels, kWidth / 2, kHeight / 2) == Pixel{0, 0, 255}));
    EXPECT_TRUE((screen().at(pixels, 2, 2) == kClearPixel));
}

TEST_F(ParticleMesaTest, TheSceneManagerDrawsTheParticlesInItsTransparentPass) {
    CParticleSystemSceneNode* node = emit(0);
    ASSERT_NE(node, nullptr);
    // The count must equal the 512 of a direct draw: a node registered twice would not change it,
    // but one missing from the lists would leave it at 0.
    const std::vector<Pixel> pixels = drawThroughScene(*node);
    EXPECT_EQ(static_cast<size_t>(std::count(pixels.begin(), pixels.end(), Pixel{0, 0, 255})),
              static_cast<size_t>(kWidth * kHeight / 4));
    // Hidden, it registers nothing and the screen stays clear.
    node->setVisible(false);
    // This is a second pass over the same manager, so an entry left over from the first would show
    // up here as blue pixels.
    const std::vector<Pixel> hidden = drawThroughScene(*node);
    EXPECT_EQ(static_cast<size_t>(std::count(hidden.begin(), hidden.end(), kClearPixel)),
              static_cast<size_t>(kWidth * kHeight));
}

TEST_F(ParticleMesaTest, KindTwoDrawsNothing) {
    CParticleSystemSceneNode* node = emit(2);
    ASSERT_NE(node, nullptr);
    // A particle is there to draw: the kind alone leaves the screen clear.
    ASSERT_EQ(node->getParticleSystem()->particles.size(), 1u);
    const std::vector<Pixel> pixels = draw(*node);
    EXPECT_EQ(static_cast<size_t>(std::count(pixels.begin(), pixels.end(), kClearPixel)),
              static_cast<size_t>(kWidth * kHeight));
}

TEST_F(ParticleMesaTest, KindThreeDrawsWithNormals) {
    CParticleSystemSceneNode* node = emit(3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getParticleSystem()->vertexAttributeMask, 0x30003);
    const std::vector<Pixel> pixels = draw(*node);
    // The shader reads no normals, so the wider vertex layout must leave position and texcoord0
    // readable: the centre still shows the blue frame.
    EXPECT_TRUE((screen().at(pixels, kWidth / 2, kHeight / 2) == Pixel{0, 0, 255}));
}

} // namespace
