// The post effects of the sample shader pack drawn by the game's scene manager through the OpenGL ES
// 2.0 driver on the headless Mesa screen, read back: the scene goes through the effect, the nodes of
// pass 10 are drawn over it.
// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "ConstantsScope.h"
#include "core/constants/ConstantsTable.h"
#include "engine/postfx/PostEffects.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "lumora/DatabaseMeshDouble.h"
#include "lumora/EngineEnvironment.h"
#include "lumora/ModelFileFixture.h"
#include "support/CapturingLogger.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"
#include "support/TriangleMeshWriter.h"

#include "lumora/io/IFileSystem.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"
#include "twf/task/TaskHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using Pixel = testsupport::MesaScreen::Pixel;
using MaterialPtr = boost::intrusive_ptr<video::CMaterial>;

// Channels of 0 or 255 come through a 5-6-5 texture unchanged, so these colours can be compared
// exactly; the grey used further down needs a tolerance.
const Pixel kRed{255, 0, 0};
const Pixel kGreen{0, 255, 0};
const Pixel kBlue{0, 0, 255};
const Pixel kWhite{255, 255, 255};
const Pixel kBlack{0, 0, 0};
const video::SColor kClearColour(0, 0, 0, 255);

// Positions through the driver's matrices, so that drawing into the offscreen target turns with it.
const char* const kVertex = "attribute vec4 position;\nuniform mat4 WorldViewProjectionMatrix;\n"
                            "void main() { gl_Position = WorldViewProjectionMatrix * position; }\n";
// The uniform's name must match the "tint" parameter that material() declares.
const char* const kFragment =
    "precision mediump float;\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";

// A clip-space rectangle as two triangles.
boost::intrusive_ptr<scene::CMeshBuffer> rectangle(float left, float bottom, float right, float top) {
    // The corners run bottom left, bottom right, top left, top right. Triangles 0-1-2 and 2-1-3
    // share the diagonal from 1 to 2 and both wind counter-clockwise, so the two halves face the
    // same way.
    return testsupport::writeTriangleMesh(
               {{{left, bottom, 0}, {right, bottom, 0}, {left, top, 0}, {right, top, 0}}, {0, 1, 2, 2, 1, 3}})
        ->getMeshBuffer(0);
}

// The engine device of the test: the sandbox's file system with the build's shader pack mounted as the
// game mounts it, and the ES 2.0 driver on the Mesa context.
class MesaDevice : public lumoratest::ModelDevice {
public:
    MesaDevice(twf::Fs& fs, const video::detail::CProgrammableGLFunctionPointerSet& functions,
               const core::dimension2d<int32_t>& size)
        : ModelDevice(fs) {
        // One object under two pointers: the typed one lets the tests call the double's own
        // methods, and driver_ is the base class's pointer to the same driver.
        driver = new testsupport::OpenGLES2DriverDouble(functions, size, this);
        driver_ = driver;
        fileSystem_->addZipFileArchive(SAMPLE_SHADER_PACK, true, true, 1);
    }
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
};

class PostEffectsMesaTest : public lumoratest::EngineTest {
protected:
    // Whatever holds GL objects goes while the driver and the context still exist: first the
    // effects, nodes, scene manager and shader, then the device with its driver, and the screen
    // last.
    void TearDown() override {
        PostEffects::Destroy();
        nodes_.clear();
        manager_.reset();
        shader_.reset();
        // The driver may still hold the last material drawn, so it is told to let go before the
        // device is released. The device is null when start() stopped at the check of the screen.
        if (device_) device_->driver->setMaterial(nullptr, nullptr);
        device_.reset();
        screen_.reset();
        EngineTest::TearDown();
    }

    // The screen, the driver and the scene manager at the size; the post effects made as the game's
    // loading step makes them, with the effect active.
    void start(int32_t width, int32_t height, int32_t effect) {
        width_ = width;
        height_ = height;
        screen_.reset(new testsupport::MesaScreen(width, height));
        ASSERT_TRUE(screen_->ready());
        // GL entry points are loaded once the screen has a context, and before the device, whose
        // driver is constructed with them.
        ASSERT_TRUE(video::detail::loadProgrammableGLFunctions(functions_));
        device_ = new MesaDevice(sandbox_.fs(), functions_, {width, height});
        ASSERT_TRUE(driver()->genericDriverInit({width, height}));
        driver()->setClearColor(kClearColour);
        // Both sources are read from memory, so the sandbox needs no shader files for the scene's
        // own materials. The driver has to be initialised by now.
        shader_ = driver()->getGLSLShaderManager()->createShader("tinted", "tinted.vs", "", "tinted.fs", "",
                                                                 file(kVertex, "tinted.vs").get(),
                                                                 file(kFragment, "tinted.fs").get());
        ASSERT_TRUE(shader_);
        manager_ = new GameSceneManager(driver(), nullptr, new scenetest::RecordingCuller());
        manager_->SetPostEffectsEnabled(true);
        constants_.setInt(ConstantId::PostEffects, 1);
        // The archive is mounted before PostEffects::Create, so that the effects' files can be
        // found when the effects are made.
        ASSERT_TRUE(device_->getFileSystem()->addZipFileArchive(
            "/shaders/postProcess/posteffects_shaders.pak", true, true, 1));
        ASSERT_TRUE(PostEffects::Create(driver()));
        // Takes an effect's index or PostEffects::kNoEffect, which leaves the scene without an
        // effect.
        effects().SetActiveEffect(effect);
    }

    static boost::intrusive_ptr<io::IReadFile> file(const char* text, const char* name) {
        // strlen leaves the terminating zero out of the file's length.
        return new io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }

    testsupport::OpenGLES2DriverDouble* driver() const { return device_->driver.get(); }
    // Valid between a completed start() and TearDown, since it dereferences the instance that
    // PostEffects::Create makes and Destroy removes.
    PostEffects& effects() const { return *PostEffects::GetInstance(); }

    MaterialPtr material(const Pixel& colour) {
        // The counter gives each renderer a name of its own (tint1, tint2 and so on), so two
        // materials made in one test do not share a renderer name. "tint" is the one parameter
        // declared, hence the index 0 that paint() writes to.
        const boost::intrusive_ptr<video::CMaterialRenderer> renderer =
            testsupport::RendererBuilder()
                .parameter("tint", video::ESPT_CONSTANT, video::ESPVT_FLOAT4)
                .technique("Default")
                .pass(shader_, std::vector<uint16_t>{0})
                .build(driver(), ("tint" + std::to_string(++materials_)).c_str());
        MaterialPtr made = video::CMaterial::allocate(renderer, "tinted", 0);
        paint(made, colour);
        return made;
    }
    static void paint(const MaterialPtr& material, const Pixel& colour) {
        // Maps channels from 0..255 to the shader's 0..1, so 128 becomes about 0.502, with alpha
        // fixed at 1. Nodes refer to the material by pointer, so repainting it changes what a node
        // already in the scene shows in the next frame.
        material->setParameter(0, 0,
                               core::vector4df(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1));
    }

    // A node of the rectangle in the render layer (3: the scene; 10: over the post effect).
    void add(const boost::intrusive_ptr<scene::CMeshBuffer>& buffer, const MaterialPtr& with,
             int32_t layer = 3) {
        boost::intrusive_ptr<lumoratest::DatabaseMeshDouble> mesh(new lumoratest::DatabaseMeshDouble());
        // One buffer and one material, matched by their position in the two lists.
        mesh->buffers = {buffer};
        mesh->materials = {with};
        boost::intrusive_ptr<LayeredMeshSceneNode> node(new LayeredMeshSceneNode(
            mesh, nullptr, 0, core::vector3df(), core::quaternion(), core::vector3df(1, 1, 1)));
        node->SetRenderLayer(layer);
        manager_->getRootSceneNode()->addChild(node);
        // A second reference beside the scene graph's, dropped in TearDown before the scene
        // manager goes.
        nodes_.push_back(node);
    }

    // Red top left, green top right, blue bottom left, white bottom right.
    void addQuadrants() {
        // Clip space has y pointing up, so the rectangle from (-1, 0) to (0, 1) is the top left
        // quarter. Four different colours make a flipped, mirrored or turned picture show up as a
        // mismatch.
        add(rectangle(-1, 0, 0, 1), material(kRed));
        add(rectangle(0, 0, 1, 1), material(kGreen));
        add(rectangle(-1, -1, 0, 0), material(kBlue));
        add(rectangle(0, -1, 1, 0), material(kWhite));
    }

    std::vector<Pixel> drawFrame() {
        // The order matters: the buffers are cleared, the nodes are registered for this frame, and
        // then they are drawn. Reading the pixels comes last, so the result holds the effect and
        // the nodes drawn over it.
        driver()->clearBuffers(video::ECB_COLOR | video::ECB_DEPTH);
        manager_->registerSubtree(nullptr);
        manager_->drawAll(nullptr, true, true);
        return screen_->readPixels();
    }

    // The pixel at the fractions of the screen's width and height from its top-left corner.
    Pixel at(const std::vector<Pixel>& pixels, float x, float y) const {
        // The rows read back start at the bottom, hence the flip. On a 480 by 320 screen, (0.25,
        // 0.25) is column 120 and row 80 from the top, which is row 239 of the pixels. The
        // fractions must stay below 1: 1.0 would give column 480, one past the last.
        const int32_t column = int32_t(x * float(width_));
        const int32_t rowFromTop = int32_t(y * float(height_));
        return screen_->at(pixels, column, height_ - 1 - rowFromTop);
    }

    // The quadrants seen near the middle of each and near each outer corner.
    std::vector<Pixel> quadrants(const std::vector<Pixel>& pixels) const {
        // Four centres first, then four corners, both in the order top left, top right, bottom
        // left, bottom right. The corner samples catch a picture that does not reach the edges:
        // 0.02 of 480 by 320 is column 9 and row 6.
        return {at(pixels, 0.25f, 0.25f), at(pixels, 0.75f, 0.25f), at(pixels, 0.25f, 0.75f),
                at(pixels, 0.75f, 0.75f), at(pixels, 0.02f, 0.02f), at(pixels, 0.98f, 0.02f),
                at(pixels, 0.02f, 0.98f), at(pixels, 0.98f, 0.98f)};
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    gametest::ConstantsScope constants_{ConstantId::PostEffects};
    // Declared before the screen and the device, so by member order it would be destroyed after
    // them; TearDown resets it explicitly to release it first.
    boost::intrusive_ptr<GameSceneManager> manager_;

protected:
    const twf::TaskHandler<CPU_GRAPHICS_TASK> frameThread_;
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    testsupport::FsSandbox sandbox_;
    std::unique_ptr<testsupport::MesaScreen> screen_;
    video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<MesaDevice> device_;
    boost::intrusive_ptr<video::IShader> shader_;
    std::vector<boost::intrusive_ptr<scene::ISceneNode>> nodes_;
    int materials_ = 0;
};

// Matches the order of quadrants(): the four centres, then the four corners in the same colours.
const std::vector<Pixel> kQuadrants = {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite};

TEST_F(PostEffectsMesaTest, AtFourEightyByThreeTwentyTheCaptureTakesASmallTextureAndRadialBlurCentresOnIt) {
    start(480, 320, kRadialBlurEffect);
    ASSERT_TRUE(effects().GetColorTexture());
    EXPECT_EQ(effects().GetColorTexture()->getSize(), (core::dimension2d<uint32_t>(512, 512)));
    EXPECT_EQ(effects().GetColorTexture()->getPixelFormat(), video::EPF_R5G6B5);
    EXPECT_TRUE(effects().GetRenderTarget());
    // The part of the texture that the screen covers: 480 / 512 = 0.9375 across and 320 / 512 =
    // 0.625 down.
    EXPECT_FLOAT_EQ(effects().GetLayout().uv1.X, 0.9375f);
    EXPECT_FLOAT_EQ(effects().GetLayout().uv1.Y, 0.625f);
    PostEffect* blur = effects().GetEffect(kRadialBlurEffect);
    // Apply writes the effect's values into its material, so it has to run before the parameter is
    // read.
    blur->Apply();
    const video::CMaterial& material = *blur->GetMaterial();
    core::vector2df centre;
    ASSERT_TRUE(material.getParameter(material.getRenderer()->getParameterID("center"), 0, centre));
    // The middle of the covered part, not of the texture: 0.9375 / 2 = 0.46875 and 0.625 / 2 =
    // 0.3125.
    EXPECT_FLOAT_EQ(centre.X, 0.46875f);
    EXPECT_FLOAT_EQ(centre.Y, 0.3125f);
}

TEST_F(PostEffectsMesaTest, NullReproducesTheScene) {
    start(480, 320, kNullEffect);
    addQuadrants();
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

// Filter with a scale of 0 blacks the scene out; the pass-10 node keeps its colour.
TEST_F(PostEffectsMesaTest, APassTenNodeIsDrawnOverTheEffectUntouched) {
    start(480, 320, kFilterEffect);
    addQuadrants();
    // Clip space from -0.5 to 0.5 is the screen from 0.25 to 0.75, so the sample at 0.5 falls
    // inside this node and those at 0.1 and 0.9 fall outside it.
    add(rectangle(-0.5f, -0.5f, 0.5f, 0.5f), material(kGreen), 10);
    // The mapping's address points at the live variable, so writing through it before drawing is
    // enough for the next frame to use the new scale.
    auto& mappings = effects().GetTweakable().getRootGroup().mappings;
    *static_cast<float*>(mappings.at("Filter_scale").address) = 0.0f;
    const std::vector<Pixel> pixels = drawFrame();
    EXPECT_EQ(at(pixels, 0.5f, 0.5f), kGreen);
    EXPECT_EQ(at(pixels, 0.1f, 0.1f), kBlack);
    EXPECT_EQ(at(pixels, 0.9f, 0.9f), kBlack);
}

TEST_F(PostEffectsMesaTest, FlashFreezesTheFrameAfterEachActivation) {
    start(480, 320, kFlashEffect);
    const MaterialPtr paintLayer = material(kRed);
    add(rectangle(-1, -1, 1, 1), paintLayer);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kRed);
    // The node is now blue, yet the next two frames must still show the red captured by the first
    // one.
    paint(paintLayer, kBlue);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kRed);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kRed);
    // Activating the effect that is already active counts as a new activation: the next frame
    // captures the scene afresh, now blue, and freezes again.
    effects().SetActiveEffect(kFlashEffect);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kBlue);
    paint(paintLayer, kGreen);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kBlue);
}

TEST_F(PostEffectsMesaTest, WithoutAnActiveEffectNoTargetIsPushedAndNothingIsDrawnOver) {
    start(480, 320, PostEffects::kNoEffect);
    addQuadrants();
    // Remembered to compare by identity: with an effect active, Begin would redirect the scene
    // into the capture target.
    video::IRenderTarget* screen = driver()->getCurrentRenderTarget();
    // Begin and Render are called by hand here, so that the target can be checked after each of
    // them, which drawFrame does not allow.
    effects().Begin();
    EXPECT_EQ(driver()->getCurrentRenderTarget(), screen);
    effects().Render();
    EXPECT_EQ(driver()->getCurrentRenderTarget(), screen);
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

// Screens larger than the texture in one direction are captured scaled down: the whole scene shows.
TEST_F(PostEffectsMesaTest, ATallScreenShowsTheWholeScene) {
    start(480, 800, kNullEffect);
    // A height of 800 does not fit into the 512 texture that the 480 by 320 screen gets, so the
    // next size up is expected.
    EXPECT_EQ(effects().GetColorTexture()->getSize(), (core::dimension2d<uint32_t>(1024, 1024)));
    addQuadrants();
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

TEST_F(PostEffectsMesaTest, AScreenLargerThanTheTextureShowsTheWholeScene) {
    start(2048, 1536, kNullEffect);
    // The texture stays at 1024 though both directions exceed it, so the scene must shrink by 2
    // across and 1.5 down. A capture that cropped instead would lose quadrants, which the samples
    // below would show.
    EXPECT_EQ(effects().GetColorTexture()->getSize(), (core::dimension2d<uint32_t>(1024, 1024)));
    addQuadrants();
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance) {
    // The tolerance applies to each channel separately, not to the sum of the differences.
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    // The failure carries the actual colour, converted to int so that the channels print as
    // numbers and not as characters.
    return ::testing::AssertionFailure()
           << "(" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b) << ")";
}

// Over an even grey every effect but Photo shows the grey (blurs, filters and bent coordinates of an
// even picture are the picture); Photo tones it sepia: (1.07, 0.74, 0.43) times the grey.
TEST_F(PostEffectsMesaTest, EveryEffectDrawsAnEvenGreySceneThroughItsShader) {
    start(480, 320, kNullEffect);
    add(rectangle(-1, -1, 1, 1), material(Pixel{128, 128, 128}));
    // A 5-bit channel has steps of 255 / 31, about 8.2, so 128 comes back as roughly 123 or 132
    // depending on rounding; both are within 8.
    constexpr int kR5G6B5Tolerance = 8;
    for (int32_t index = 0; index < kPostEffectCount; ++index) {
        // One start() serves the whole loop. Activating an effect also re-arms Flash, so it
        // captures the grey when its turn comes.
        effects().SetActiveEffect(index);
        // Sepia of 128: 1.07 * 128 = 136.96, 0.74 * 128 = 94.72 and 0.43 * 128 = 55.04, rounded to
        // 137, 95 and 55.
        const Pixel expected = index == kPhotoEffect ? Pixel{137, 95, 55} : Pixel{128, 128, 128};
        EXPECT_TRUE(near(at(drawFrame(), 0.5f, 0.5f), expected, kR5G6B5Tolerance)) << PostEffectName(index);
    }
}

// A value as the shader parameter of the effect's material holds it.
template <class Value> Value sent(PostEffect& effect, const char* name) {
    const video::CMaterial& material = *effect.GetMaterial();
    // Zero-initialised, so a parameter that cannot be read yields a defined value and a failure
    // with its name. Value must be of the parameter's own type, and Apply must have run for the
    // material to hold the current settings.
    Value value{};
    EXPECT_TRUE(material.getParameter(material.getRenderer()->getParameterID(name), 0, value)) << name;
    return value;
}

TEST_F(PostEffectsMesaTest, BlurSendsAFifthOfItsScaleAndFilterScalesItsWeights) {
    start(480, 320, kBlurEffect);
    PostEffect& blur = *effects().GetEffect(kBlurEffect);
    blur.Apply();
    // A fifth of a scale of 1.
    EXPECT_FLOAT_EQ(sent<float>(blur, "scale"), 0.2f);
    auto& mappings = effects().GetTweakable().getRootGroup().mappings;
    *static_cast<float*>(mappings.at("Filter_scale").address) = 2.0f;
    // Applied after the scale was written, since the weights are multiplied as they are sent.
    PostEffect& filter = *effects().GetEffect(kFilterEffect);
    filter.Apply();
    // The scale of 2 turns a weight of (0, 1, 0) into (0, 2, 0), while the zero weight below stays
    // zero at this scale.
    EXPECT_EQ(sent<core::vector3df>(filter, "weight1"), core::vector3df(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(sent<core::vector3df>(filter, "weight0"), core::vector3df(0.0f, 0.0f, 0.0f));
}

TEST_F(PostEffectsMesaTest, EveryEffectHasItsMaterialAndItsTweakablesWithTheirRanges) {
    start(480, 320, kNullEffect);
    // The sample files are all there: nothing reported about them (a missing file, a program that does
    // not build, an effect replaced by the pink fallback, a picture converted).
    for (const auto& entry : logger_->entries)
        for (const char* subject : {"postProcess", "PostEffect"})
            EXPECT_EQ((entry.text + entry.hint).find(subject), std::string::npos) << entry.text << entry.hint;
    for (int32_t index = 0; index < kPostEffectCount; ++index) {
        const video::CMaterial* material = effects().GetEffect(index)->GetMaterial().get();
        ASSERT_TRUE(material) << index;
        // Comparing the renderer's name with the name for the same index shows that the effects
        // are stored in the order of their numbers, not just that each has some material.
        EXPECT_STREQ(material->getRenderer()->getName(), PostEffectName(index));
    }
    const auto& group = effects().GetTweakable().getRootGroup();
    // The count together with the first and last names catches a tweakable that is added, dropped
    // or moved to either end.
    ASSERT_EQ(group.names.size(), 31u);
    EXPECT_EQ(group.names.front(), "ActiveEffect");
    EXPECT_EQ(group.names.back(), "RadialBlur_scale");
    // A sample of the 31 mappings that takes in the int, the float and the vectors of two, three
    // and four components.
    const struct {
        const char* name;
        int32_t kind;
        const char* range;
    } cases[] = {
        {"ActiveEffect", twf::debugger::Tweakable::KIND_INT,
         "-1=None;0=Null;1=Photo;2=Bloom;3=Blur;4=Filter;5=Flash;6=Lens;7=DepthOfFieldPro;8=DepthOfField;"
         "9=RadialBlur"},
        {"Photo_offsetY", twf::debugger::Tweakable::KIND_FLOAT, "[0.0,0.025]"},
        {"Bloom_threshold", twf::debugger::Tweakable::KIND_FLOAT4, ""},
        {"Filter_weight2", twf::debugger::Tweakable::KIND_FLOAT3, ""},
        {"Lens_scale", twf::debugger::Tweakable::KIND_FLOAT, "[-1.0,1.0]"},
        {"RadialBlur_center", twf::debugger::Tweakable::KIND_FLOAT2, ""}};
    for (const auto& c : cases) {
        const auto& mapping = group.mappings.at(c.name);
        EXPECT_EQ(mapping.kind, c.kind) << c.name;
        EXPECT_EQ(mapping.range, c.range) << c.name;
        EXPECT_EQ(mapping.description, "") << c.name;
    }
}

// What the tool does: writes the variable, then reports it by its address.
TEST_F(PostEffectsMesaTest, TheToolsActiveEffectSwitchesTheEffectAndReArmsTheFlash) {
    start(480, 320, kFlashEffect);
    const MaterialPtr paintLayer = material(kRed);
    add(rectangle(-1, -1, 1, 1), paintLayer);
    // The first frame uses up the capture, which is why the flash no longer asks for a render
    // target below.
    drawFrame();
    PostEffect& flash = *effects().GetEffect(kFlashEffect);
    EXPECT_FALSE(flash.UsesRenderTarget());
    PostEffectsTweakable& tool = effects().GetTweakable();
    // The live variable itself. onTweaked recognises a variable by its address, so the same
    // pointer has to be passed back to it.
    int32_t* active = static_cast<int32_t*>(tool.getRootGroup().mappings.at("ActiveEffect").address);
    *active = kFlashEffect;
    // The value written equals the one already active; the report alone must re-arm the flash.
    tool.onTweaked(active, sizeof(int32_t));
    EXPECT_TRUE(flash.UsesRenderTarget());
    *active = PostEffects::kNoEffect;
    tool.onTweaked(active, sizeof(int32_t));
    EXPECT_EQ(effects().GetActiveEffect(), PostEffects::kNoEffect);
    paint(paintLayer, kBlue);
    // Without an effect the scene reaches the screen directly, so the new blue shows in place of
    // the frozen red.
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kBlue);
}

} // namespace
