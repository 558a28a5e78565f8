// Skinned meshes drawn by the OpenGL ES 2.0 driver on the headless Mesa context: the shader path with
// its palette and weight mask, the processor path, and the bundled skinned model, read back.
#include "EngineEnvironment.h"
#include "ModelFileFixture.h"
#include "SkinningFixture.h"
#include "support/FsSandbox.h"
#include "support/GLDriverDoubles.h"
#include "support/HeadlessES2.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"

#include "lumora/collada/ISceneNodeAnimator.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/core/Timer.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/math/RowMatrixProduct.h"
#include "lumora/scene/IMeshSceneNode.h"
#include "lumora/scene/SceneNodeWalk.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShader.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using Pixel = testsupport::MesaScreen::Pixel;
using lumoratest::rowMatrix;

// The strip spans x 0..2, y 0..1: the screen shows exactly that, 32 pixels a unit.
constexpr int32_t kWidth = 64;
constexpr int32_t kHeight = 32;
constexpr int32_t kPixelsPerUnit = 32;
const video::SColor kClearColour(10, 200, 30, 255);
const Pixel kClear{10, 200, 30};
constexpr uint32_t kBones = 2;

// The vertex's colour is its skinned place, so that two ways of skinning can be compared pixel by pixel.
const std::string kPlacement = "varying vec4 colour;\n"
                               "void place(vec4 p) {\n"
                               "    colour = vec4(p.x * 0.5, p.y, 0.5, 1.0);\n"
                               "    gl_Position = vec4(p.x - 1.0, 2.0 * p.y - 1.0, 0.0, 1.0);\n"
                               "}\n";
const std::string kShaderSkinning = "attribute vec4 position;\n"
                                    "attribute vec4 skinindices;\n"
                                    "attribute vec4 skinweights;\n"
                                    "uniform mat4 bonematrices[2];\n"
                                    "uniform vec4 weightmask;\n" +
                                    kPlacement +
                                    "void main() {\n"
                                    "    vec4 w = skinweights * weightmask;\n"
                                    "    vec4 p = bonematrices[int(skinindices.x)] * position * w.x\n"
                                    "           + bonematrices[int(skinindices.y)] * position * w.y\n"
                                    "           + bonematrices[int(skinindices.z)] * position * w.z\n"
                                    "           + bonematrices[int(skinindices.w)] * position * w.w;\n"
                                    "    place(p);\n"
                                    "}\n";
// Vertices skinned already; the brightness keeps the program's one uniform in use.
const std::string kProcessorSkinning = "attribute vec4 position;\n"
                                       "uniform float brightness;\n" +
                                       kPlacement + "void main() { place(position * brightness); }\n";
// The imported box's view: x from -1.5 to 3, y from -1 to 2.5, in a flat colour.
constexpr float kBoxViewLeft = -1.5f;
constexpr float kBoxViewWidth = 4.5f;
constexpr float kBoxViewBottom = -1.0f;
constexpr float kBoxViewHeight = 3.5f;
const std::string kBoxView =
    "attribute vec4 position;\n"
    "uniform float brightness;\n"
    "varying vec4 colour;\n"
    "void main() {\n"
    "    vec4 p = position * brightness;\n"
    "    colour = vec4(1.0, 1.0, 1.0, 1.0);\n"
    "    gl_Position = vec4((p.x + 1.5) / 2.25 - 1.0, (p.y + 1.0) / 1.75 - 1.0, 0.0, 1.0);\n"
    "}\n";
const char* const kColourFragment =
    "precision mediump float;\nvarying vec4 colour;\nvoid main() { gl_FragColor = colour; }\n";

class SkinningMesaTest : public lumoratest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::openES2Screen(screen_, functions_, driver_, {kWidth, kHeight}, kClearColour);
        ASSERT_TRUE(driver_);
        root_->addChild(bone1_);
        bone1_->addChild(bone2_);
        bone2_->absolute.setTranslation(core::vector3df(1, 0, 0));
    }
    void TearDown() override {
        mesh_.reset();
        database_ = CColladaDatabase(); // its buffers are the driver's
        driver_->setMaterial(nullptr, nullptr);
        driver_.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    boost::intrusive_ptr<video::IShader> shader(const char* name, const std::string& vertex) {
        const auto file = [](const char* text, const char* fileName) {
            return boost::intrusive_ptr<io::IReadFile>(
                new io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), fileName, false));
        };
        const std::string vertexFile = std::string(name) + ".vs";
        return driver_->getGLSLShaderManager()->createShader(name, vertexFile.c_str(), "", "colour.fs", "",
                                                             file(vertex.c_str(), vertexFile.c_str()).get(),
                                                             file(kColourFragment, "colour.fs").get());
    }

    // A material of the renderer parameters "Bone Matrices", "Weight Mask" and "brightness" (1), each
    // bound to the shader's parameter of its type.
    boost::intrusive_ptr<video::CMaterial> material(const boost::intrusive_ptr<video::IShader>& program) {
        const uint8_t types[] = {video::ESPT_BONE_MATRICES, video::ESPT_WEIGHT_MASK, video::ESPT_CONSTANT};
        std::vector<uint16_t> ids;
        for (uint32_t stage = 0; stage < video::IShader::kStageCount; ++stage)
            for (uint16_t i = program->getAutomaticParameterCount(stage);
                 i < program->getParameterCount(stage); ++i)
                for (uint16_t id = 0; id < 3; ++id)
                    if (program->getParameters(stage)[i].Type == types[id]) ids.push_back(id);
        boost::intrusive_ptr<video::CMaterial> made = video::CMaterial::allocate(
            testsupport::RendererBuilder()
                .parameter("Bone Matrices", video::ESPT_BONE_MATRICES, video::ESPVT_FLOAT4X4, kBones)
                .parameter("Weight Mask", video::ESPT_WEIGHT_MASK, video::ESPVT_FLOAT4)
                .parameter("brightness", video::ESPT_CONSTANT, video::ESPVT_FLOAT)
                .technique("Default")
                .pass(program, ids)
                .build(driver_.get(), "skinning"),
            "skinning", 0);
        EXPECT_TRUE(made->setParameter(2, 0, 1.0f));
        return made;
    }

    void load(const std::string& image) {
        database_ = CColladaDatabase(lumoratest::loadImageInMemory(image));
        mesh_ = CSkinnedMesh::create(database_, driver_.get(), database_.getController(0));
        ASSERT_TRUE(mesh_);
        mesh_->setSkeletonRoot(root_.get());
    }

    // The image's skinned mesh with a material of the skinning shader; answers the shader.
    boost::intrusive_ptr<video::IShader> loadForTheShader(const std::string& image) {
        load(image);
        const boost::intrusive_ptr<video::IShader> program = shader("skinning", kShaderSkinning);
        if (program && mesh_) mesh_->setMaterial(0, material(program), nullptr);
        return program;
    }

    // One frame of the mesh's buffer as its node draws it.
    std::vector<Pixel> drawFrame() {
        driver_->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        mesh_->setDirty(SSkinningState::ESF_FRAME);
        mesh_->applyTransformation(driver_.get(), core::matrix4());
        mesh_->onPrepareBufferForRendering(1, driver_.get(), 0);
        driver_->setMaterial(mesh_->getMaterial(0), mesh_->getMaterialVertexAttributeMap(0));
        driver_->drawMeshBuffer(mesh_->getMeshBuffer(0));
        return screen_->readPixels();
    }

    // Drawn pixels left and right of x = 1, a few pixels away from it.
    static void countHalves(const std::vector<Pixel>& pixels, size_t& left, size_t& right) {
        constexpr int32_t kMargin = 2;
        left = right = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x) {
                if (pixels[size_t(y * kWidth + x)] == kClear) continue;
                if (x < kPixelsPerUnit - kMargin) ++left;
                if (x > kPixelsPerUnit + kMargin) ++right;
            }
    }

    void bendBone2() { bone2_->absolute = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, 0, 0}); }

    boost::intrusive_ptr<CSkinnedMesh> mesh_;
    CColladaDatabase database_;
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver_;
    boost::intrusive_ptr<scene::ISceneNode> root_ = new scene::CEmptySceneNode(-1);
    boost::intrusive_ptr<lumoratest::BoneNode> bone1_ = new lumoratest::BoneNode("bone1");
    boost::intrusive_ptr<lumoratest::BoneNode> bone2_ = new lumoratest::BoneNode("bone2");

private:
    std::unique_ptr<testsupport::MesaScreen> screen_;
    video::detail::CProgrammableGLFunctionPointerSet functions_;
};

TEST_F(SkinningMesaTest, TheShaderBendsTheStripAndReadsThePaletteAndWeightMask) {
    const boost::intrusive_ptr<video::IShader> program =
        loadForTheShader(bdae::databaseImage(bdae::twoBoneStrip()));
    ASSERT_TRUE(program);

    size_t left = 0;
    size_t right = 0;
    countHalves(drawFrame(), left, right);
    ASSERT_NE(dynamic_cast<detail::CHardwareMatrixSkinTechnique*>(mesh_->getSkinBuffer(0).technique),
              nullptr);
    EXPECT_GT(left, 0u);
    EXPECT_GT(right, 0u);

    // Bone 2 a quarter turn about z at x = 1: the far square folds up onto the near one.
    bendBone2();
    const std::vector<Pixel> bent = drawFrame();
    countHalves(bent, left, right);
    EXPECT_GT(left, 0u);
    EXPECT_EQ(right, 0u);

    const GLuint name = static_cast<const video::CGLSLShader&>(*program).getProgram();
    GLfloat mask[4] = {};
    glGetUniformfv(name, glGetUniformLocation(name, "weightmask"), mask);
    EXPECT_EQ(std::vector<float>(mask, mask + 4), std::vector<float>({1, 1, 0, 0}));
    // Bone 2's palette entry: back from its bind place (x - 1), then the turn at x = 1.
    const core::matrix4 expected = rowMatrix({0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {1, -1, 0});
    GLfloat palette[16] = {};
    glGetUniformfv(name, glGetUniformLocation(name, "bonematrices[1]"), palette);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(palette[i], expected[i], 1e-6f) << i;
}

TEST_F(SkinningMesaTest, TheProcessorAndTheShaderDrawTheSameBentStrip) {
    load(bdae::databaseImage(bdae::twoBoneStrip()));
    bendBone2();
    const boost::intrusive_ptr<video::IShader> hardware = shader("skinning", kShaderSkinning);
    const boost::intrusive_ptr<video::IShader> processor = shader("processor", kProcessorSkinning);
    ASSERT_TRUE(hardware && processor);
    mesh_->setMaterial(0, material(hardware), nullptr);
    const std::vector<Pixel> byShader = drawFrame();
    mesh_->setMaterial(0, material(processor), nullptr);
    const std::vector<Pixel> byProcessor = drawFrame();
    ASSERT_NE(dynamic_cast<detail::CSoftwareSkinTechnique*>(mesh_->getSkinBuffer(0).technique), nullptr);

    size_t drawn = 0;
    size_t apart = 0;
    for (size_t i = 0; i < byShader.size(); ++i) {
        const Pixel a = byShader[i];
        const Pixel b = byProcessor[i];
        apart += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
        drawn += !(a == kClear);
    }
    EXPECT_EQ(apart, 0u);
    // The folded strip covers the near unit square: half the screen.
    EXPECT_GT(drawn, size_t(kWidth * kHeight / 2 - 2 * (kWidth + kHeight)));
    EXPECT_LT(drawn, size_t(kWidth * kHeight / 2 + 2 * kHeight));
}

TEST_F(SkinningMesaTest, TheBundledSkinnedModelDraws) {
    std::ifstream in(SKINNED_STRIP_MODEL, std::ios::binary);
    ASSERT_TRUE(in) << SKINNED_STRIP_MODEL;
    ASSERT_TRUE(
        loadForTheShader(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>())));
    size_t left = 0;
    size_t right = 0;
    countHalves(drawFrame(), left, right);
    EXPECT_GT(left, size_t(kPixelsPerUnit * kHeight / 2));
    EXPECT_GT(right, size_t(kPixelsPerUnit * kHeight / 2));
}

// Whether the point lies inside the imported box (1 wide and deep, 2 tall, standing on the origin)
// posed at share f of its clip (f of a quarter turn about z, moved 2f along x), by the margin or more.
bool insidePosedBox(float x, float y, float f, float margin) {
    const float angle = f * float(M_PI) / 2.0f;
    const float c = std::cos(angle), s = std::sin(angle);
    const float qx = x - 2.0f * f, qy = y;
    const float localX = c * qx + s * qy, localY = -s * qx + c * qy;
    return std::abs(localX) < 0.5f - margin && localY > margin && localY < 2.0f - margin;
}

// The skinned, animated box imported from its Collada source, played frame by frame and skinned on
// the processor: at 0, 250 and 750 ms and at 1250 ms, past the clip's end where play wraps to 250 ms,
// every pixel well inside the hand-posed box is drawn and every one well outside is not.
TEST_F(SkinningMesaTest, TheImportedBoxIsDrawnWhereItsClipPutsItAndWrapsPastItsEnd) {
    // Read through a device's file system, as the game reads it: its clip streams from the file.
    std::ifstream in(std::string(BUNDLE_MODELS "/") + "skinned_box.bdae", std::ios::binary);
    ASSERT_TRUE(in);
    testsupport::FsSandbox sandbox;
    sandbox.write("bundle/skinned_box.bdae", std::string(std::istreambuf_iterator<char>(in), {}));
    const boost::intrusive_ptr<lumoratest::ModelDevice> device(new lumoratest::ModelDevice(sandbox.fs()));
    const boost::intrusive_ptr<CRootSceneNode> root = CColladaDatabase::constructScene(
        driver_.get(), "skinned_box.bdae", CColladaDatabase::kBuildAnimator, nullptr);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->getAnimators().size(), 1u);
    scene::IMeshSceneNode* meshNode = nullptr;
    scene::SSceneNodeWalker::walk(root.get(), [&](scene::ISceneNode* node) {
        if (!meshNode) meshNode = dynamic_cast<scene::IMeshSceneNode*>(node);
        return meshNode ? scene::EWalkStep::SKIP : scene::EWalkStep::DESCEND;
    });
    ASSERT_NE(meshNode, nullptr);
    mesh_ = dynamic_cast<CSkinnedMesh*>(meshNode->getMesh().get());
    ASSERT_TRUE(mesh_);
    const boost::intrusive_ptr<video::IShader> program = shader("box", kBoxView);
    ASSERT_TRUE(program);
    mesh_->setMaterial(0, material(program), nullptr);

    constexpr float kMargin = 0.15f;
    const struct {
        uint32_t ms;
        float share;
    } times[] = {{0, 0.0f}, {250, 0.25f}, {750, 0.75f}, {1250, 0.25f}};
    uint32_t played = 0;
    for (const auto& t : times) {
        SCOPED_TRACE(t.ms);
        os::Timer::tick(); // a new frame: the processor skins once a frame
        root->getAnimators().front()->animateNode(root.get(), t.ms - played);
        played = t.ms;
        root->refreshAbsolutePosition(true);
        const std::vector<Pixel> pixels = drawFrame();
        ASSERT_NE(dynamic_cast<detail::CSoftwareSkinTechnique*>(mesh_->getSkinBuffer(0).technique), nullptr);
        size_t inside = 0, wrong = 0;
        for (int32_t py = 0; py < kHeight; ++py)
            for (int32_t px = 0; px < kWidth; ++px) {
                const float x = kBoxViewLeft + (px + 0.5f) * kBoxViewWidth / kWidth;
                const float y = kBoxViewBottom + (py + 0.5f) * kBoxViewHeight / kHeight;
                const bool drawn = !(pixels[size_t(py * kWidth + px)] == kClear);
                if (insidePosedBox(x, y, t.share, kMargin)) {
                    ++inside;
                    wrong += !drawn;
                } else if (!insidePosedBox(x, y, t.share, -kMargin)) {
                    wrong += drawn;
                }
            }
        EXPECT_GT(inside, size_t(40)) << "the box covers a good part of the view";
        EXPECT_EQ(wrong, 0u);
    }
}

} // namespace
