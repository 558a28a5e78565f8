// The post effects of the sample shader pack drawn by the game's scene manager through the OpenGL ES
// 2.0 driver on the headless Mesa screen, read back: the scene goes through the effect, the nodes of
// pass 10 are drawn over it.
#include "PostEffectsScreen.h"

#include "lumora/EngineEnvironment.h"
#include "support/CapturingLogger.h"

#include "lumora/video/ITexture.h"
#include "twf/task/TaskHandler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;
using MaterialPtr = gametest::PostEffectsScreen::MaterialPtr;

// Each channel is 0 or 255, values that pass through an R5G6B5 texture unchanged, so these colours
// can be compared exactly.
const Pixel kRed{255, 0, 0};
const Pixel kGreen{0, 255, 0};
const Pixel kBlue{0, 0, 255};
const Pixel kWhite{255, 255, 255};
const Pixel kBlack{0, 0, 0};

// Runs each test on a PostEffectsScreen of its own. A test calls start first, since the helpers
// below go straight through screen_, then adds rectangles and reads pixels back from drawFrame.
class PostEffectsMesaTest : public lumoratest::EngineTest {
protected:
    // The screen goes before the base class takes its engine down. Left to the destructor, it
    // would outlive that step.
    void TearDown() override {
        screen_.reset();
        EngineTest::TearDown();
    }

    void start(int32_t width, int32_t height, int32_t effect) {
        screen_.reset(new gametest::PostEffectsScreen());
        ASSERT_TRUE(screen_->start(width, height, effect));
    }

    testsupport::OpenGLES2DriverDouble* driver() const { return screen_->driver(); }
    PostEffects& effects() const { return screen_->effects(); }
    MaterialPtr material(const Pixel& colour) { return screen_->material(colour); }
    static void paint(const MaterialPtr& material, const Pixel& colour) {
        gametest::PostEffectsScreen::paint(material, colour);
    }
    static boost::intrusive_ptr<lumora::scene::CMeshBuffer> rectangle(float left, float bottom, float right,
                                                                      float top) {
        return gametest::PostEffectsScreen::rectangle(left, bottom, right, top);
    }
    // Layer 3 is part of the scene that goes through the effect, while layer 10 is drawn
    // afterwards.
    void add(const boost::intrusive_ptr<lumora::scene::CMeshBuffer>& buffer, const MaterialPtr& with,
             int32_t layer = 3) {
        screen_->add(buffer, with, layer);
    }
    std::vector<Pixel> drawFrame() { return screen_->drawFrame(); }
    // Positions are fractions of the screen counted from the top left, unlike the rectangles,
    // which run from -1 to 1 with y upwards. The rectangle (-1, 0, 0, 1) therefore holds the point
    // (0.25, 0.25).
    Pixel at(const std::vector<Pixel>& pixels, float x, float y) const { return screen_->at(pixels, x, y); }

    // Red top left, green top right, blue bottom left, white bottom right.
    void addQuadrants() {
        add(rectangle(-1, 0, 0, 1), material(kRed));
        add(rectangle(0, 0, 1, 1), material(kGreen));
        add(rectangle(-1, -1, 0, 0), material(kBlue));
        add(rectangle(0, -1, 1, 0), material(kWhite));
    }

    // The quadrants seen near the middle of each and near each outer corner.
    std::vector<Pixel> quadrants(const std::vector<Pixel>& pixels) const {
        // The points near the corners catch a picture that is cropped or shifted by a little,
        // which the middles of the quadrants would still pass.
        return {at(pixels, 0.25f, 0.25f), at(pixels, 0.75f, 0.25f), at(pixels, 0.25f, 0.75f),
                at(pixels, 0.75f, 0.75f), at(pixels, 0.02f, 0.02f), at(pixels, 0.98f, 0.02f),
                at(pixels, 0.02f, 0.98f), at(pixels, 0.98f, 0.98f)};
    }

    const twf::TaskHandler<lumora::CPU_GRAPHICS_TASK> frameThread_;
    // Created with the fixture and so before start, which lets it hold what is reported while the
    // effects are loaded.
    boost::intrusive_ptr<testsupport::CapturingLogger> logger_{new testsupport::CapturingLogger()};
    std::unique_ptr<gametest::PostEffectsScreen> screen_;
};

// In the order of quadrants(): the four middles, then the four corners. It stands below the
// colours because objects of one file are initialised from top to bottom.
const std::vector<Pixel> kQuadrants = {kRed, kGreen, kBlue, kWhite, kRed, kGreen, kBlue, kWhite};

TEST_F(PostEffectsMesaTest, AtFourEightyByThreeTwentyTheCaptureTakesASmallTextureAndRadialBlurCentresOnIt) {
    start(480, 320, kRadialBlurEffect);
    ASSERT_TRUE(effects().GetColorTexture());
    EXPECT_EQ(effects().GetColorTexture()->getSize(), (lumora::core::dimension2d<uint32_t>(512, 512)));
    EXPECT_EQ(effects().GetColorTexture()->getPixelFormat(), lumora::video::EPF_R5G6B5);
    EXPECT_TRUE(effects().GetRenderTarget());
    EXPECT_FLOAT_EQ(effects().GetLayout().uv1.X, 0.9375f);
    EXPECT_FLOAT_EQ(effects().GetLayout().uv1.Y, 0.625f);
    PostEffect* blur = effects().GetEffect(kRadialBlurEffect);
    // Apply puts the effect's values into its material, so it has to run before the parameter is
    // read.
    blur->Apply();
    const lumora::video::CMaterial& material = *blur->GetMaterial();
    lumora::core::vector2df centre;
    ASSERT_TRUE(material.getParameter(material.getRenderer()->getParameterID("center"), 0, centre));
    // Half of uv1: 0.9375 / 2 = 0.46875 and 0.625 / 2 = 0.3125. This is the middle of the scene
    // inside the texture.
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
    // From -0.5 to 0.5 covers 0.25 to 0.75 of the screen, so the middle point lies inside this
    // rectangle, and 0.1 and 0.9 lie outside, on the red and the white quadrant.
    add(rectangle(-0.5f, -0.5f, 0.5f, 0.5f), material(kGreen), 10);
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
    paint(paintLayer, kBlue);
    // The scene is blue by now, but the effect keeps showing the frame it took while the scene was
    // red.
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kRed);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kRed);
    // Setting the effect that is already active still counts as an activation and makes it take a
    // new frame.
    effects().SetActiveEffect(kFlashEffect);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kBlue);
    paint(paintLayer, kGreen);
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kBlue);
}

TEST_F(PostEffectsMesaTest, WithoutAnActiveEffectNoTargetIsPushedAndNothingIsDrawnOver) {
    start(480, 320, PostEffects::kNoEffect);
    addQuadrants();
    lumora::video::IRenderTarget* screen = driver()->getCurrentRenderTarget();
    // Begin and Render are called directly here, so that the render target can be compared after
    // each of them.
    effects().Begin();
    EXPECT_EQ(driver()->getCurrentRenderTarget(), screen);
    effects().Render();
    EXPECT_EQ(driver()->getCurrentRenderTarget(), screen);
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

// Screens larger than the texture in one direction are captured scaled down: the whole scene shows.
TEST_F(PostEffectsMesaTest, ATallScreenShowsTheWholeScene) {
    start(480, 800, kNullEffect);
    // The width would fit 512 but the height of 800 does not, so the larger texture is taken.
    EXPECT_EQ(effects().GetColorTexture()->getSize(), (lumora::core::dimension2d<uint32_t>(1024, 1024)));
    addQuadrants();
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

TEST_F(PostEffectsMesaTest, AScreenLargerThanTheTextureShowsTheWholeScene) {
    // Twice the texture's width, so the scene is captured at 1024 x 768 and the corner points show
    // whether any of it was cut off.
    start(2048, 1536, kNullEffect);
    EXPECT_EQ(effects().GetColorTexture()->getSize(), (lumora::core::dimension2d<uint32_t>(1024, 1024)));
    addQuadrants();
    EXPECT_EQ(quadrants(drawFrame()), kQuadrants);
}

// Over an even grey every effect but Photo shows the grey (blurs, filters and bent coordinates of an
// even picture are the picture); Photo tones it sepia: (1.07, 0.74, 0.43) times the grey.
TEST_F(PostEffectsMesaTest, EveryEffectDrawsAnEvenGreySceneThroughItsShader) {
    start(480, 320, kNullEffect);
    add(rectangle(-1, -1, 1, 1), material(Pixel{128, 128, 128}));
    // Five bits give 32 levels, about 8 apart on a scale of 255, so a grey of 128 may come back
    // off by up to one level.
    constexpr int kR5G6B5Tolerance = 8;
    for (int32_t index = 0; index < kPostEffectCount; ++index) {
        // One scene serves every effect. As it never changes, the frame that Flash freezes is the
        // same grey too.
        effects().SetActiveEffect(index);
        // For Photo: 128 × 1.07 = 137, 128 × 0.74 = 95 and 128 × 0.43 = 55, rounded.
        const Pixel expected = index == kPhotoEffect ? Pixel{137, 95, 55} : Pixel{128, 128, 128};
        EXPECT_TRUE(testsupport::near(at(drawFrame(), 0.5f, 0.5f), expected, kR5G6B5Tolerance))
            << PostEffectName(index);
    }
}

// A value as the shader parameter of the effect's material holds it.
template <class Value> Value sent(PostEffect& effect, const char* name) {
    const lumora::video::CMaterial& material = *effect.GetMaterial();
    // Starts at zero so that a parameter that is not found gives a defined value. The failure
    // itself is recorded by the check below.
    Value value{};
    EXPECT_TRUE(material.getParameter(material.getRenderer()->getParameterID(name), 0, value)) << name;
    return value;
}

TEST_F(PostEffectsMesaTest, BlurSendsAFifthOfItsScaleAndFilterScalesItsWeights) {
    start(480, 320, kBlurEffect);
    PostEffect& blur = *effects().GetEffect(kBlurEffect);
    blur.Apply();
    EXPECT_FLOAT_EQ(sent<float>(blur, "scale"), 0.2f);
    auto& mappings = effects().GetTweakable().getRootGroup().mappings;
    *static_cast<float*>(mappings.at("Filter_scale").address) = 2.0f;
    // The scale was changed before Apply, which multiplies it in as it sends the weights: (0, 1,
    // 0) becomes (0, 2, 0), and a zero weight stays zero.
    PostEffect& filter = *effects().GetEffect(kFilterEffect);
    filter.Apply();
    EXPECT_EQ(sent<lumora::core::vector3df>(filter, "weight1"), lumora::core::vector3df(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(sent<lumora::core::vector3df>(filter, "weight0"), lumora::core::vector3df(0.0f, 0.0f, 0.0f));
}

TEST_F(PostEffectsMesaTest, EveryEffectHasItsMaterialAndItsTweakablesWithTheirRanges) {
    start(480, 320, kNullEffect);
    // The sample files are all there: nothing reported about them (a missing file, a program that does
    // not build, an effect replaced by the pink fallback, a picture converted).
    for (const auto& entry : logger_->entries)
        for (const char* subject : {"postProcess", "PostEffect"})
            EXPECT_EQ((entry.text + entry.hint).find(subject), std::string::npos) << entry.text << entry.hint;
    for (int32_t index = 0; index < kPostEffectCount; ++index) {
        const lumora::video::CMaterial* material = effects().GetEffect(index)->GetMaterial().get();
        ASSERT_TRUE(material) << index;
        // The renderer carries the name of its effect, so an effect that got another one's
        // material would show up here.
        EXPECT_STREQ(material->getRenderer()->getName(), PostEffectName(index));
    }
    const auto& group = effects().GetTweakable().getRootGroup();
    ASSERT_EQ(group.names.size(), 31u);
    // The names keep the order in which they were added, with the active effect's index before the
    // values of the effects.
    EXPECT_EQ(group.names.front(), "ActiveEffect");
    EXPECT_EQ(group.names.back(), "RadialBlur_scale");
    // The range is text for the tool: a list of value=name pairs for the index, "[lowest,highest]"
    // for a single float, and empty for the vectors.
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
    // This frame is the one Flash freezes. From then on it needs no render target until it is
    // activated again.
    drawFrame();
    PostEffect& flash = *effects().GetEffect(kFlashEffect);
    EXPECT_FALSE(flash.UsesRenderTarget());
    PostEffectsTweakable& tool = effects().GetTweakable();
    int32_t* active = static_cast<int32_t*>(tool.getRootGroup().mappings.at("ActiveEffect").address);
    *active = kFlashEffect;
    // The variable already held this index. The report alone arms Flash again, even though the
    // value did not change.
    tool.onTweaked(active, sizeof(int32_t));
    EXPECT_TRUE(flash.UsesRenderTarget());
    *active = PostEffects::kNoEffect;
    tool.onTweaked(active, sizeof(int32_t));
    EXPECT_EQ(effects().GetActiveEffect(), PostEffects::kNoEffect);
    paint(paintLayer, kBlue);
    // With no effect active the new colour shows at once. A frozen frame would still be red.
    EXPECT_EQ(at(drawFrame(), 0.5f, 0.5f), kBlue);
}

} // namespace
