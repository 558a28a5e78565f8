// What the render handler hands the blend-slot materials, on the ES 2.0 driver whose materials come
// from the effects file the build writes.
#include "PlumeScreen.h"

#include "bdae/DatabaseWriter.h"
#include "bdae/PlumeEffectDatabase.h"
#include "lumora/EngineEnvironment.h"
#include "plume/base/Image.h"
#include "plume/base/Rect.h"
#include "plume/render/Effect.h"
#include "support/LogCapture.h"
#include "support/PlumeRecordingHost.h"

#include "lumora/video/ITexture.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using lumora::core::vector4df;
using plume::Color;

// Side of the square screen in pixels. The pixel comparison below turns a flat index into x and y
// with % and / by this value, so it relies on rows of exactly kSize pixels.
constexpr int32_t kSize = 64;
// Four x, y corners in triangle strip order: top left, top right, bottom left, bottom right. The
// two triangles share the diagonal from (8, 0) to (0, 8); listed around the outline instead, the
// corners would leave part of the square undrawn.
const float kSquareStrip[8] = {0, 0, 8, 0, 0, 8, 8, 8};

// Holds a screen that is built with the fixture but not started, so a test can first write an
// effects file into its sandbox or install a host that records start-up messages. The handler is
// used after start() has succeeded, which is why the tests wrap that call in ASSERT_TRUE.
class RenderMaterialsMesaTest : public lumoratest::EngineTest {
protected:
    void TearDown() override {
        // The screen goes before the base class tears the engine down; left to the member's
        // destructor, it would outlive EngineTest::TearDown().
        screen_.reset();
        EngineTest::TearDown();
    }
    bool start(const char* effectsFile = plume::kPlumeEffectsFile) {
        return screen_->start(kSize, kSize, lumora::video::SColor(0, 0, 0, 255), effectsFile);
    }
    plume::render_handler_lumora& handler() { return screen_->handler(); }
    plume::BufferedRenderer& renderer() { return handler().getRenderer(); }
    // A parameter of the material the last batch drew with.
    template <class Value> Value drawn(uint16_t plume::MaterialData::*parameter) {
        Value value{};
        const plume::MaterialData& data = renderer().drawingSlot();
        data.material->getParameter(data.*parameter, 0, value);
        return value;
    }
    void drawSquare() {
        // flush() submits the batch at once, so checks made right afterwards see this square's
        // material, technique and GL state instead of those of an earlier draw.
        handler().drawMeshStrip(kSquareStrip, 4);
        handler().flush();
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
};

TEST_F(RenderMaterialsMesaTest, EverySlotHasItsEffectsTechnique) {
    testsupport::PlumeRecordingHost host;
    testsupport::LogCapture log;
    ASSERT_TRUE(start());
    EXPECT_TRUE(host.lines.empty()) << host.lines[0].text;
    for (const auto& line : log.lines())
        EXPECT_NE(line.severity, twf::LogSeverity::Error) << line.text;
    // Follows the table that pairs a slot with its effect and technique names. The slot stores its
    // technique as an index, so the index is turned back into a name through the renderer; that
    // catches one that points at a different technique.
    for (const plume::BlendSlotMaterial& row : plume::kBlendSlotMaterials) {
        const plume::MaterialData& data = renderer().slot(row.slot);
        ASSERT_TRUE(data.material) << row.slot;
        EXPECT_STREQ(data.renderer->getName(), row.effect) << row.slot;
        EXPECT_STREQ(data.renderer->getTechnique(data.technique)->Name.c_str(), row.technique) << row.slot;
    }
}

TEST_F(RenderMaterialsMesaTest, AnAdditiveColourReachesBitmapsButNotColourFills) {
    ASSERT_TRUE(start());
    screen_->beginFrame();
    plume::CxForm brighter;
    brighter.m[1][1] = 51; // green + 0.2
    handler().setCxForm(brighter);
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    drawSquare();
    EXPECT_EQ(drawn<vector4df>(&plume::MaterialData::additiveColor), vector4df(0, 0, 0, 0))
        << "the white texture takes no additive colour";
    plume::ImageRGBA image(2, 2);
    plume::smart_ptr<plume::BitmapInfo> bitmap(plume::createRGBABitmapInfo(&image));
    handler().fillStyleBitmap(0, bitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_REPEAT);
    drawSquare();
    const vector4df additive = drawn<vector4df>(&plume::MaterialData::additiveColor);
    // 51 / 255 = 0.2 in the green channel, while red was left without an additive part and stays
    // 0.
    EXPECT_FLOAT_EQ(additive.Y, 0.2f);
    EXPECT_FLOAT_EQ(additive.X, 0);
    EXPECT_EQ(drawn<vector4df>(&plume::MaterialData::component), vector4df(0, 0, 0, 0));
    EXPECT_EQ(bitmap->getTexture()->getWrap(0), 0u) << "repeating fills repeat";
    handler().endDisplay();
}

TEST_F(RenderMaterialsMesaTest, AlphaOnlyTexturesTakeTheWhiteSelector) {
    ASSERT_TRUE(start());
    screen_->beginFrame();
    const uint8_t alpha[4] = {255, 128, 64, 0};
    plume::smart_ptr<plume::BitmapInfo> bitmap(plume::createAlphaBitmapInfo(2, 2, alpha));
    handler().fillStyleBitmap(0, bitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_CLAMP);
    drawSquare();
    EXPECT_EQ(drawn<vector4df>(&plume::MaterialData::component), vector4df(1, 1, 1, 0));
    handler().endDisplay();
}

TEST_F(RenderMaterialsMesaTest, ATextureWithASeparateAlphaTakesTheSplitTechniqueAndItsPassState) {
    ASSERT_TRUE(start());
    screen_->beginFrame(); // the frame's reset changes slot 0's pass state
    plume::MaterialData& normal = renderer().slot(plume::SLOT_NORMAL);
    ASSERT_STREQ(normal.renderer->getTechnique(normal.splitTechnique)->Name.c_str(), "default-split");
    auto& manager = screen_->driver()->getTextureManager();
    // The split case needs a colour texture with a second, alpha-only texture attached, so both
    // are made through the driver and held by these pointers. The bitmap is then wrapped around
    // the engine texture instead of being made from an image.
    boost::intrusive_ptr<lumora::video::ITexture> colour =
        manager.addTexture("split colour", {4, 4}, lumora::video::EPF_R8G8B8A8, false).first;
    boost::intrusive_ptr<lumora::video::ITexture> alpha =
        manager.addTexture("split alpha", {4, 4}, lumora::video::EPF_A8, false).first;
    ASSERT_TRUE(colour && alpha && colour->setAlphaTexture(alpha, 0));
    plume::smart_ptr<plume::BitmapInfo> bitmap(
        handler().createBitmapInfo(handler().createBitmapInfoParams(colour.get())));
    handler().fillStyleBitmap(0, bitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_REPEAT);
    drawSquare();
    // Reads the state of a technique's first pass at the time of the call, so the comparison below
    // is made on what the draw left there.
    const auto stateOf = [&](uint8_t technique) {
        return normal.renderer->getTechnique(technique)->Passes[0].RenderState;
    };
    EXPECT_EQ(normal.material->getOwnTechnique(), normal.splitTechnique);
    EXPECT_TRUE(stateOf(normal.splitTechnique) == stateOf(normal.technique)) << "the pass state carries over";
    EXPECT_FALSE(stateOf(normal.splitTechnique).is(lumora::video::detail::renderpass::DepthTestEnable));
    // A colour fill afterwards shows that the choice is made anew for this batch and the split
    // technique does not stick to the material.
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    drawSquare();
    EXPECT_EQ(normal.material->getOwnTechnique(), normal.fillTechnique);
    handler().endDisplay();
}

// The name of the technique the normal slot drew its last batch with.
std::string drawnTechnique(const plume::MaterialData& normal) {
    // Returned as a std::string so that comparing it with a literal compares characters, not
    // addresses.
    return normal.renderer->getTechnique(normal.material->getOwnTechnique())->Name.c_str();
}

TEST_F(RenderMaterialsMesaTest, DrawingWithoutAnAdditiveColourTakesThePlainTwinOfItsTexture) {
    ASSERT_TRUE(start());
    screen_->beginFrame();
    const plume::MaterialData& normal = renderer().slot(plume::SLOT_NORMAL);
    const uint8_t alpha[4] = {255, 128, 64, 0};
    plume::smart_ptr<plume::BitmapInfo> alphaBitmap(plume::createAlphaBitmapInfo(2, 2, alpha));
    plume::ImageRGBA image(2, 2);
    plume::smart_ptr<plume::BitmapInfo> colourBitmap(plume::createRGBABitmapInfo(&image));
    plume::CxForm added;
    added.m[0][1] = 51;
    const struct {
        plume::BitmapInfo* bitmap; // null: a colour fill
        bool additive;
        const char* technique;
    } cases[] = {
        {nullptr, false, "default-fill"},
        {nullptr, true, "default-fill"}, // the white texture takes no additive colour
        {alphaBitmap.get(), false, "default-alpha"},
        {alphaBitmap.get(), true, "default"},
        {colourBitmap.get(), false, "default-texture"},
        {colourBitmap.get(), true, "default"},
    };
    for (const auto& row : cases) {
        // Set on each round, the plain rows included, because the transform of the row before
        // would otherwise still apply: the second row adds red and the third must not.
        handler().setCxForm(row.additive ? added : plume::CxForm());
        if (row.bitmap)
            handler().fillStyleBitmap(0, row.bitmap, plume::Matrix(), plume::RenderHandler::WRAP_CLAMP);
        else
            handler().fillStyleColor(0, Color{255, 0, 0, 255});
        drawSquare();
        EXPECT_EQ(drawnTechnique(normal), row.technique) << (row.bitmap == alphaBitmap.get() ? "alpha"
                                                             : row.bitmap                    ? "colour"
                                                                                             : "fill")
                                                         << " additive " << row.additive;
    }
    handler().endDisplay();
}

// Colour fills, an alpha-only and a colour texture, stretched so that their texels are filtered, under
// a colour transform, over a colour texture, each half transparent; then an opaque colour fill.
void drawPlainCases(plume::render_handler_lumora& handler) {
    const float square[8] = {0, 0, 16, 0, 0, 16, 16, 16};
    plume::ImageRGBA backdrop(4, 4);
    plume::ImageRGBA colours(3, 3);
    for (int i = 0; i < 16; ++i)
        backdrop.setPixel(i % 4, i / 4, uint8_t(i * 16), uint8_t(255 - i * 13), uint8_t(i * 7 + 30), 255);
    for (int i = 0; i < 9; ++i)
        colours.setPixel(i % 3, i / 3, uint8_t(i * 29), uint8_t(200 - i * 17), uint8_t(i * 11 + 5),
                         uint8_t(i * 31));
    const uint8_t alpha[9] = {0, 37, 255, 128, 201, 3, 90, 254, 64};
    plume::smart_ptr<plume::BitmapInfo> backdropBitmap(plume::createRGBABitmapInfo(&backdrop));
    plume::smart_ptr<plume::BitmapInfo> colourBitmap(plume::createRGBABitmapInfo(&colours));
    plume::smart_ptr<plume::BitmapInfo> alphaBitmap(plume::createAlphaBitmapInfo(3, 3, alpha));
    plume::Matrix stretch;
    // 3 / 16 takes the 16 units of the square to the 3 texels of a bitmap, so one texel spreads
    // over about 5.3 pixels and filtering mixes neighbours.
    stretch.a = stretch.d = 3.0f / 16;
    handler.setMatrix(plume::Matrix());
    handler.fillStyleBitmap(0, backdropBitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_CLAMP);
    const float whole[8] = {0, 0, kSize, 0, 0, kSize, kSize, kSize};
    handler.drawMeshStrip(whole, 4);
    // Only the multipliers in column 0 are filled. An additive part in column 1 would send the
    // bitmaps to the general technique, and the comparison would then hold without their plain
    // twins having drawn.
    plume::CxForm tint;
    const float multipliers[4] = {0.8f, 0.5f, 0.3f, 0.7f};
    for (int i = 0; i < plume::CxForm::kChannels; ++i)
        tint.m[i][0] = multipliers[i];
    const Color fills[] = {{200, 100, 50, 128}, {17, 230, 90, 77}, {255, 255, 255, 3}};
    plume::Matrix at;
    // Round i draws a column at x = 20 * i: a colour fill at y 0, a clamped bitmap at y 20 and a
    // repeating one at y 40. The middle round swaps the two bitmaps, so both are drawn with both
    // wrap modes.
    for (int i = 0; i < 3; ++i) {
        at.tx = float(i * 20);
        handler.setMatrix(at);
        handler.setCxForm(plume::CxForm());
        handler.fillStyleColor(0, fills[i]);
        handler.drawMeshStrip(square, 4);
        handler.setCxForm(tint);
        at.ty = 20;
        handler.setMatrix(at);
        handler.fillStyleBitmap(0, i == 1 ? alphaBitmap.get() : colourBitmap.get(), stretch,
                                plume::RenderHandler::WRAP_CLAMP);
        handler.drawMeshStrip(square, 4);
        at.ty = 40;
        handler.setMatrix(at);
        handler.fillStyleBitmap(0, i == 1 ? colourBitmap.get() : alphaBitmap.get(), stretch,
                                plume::RenderHandler::WRAP_REPEAT);
        handler.drawMeshStrip(square, 4);
        at.ty = 0;
    }
    handler.setCxForm(plume::CxForm());
    handler.setMatrix(plume::Matrix());
    handler.fillStyleColor(0, Color{90, 60, 200, 255});
    // The lowest squares end at y = 40 + 16 = 56, where this opaque strip begins, so it covers
    // none of them.
    const float bottom[8] = {4, 56, 60, 56, 4, kSize, 60, kSize};
    handler.drawMeshStrip(bottom, 4);
    handler.flush();
}

TEST_F(RenderMaterialsMesaTest, ThePlainTwinsDrawTheSamePixelsAsTheGeneralTechnique) {
    bdae::SDatabaseSource general = bdae::plumeEffectDatabase();
    // The twins are taken out of each profile of the effect, so the general file lacks them
    // whichever profile the driver loads.
    for (auto& profile : general.effects[0].profiles) {
        auto& techniques = profile.techniques;
        techniques.erase(std::remove_if(techniques.begin(), techniques.end(),
                                        [](const bdae::STechniqueSource& t) {
                                            return t.name == "default-fill" || t.name == "default-alpha" ||
                                                   t.name == "default-texture";
                                        }),
                         techniques.end());
    }
    std::vector<plumetest::PlumeScreen::Pixel> pixels[2];
    for (int withTwins = 0; withTwins < 2; ++withTwins) {
        screen_.reset(new plumetest::PlumeScreen);
        screen_->sandbox().makeDirectory("bundle");
        screen_->sandbox().write("bundle/general.bdae", bdae::databaseImage(general));
        ASSERT_TRUE(start(withTwins ? plume::kPlumeEffectsFile : "general.bdae"));
        const plume::MaterialData& normal = renderer().slot(plume::SLOT_NORMAL);
        // Guards the comparison: without a fill twin the slot's fillTechnique equals its
        // technique. If both rounds had loaded the same techniques, equal pixels would prove
        // nothing.
        ASSERT_EQ(normal.fillTechnique != normal.technique, withTwins == 1);
        screen_->beginFrame();
        drawPlainCases(handler());
        handler().endDisplay();
        pixels[withTwins] = screen_->read();
    }
    ASSERT_EQ(pixels[0].size(), pixels[1].size());
    // Compared exactly, with no tolerance, since a twin has to replace the general technique
    // unseen. The first difference ends the test; index 130, for example, is reported as pixel 2,
    // 2.
    for (size_t i = 0; i < pixels[0].size(); ++i) {
        const auto& a = pixels[0][i];
        const auto& b = pixels[1][i];
        ASSERT_TRUE(a == b) << "pixel " << i % kSize << ", " << i / kSize << ": " << int(a.r) << " "
                            << int(a.g) << " " << int(a.b) << " drawn as " << int(b.r) << " " << int(b.g)
                            << " " << int(b.b);
    }
}

// Whether the last batch drew blended: the driver leaves GL in the state of its last draw.
bool drewBlended() {
    return glIsEnabled(GL_BLEND) == GL_TRUE;
}

TEST_F(RenderMaterialsMesaTest, OnlyOpaqueColourFillsOfTheNormalBlendDrawUnblended) {
    ASSERT_TRUE(start());
    screen_->beginFrame();
    const plume::MaterialData& normal = renderer().slot(plume::SLOT_NORMAL);
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    drawSquare();
    EXPECT_FALSE(drewBlended()) << "an opaque fill";
    // Blending is off for the draw alone. The pass state must read as blending again, or a later
    // translucent fill through this pass would be drawn opaque.
    EXPECT_TRUE(normal.renderer->getTechnique(normal.fillTechnique)
                    ->Passes[0]
                    .RenderState.is(lumora::video::detail::renderpass::BlendEnable))
        << "the pass blends again after the draw";
    // 254 is the highest alpha that is not opaque, so it tests the boundary of the choice.
    handler().fillStyleColor(0, Color{255, 0, 0, 254});
    drawSquare();
    EXPECT_TRUE(drewBlended()) << "a translucent fill";
    plume::ImageRGBA image(2, 2);
    for (int i = 0; i < 4; ++i)
        image.setPixel(i % 2, i / 2, 10, 20, 30, 255);
    // The texels are opaque, yet the bitmap still blends: the choice goes by the fill's colour and
    // does not depend on what a texture holds.
    plume::smart_ptr<plume::BitmapInfo> bitmap(plume::createRGBABitmapInfo(&image));
    handler().fillStyleBitmap(0, bitmap.get(), plume::Matrix(), plume::RenderHandler::WRAP_CLAMP);
    drawSquare();
    EXPECT_TRUE(drewBlended()) << "an opaque bitmap";
    // An opaque colour must still blend here, because multiplying needs the pixels below to
    // compute its result.
    handler().setBlendMode(plume::SLOT_MULTIPLY);
    handler().fillStyleColor(0, Color{255, 0, 0, 255});
    drawSquare();
    EXPECT_TRUE(drewBlended()) << "an opaque fill multiplied";
    handler().endDisplay();
}

TEST_F(RenderMaterialsMesaTest, OpaqueAndTranslucentFillsBatchApartInTheirOrder) {
    ASSERT_TRUE(start());
    screen_->beginFrame();
    // The strips are 32 wide and start at x = 0, 8 and 16, so they cover 0 to 32, 8 to 40 and 16
    // to 48.
    const float wide[8] = {0, 0, 32, 0, 0, 8, 32, 8};
    const Color fills[] = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 255}};
    plume::Matrix at;
    for (int i = 0; i < 3; ++i) {
        at.tx = float(i * 8);
        handler().setMatrix(at);
        handler().fillStyleColor(0, fills[i]);
        handler().drawMeshStrip(wide, 4);
    }
    handler().flush();
    EXPECT_FALSE(drewBlended()) << "the last fill is drawn alone, unblended";
    handler().endDisplay();
    const std::vector<plumetest::PlumeScreen::Pixel> pixels = screen_->read();
    const auto expect = [&](int32_t x, int r, int g, int b, const char* where) {
        const plumetest::PlumeScreen::Pixel p = screen_->at(pixels, x, 4);
        EXPECT_NEAR(p.r, r, 1) << where;
        EXPECT_NEAR(p.g, g, 1) << where;
        EXPECT_NEAR(p.b, b, 1) << where;
    };
    // The sample points reveal the order. At x = 12, green at 128 / 255 over red leaves 255 * 127
    // / 255 = 127 of the red. At x = 20 the three strips overlap, and drawing both opaque fills
    // first would leave green mixed into the blue there.
    expect(4, 255, 0, 0, "the opaque red alone");
    expect(12, 127, 128, 0, "the translucent green over the red");
    expect(20, 0, 0, 255, "the opaque blue over both");
    expect(44, 0, 0, 255, "the blue alone");
}

TEST_F(RenderMaterialsMesaTest, ABlurOfSevenAndAHalfStepsOneTexel) {
    ASSERT_TRUE(start());
    screen_->beginFrame();
    plume::Effect effect;
    plume::Filter blur;
    blur.blurX = 7.5f;
    blur.blurY = 1;
    effect.filters.push_back(blur);
    handler().fillStyleColor(0, Color{255, 255, 255, 255});
    handler().beginEffect();
    handler().drawMeshStrip(kSquareStrip, 4);
    handler().endEffect(effect, plume::Rect{0, 8, 0, 8});
    handler().endDisplay();
    EXPECT_FLOAT_EQ(renderer().getBlurSize(), 1.0f);
    float step = 0;
    const plume::MaterialData& horizontal = renderer().slot(plume::SLOT_BLUR_H);
    ASSERT_TRUE(horizontal.material->getParameter(horizontal.blurSize, 0, step));
    // The shader parameter is in texture coordinates, so a step of one texel is one over the side
    // of the effect target.
    EXPECT_FLOAT_EQ(step, 1.0f / plume::render_handler_lumora::kEffectTargetSide);
}

TEST_F(RenderMaterialsMesaTest, AMissingTechniqueIsLoggedAndDrawingGoesOn) {
    bdae::SDatabaseSource source = bdae::plumeEffectDatabase();
    for (auto& profile : source.effects[0].profiles) {
        auto& techniques = profile.techniques;
        techniques.erase(std::remove_if(techniques.begin(), techniques.end(),
                                        [](const bdae::STechniqueSource& t) { return t.name == "overlay"; }),
                         techniques.end());
    }
    screen_->sandbox().makeDirectory("bundle");
    screen_->sandbox().write("bundle/no_overlay.bdae", bdae::databaseImage(source));
    testsupport::PlumeRecordingHost host;
    ASSERT_TRUE(start("no_overlay.bdae"));
    const std::vector<testsupport::PlumeRecordingHost::Line> expected = {
        {0, "unsupported blend mode technique: overlay\n"}};
    EXPECT_EQ(host.lines, expected);
    screen_->beginFrame();
    handler().setBlendMode(13);
    handler().fillStyleColor(0, Color{0, 255, 0, 255});
    drawSquare();
    handler().endDisplay();
    const plume::MaterialData& overlay = renderer().slot(plume::SLOT_OVERLAY);
    ASSERT_TRUE(overlay.material);
    EXPECT_EQ(screen_->driver()->getCurrentMaterial(), overlay.material)
        << "drawn with the default technique";
    // The slot falls back to technique 0 and still takes the fill twin for a colour fill, so the
    // fallback goes through the same choice as a slot whose technique was found.
    EXPECT_EQ(overlay.technique, 0);
    EXPECT_EQ(drawnTechnique(overlay), "default-fill");
}

TEST_F(RenderMaterialsMesaTest, AMissingOrTruncatedFileGivesTheFallbackMaterial) {
    const std::string whole = bdae::databaseImage(bdae::plumeEffectDatabase());
    // absent.bdae is never written, and cut.bdae holds the first third of a valid image; both must
    // end in the fallback.
    for (const char* name : {"absent.bdae", "cut.bdae"}) {
        screen_.reset(new plumetest::PlumeScreen);
        screen_->sandbox().makeDirectory("bundle");
        screen_->sandbox().write("bundle/cut.bdae", whole.substr(0, whole.size() / 3));
        // start() still succeeds: an effects file that cannot be used costs the effects but not
        // the handler.
        ASSERT_TRUE(start(name)) << name;
        const plume::MaterialData& normal = renderer().slot(plume::SLOT_NORMAL);
        ASSERT_TRUE(normal.material) << name;
        EXPECT_STRNE(normal.renderer->getName(), "plume-fx") << name;
        screen_->beginFrame();
        handler().fillStyleColor(0, Color{0, 255, 0, 255});
        drawSquare();
        handler().endDisplay();
        // The driver's current material being the slot's shows that the square was drawn with the
        // fallback instead of being skipped.
        EXPECT_EQ(screen_->driver()->getCurrentMaterial(), normal.material) << name;
    }
}

} // namespace
