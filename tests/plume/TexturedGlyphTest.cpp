// Device glyphs drawn from the outline provider's atlas as textured quads, plain, glowing and blurred.
#include "PlumeScreen.h"
#include "RenderFixture.h"

#include "plume/base/Point.h"
#include "plume/base/Rect.h"
#include "plume/base/String.h"
#include "plume/display/GenericCharacter.h"
#include "plume/player/Player.h"
#include "plume/player/PlayerContext.h"
#include "plume/render/BitmapInfo.h"
#include "plume/text/Font.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphProviders.h"
#include "plume/text/GlyphTextureCache.h"
#include "plume/text/TextCharacterDef.h"
#include "support/PlumeRecordingHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using plume::Rect;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kTexturedGlyphSize = 12;
// Atlas images are this many times larger than the glyph's size, so one unit of glow or blur
// radius takes two texels on a side.
constexpr float kGlyphScale = 2;
constexpr float kUnitsPerEm = 1024;

// The host serves the face "Sans" from the system's copy of the font.
bool addSans(testsupport::PlumeRecordingHost& host) {
    std::ifstream in(kFont, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    host.addFile("fonts/sans.ttf", bytes);
    host.addFont("Sans", "fonts/sans.ttf");
    // The file and the face are registered even when nothing was read, so callers must check this
    // result.
    return !bytes.empty();
}

// A record of one device glyph of "Sans" at `size` pixels from the provider's atlas.
plume::TextGlyphRecord deviceGlyph(plume::FreeTypeGlyphProvider* provider, uint32_t code, int size,
                                   float textHeight) {
    plume::TextGlyphRecord record;
    // The record has no font id; its glyph brings its own face.
    record.resolveFontById = false;
    record.textHeight = textHeight;
    plume::Glyph glyph;
    // Returns the texture and fills in the bounds and the advance. The bounds are fractions of the
    // glyph's block in the atlas, which expectQuad() relies on.
    glyph.texture = provider->getCharImage(code, "Sans", false, false, size, &glyph.bounds, &glyph.advance);
    glyph.fontEntity = provider->getFaceEntity(plume::String("Sans"), false, false);
    glyph.fontSize = uint16_t(size);
    glyph.code = code;
    // Not -1, which would mark the glyph as missing.
    glyph.glyphIndex = 0;
    record.glyphs.push_back(glyph);
    return record;
}

// The engine's render handler, keeping each bitmap quad it is asked to draw.
class QuadHandler : public plume::render_handler_lumora {
public:
    using render_handler_lumora::render_handler_lumora;
    void drawBitmap(const plume::Matrix& matrix, plume::BitmapInfo* bitmap, const Rect& coords,
                    const Rect& uv, const plume::Color& color) override {
        // Quads and texture coordinates are kept in parallel, and the call is passed on so that
        // the real drawing runs too.
        quads.push_back(coords);
        uvs.push_back(uv);
        render_handler_lumora::drawBitmap(matrix, bitmap, coords, uv, color);
    }
    std::vector<Rect> quads;
    std::vector<Rect> uvs;
};

// Draws one A through the real handler and compares the recorded quad with one worked out from the
// atlas. The order for a test is to set plainBlock, draw(), then expectQuad().
class TexturedGlyphTest : public plumetest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        plume::InitializationParameters params;
        params.driver = driver();
        quads_.reset(new QuadHandler(params, kEffectsName));
        // The handler is installed before the provider is made, since the provider's atlas is
        // created through it.
        plume::setRenderHandler(quads_.get());
        ASSERT_TRUE(addSans(host)) << kFont;
        provider.reset(new plume::FreeTypeGlyphProvider(256, 256, kGlyphScale));
        // The global entry is kept and put back in TearDown, so that later tests in the process
        // find what was there before.
        previous = plume::glyphProviders().outline;
        plume::glyphProviders().outline = provider.get();
        record = deviceGlyph(provider.get(), 'A', kTexturedGlyphSize, 20);
        ASSERT_TRUE(record.glyphs[0].texture);
    }
    void TearDown() override {
        record.glyphs.clear(); // their textures go before the driver
        text = nullptr;
        player = nullptr;
        // The table and the handler are reset before the objects they point to are freed, and the
        // provider goes before the handler that made its atlas.
        plume::glyphProviders().outline = previous;
        provider.reset();
        plume::setRenderHandler(nullptr);
        quads_.reset();
        RenderTest::TearDown();
    }
    plume::face_entity* face() { return provider->getFaceEntity(plume::String("Sans"), false, false); }
    Rect block(const plume::GlyphEffect& effect) {
        Rect out;
        // A negative xMax stands for no block: if the cache writes nothing to the rectangle,
        // callers see it.
        out.xMax = -1;
        provider->getGlyphCache()->getGlyphRect('A', face(), kTexturedGlyphSize, effect, &out);
        return out;
    }
    // The quad and texture coordinates drawn for the record with these effect parameters.
    void draw(int glow, int blurX, int blurY) {
        quads_->quads.clear();
        quads_->uvs.clear();
        std::vector<plume::TextGlyphRecord> records{record};
        plume::displayGlyphRecords(text.get(), records, nullptr, plume::Point(), nullptr, glow, blurX, blurY);
        // One quad, also with an effect: the glow or blur image replaces the plain one and is not
        // drawn together with it.
        ASSERT_EQ(quads_->quads.size(), 1u);
    }
    // The quad and coordinates of the glyph's image with parameters (px, py) added around it, from its
    // plain block, the effect image's top-left corner and the glyph's bounds.
    void expectQuad(float px, float py, const Rect& effectBlock) const {
        const plume::Glyph& glyph = record.glyphs[0];
        const Rect& b = glyph.bounds;
        const Rect plain = plainBlock;
        // The size of the plain block in texels. Effect images are measured from it, with the
        // padding added separately.
        const float w = plain.xMax - plain.xMin, h = plain.yMax - plain.yMin;
        const float width = float(glyph.texture->getWidth()), height = float(glyph.texture->getHeight());
        const Rect& uv = quads_->uvs[0];
        EXPECT_FLOAT_EQ(uv.xMin, effectBlock.xMin / width);
        // The part of the block that the glyph fills, plus padding on both sides: a radius of 3
        // adds 2 * 2 * 3 = 12 texels. With a radius of 0 this is the plain glyph.
        EXPECT_FLOAT_EQ(uv.xMax, (effectBlock.xMin + w * b.xMax + 2 * kGlyphScale * px) / width);
        EXPECT_FLOAT_EQ(uv.yMin, effectBlock.yMin / height);
        EXPECT_FLOAT_EQ(uv.yMax, (effectBlock.yMin + h * b.yMax + 2 * kGlyphScale * py) / height);
        // Turns fractions of the block into font units. One texel is 1024 / 12 units, so the 12
        // texels of padding for a radius of 3 make 1024 units.
        const float unitsX = kUnitsPerEm / kTexturedGlyphSize * w,
                    unitsY = kUnitsPerEm / kTexturedGlyphSize * h;
        const Rect& quad = quads_->quads[0];
        // The left and top edges depend on the bounds but not on the effect; padding moves the
        // right and bottom edges. The width is b.xMax plus the padding, the same share of the
        // image as the texture coordinates cover, so the image is not stretched.
        EXPECT_FLOAT_EQ(quad.xMin, -b.xMin * unitsX);
        EXPECT_FLOAT_EQ(quad.xMax, (b.xMax - b.xMin + 2 * kGlyphScale * px / w) * unitsX);
        EXPECT_FLOAT_EQ(quad.yMin, -b.yMin * unitsY);
        EXPECT_FLOAT_EQ(quad.yMax, (b.yMax - b.yMin + 2 * kGlyphScale * py / h) * unitsY);
    }

    std::unique_ptr<QuadHandler> quads_;
    testsupport::PlumeRecordingHost host;
    std::unique_ptr<plume::FreeTypeGlyphProvider> provider;
    plume::FreeTypeGlyphProvider* previous = nullptr;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    // Made by the player, so it has to be declared after it.
    plume::smart_ptr<plume::Character> text{player->createGenericCharacter(nullptr, nullptr, 0)};
    plume::TextGlyphRecord record;
    // Set by a test before it calls expectQuad(), which takes the glyph's size from it.
    Rect plainBlock;
};

TEST_F(TexturedGlyphTest, APlainGlyphDrawsItsBlockOfTheAtlas) {
    plainBlock = block(plume::GlyphEffect());
    ASSERT_GE(plainBlock.xMax, 0) << "the glyph has its block";
    draw(0, 0, 0);
    expectQuad(0, 0, plainBlock);
}

TEST_F(TexturedGlyphTest, AGlowingGlyphDrawsItsGlowImageLargerByTheRadius) {
    plainBlock = block(plume::GlyphEffect());
    draw(3, 0, 0);
    plume::GlyphEffect glow;
    glow.glow = 3;
    // Looked up before block() is called for the glow, so the entry can only come from the draw.
    // The effect is part of the key, which keeps plain and glowing images apart.
    ASSERT_TRUE(provider->getGlyphCache()->find(
        plume::GlyphTextureCache::makeKey('A', face(), kTexturedGlyphSize, glow)))
        << "the draw rendered the glow image into the atlas";
    const Rect glowBlock = block(glow);
    EXPECT_FALSE(glowBlock.xMin == plainBlock.xMin && glowBlock.yMin == plainBlock.yMin)
        << "an image of its own";
    expectQuad(3, 3, glowBlock);
}

TEST_F(TexturedGlyphTest, ABlurredGlyphDrawsItsBlurImageAndBlurWinsOverGlow) {
    plainBlock = block(plume::GlyphEffect());
    // Glow and blur are asked for together, with different radii across and down so that swapped
    // axes would show.
    draw(5, 2, 4);
    plume::GlyphEffect blur;
    blur.blurX = 2;
    blur.blurY = 4;
    const Rect blurBlock = block(blur);
    ASSERT_GE(blurBlock.xMax, 0);
    // Padding of 8 texels across and 16 down; a glow of 5 would have given 20 both ways.
    expectQuad(2, 4, blurBlock);
    plume::GlyphEffect glow;
    glow.glow = 5;
    EXPECT_FALSE(provider->getGlyphCache()->find(
        plume::GlyphTextureCache::makeKey('A', face(), kTexturedGlyphSize, glow)))
        << "no glow image was made for a blurred draw";
}

// The same glyph drawn white on black on the ES 2 driver through the context's device-font atlas, as
// a movie root draws: a glow or a blur spreads it over more pixels.
class TexturedGlyphMesaTest : public lumoratest::EngineTest {
protected:
    static constexpr int kSide = 80;
    static constexpr int kBigSize = 40;
    static constexpr int kAtlas = 256;
    // A pixel counts as lit when its red is above this, which leaves out faint edges.
    static constexpr int kLit = 16;

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(screen_->start(kSide, kSide, lumora::video::SColor(0, 0, 0, 255)));
        ASSERT_TRUE(addSans(host)) << kFont;
        plume::InitializationParameters params;
        params.driver = screen_->driver();
        params.glyphCacheWidth = params.glyphCacheHeight = kAtlas;
        // The context makes its own glyph provider from these parameters, so the screen's driver
        // must already be running.
        context = new plume::PlayerContext(params);
        record = deviceGlyph(context->getGlyphProvider(), 'I', kBigSize, kBigSize); // one texel a pixel
        ASSERT_TRUE(record.glyphs[0].texture);
        plume::Matrix at;
        // About 29 rows of the glyph stand above the baseline at 60, which leaves room on an
        // 80-pixel screen for a halo on all sides.
        at.tx = 30;
        at.ty = 60; // the baseline
        text->setMatrix(at);
    }
    void TearDown() override {
        record.glyphs.clear(); // their textures go before the driver
        text = nullptr;
        player = nullptr;
        // The context was built on the screen's driver and is released before it.
        context = nullptr;
        screen_.reset();
        EngineTest::TearDown();
    }
    // How many pixels the glyph lights, and how bright the brightest is.
    std::pair<int, int> lit(int glow, int blurX, int blurY) {
        screen_->beginFrame();
        // The context is set for the length of the draw, so that the glyphs come from its
        // provider, and taken away again before the pixels are read.
        screen_->handler().setContext(context.get());
        std::vector<plume::TextGlyphRecord> records{record};
        plume::displayGlyphRecords(text.get(), records, nullptr, plume::Point(), nullptr, glow, blurX, blurY);
        screen_->handler().endDisplay();
        screen_->handler().setContext(nullptr);
        int count = 0, brightest = 0;
        for (const auto& pixel : screen_->read()) {
            // White on black has equal channels, so red alone gives the brightness.
            count += pixel.r > kLit ? 1 : 0;
            brightest = std::max(brightest, int(pixel.r));
        }
        return {count, brightest};
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    testsupport::PlumeRecordingHost host;
    plume::smart_ptr<plume::PlayerContext> context;
    plume::smart_ptr<plume::Player> player{new plume::Player};
    plume::smart_ptr<plume::Character> text{player->createGenericCharacter(nullptr, nullptr, 0)};
    plume::TextGlyphRecord record;
};

TEST_F(TexturedGlyphMesaTest, AGlowAndABlurSpreadTheGlyphOverMorePixels) {
    const std::pair<int, int> plain = lit(0, 0, 0);
    // The capital I of a 40-pixel face: a stem about 4 by 29 pixels.
    EXPECT_GT(plain.first, 60);
    // The stem covers about 116 pixels; the bounds of 60 and 250 allow for soft edges on either
    // side.
    EXPECT_LT(plain.first, 250);
    EXPECT_GT(plain.second, 200) << "the stem is drawn at full white";
    const std::pair<int, int> glowing = lit(4, 0, 0);
    // A halo of 4 pixels makes the stem about 12 by 37, or 444 pixels, well over twice the 116 of
    // the plain one.
    EXPECT_GT(glowing.first, 2 * plain.first) << "a halo of 4 pixels around the stem";
    const std::pair<int, int> blurred = lit(0, 3, 3);
    EXPECT_GT(blurred.first, plain.first * 3 / 2) << "the blur spreads the stem's edges";
    // A blur averages neighbouring pixels, so it cannot make the brightest one brighter.
    EXPECT_LE(blurred.second, plain.second);
}

} // namespace
