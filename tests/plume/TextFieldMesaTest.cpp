// Text fields drawn on the ES 2 driver with a bitmap-font face: its glyphs go through the atlas.
#include "MovieFixture.h"
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"
#include "plume/render/Effect.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/EditTextCharacter.h"
#include "plume/text/EditTextCharacterDef.h"
#include "plume/text/FreeTypeGlyphProvider.h"
#include "plume/text/GlyphProviders.h"
#include "support/FntWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kScreen = 64;
constexpr int kCell = 8;
constexpr int kAtlas = 64;
const Pixel kBlue{0, 0, 255};
const Pixel kWhite{255, 255, 255};

// Combines a running engine with the movie reader's host and player. SetUp starts the screen,
// registers the bitmap face and installs a glyph provider; field() then lays out a text and draw()
// returns the pixels of one frame.
class TextFieldMesaTest : public lumoratest::EngineTest, public plumetest::MovieReader {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // On blue, white coverage raises red and green from 0 while blue stays at 255, so
        // background, partly covered and white pixels can be told apart.
        ASSERT_TRUE(screen_->start(kScreen, kScreen, lumora::video::SColor(0, 0, 255, 255)));
        // "A": a solid white 8 x 8 cell whose baseline is its bottom.
        host.addFile("fonts/face.fnt", testsupport::writeFnt(testsupport::solidSquareFont('A', kCell)));
        // field() gives its font this same name, which is how the text gets to the file.
        host.addFont("Face", "fonts/face.fnt");
        // Built after the screen has started. The global table gets a borrowed pointer, so it has
        // to be cleared before the provider is freed.
        bitmaps_.reset(new plume::default_bitmap_glyph_provider(kAtlas, kAtlas));
        plume::glyphProviders().bitmap = bitmaps_.get();
    }
    void TearDown() override {
        // The table is cleared first so that it does not point at a freed provider. Field,
        // provider and player follow, and the screen, on which the drawing depends, goes last.
        plume::glyphProviders() = plume::GlyphProviders();
        field_ = nullptr;
        bitmaps_.reset();
        player.reset(nullptr);
        screen_.reset();
        EngineTest::TearDown();
    }
    plume::EditTextCharacter* field(const char* text, bool html) {
        plume::smart_ptr<plume::EditTextCharacterDef> def(
            new plume::EditTextCharacterDef(player.get(), 60, 30));
        def->font->setName(plume::String("Face"));
        def->textHeight = 16;
        // Opaque white leaves the white of the glyph's cell as it is.
        def->color = plume::Color{255, 255, 255, 255};
        field_ = player->createEditTextCharacter(def.get(), nullptr, 0);
        field_->setText(plume::String(text), html);
        return field_.get();
    }
    std::vector<Pixel> draw() {
        // The field is displayed inside an open frame, and the pixels are read after endDisplay()
        // has finished it.
        screen_->beginFrame();
        field_->display();
        screen_->handler().endDisplay();
        return screen_->read();
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    std::unique_ptr<plume::default_bitmap_glyph_provider> bitmaps_;
    plume::smart_ptr<plume::EditTextCharacter> field_;
};

TEST_F(TextFieldMesaTest, AGlyphOfTheBitmapFaceDrawsItsCellAndLeavesTheBackgroundAround) {
    field("A", false);
    field_->preloadGlyphs();
    const std::vector<Pixel> shown = draw();
    ASSERT_FALSE(shown.empty());
    // The cell spans x 2-10 and, above the baseline at 2 + 16, y 10-18.
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 6, 14), kWhite, 8)) << "on the glyph";
    // This point shares the glyph's column but lies above its top edge at y 10; the next shares
    // its row but lies right of its edge at x 10. A quad stretched either way would cover one of
    // them.
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 6, 5), kBlue, 8)) << "above it";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 20, 14), kBlue, 8)) << "beside it";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 40, 40), kBlue, 8));
}

TEST_F(TextFieldMesaTest, ASizeBelowOnePixelLaysOutAtOneAndDraws) {
    field("<font size=\"-20\">A</font>", true);
    ASSERT_FALSE(field_->records().empty());
    // 16 - 20 is -4, which is raised to the smallest size, 1.
    EXPECT_EQ(field_->records().back().textHeight, 1);
    // Shows that a frame was drawn and read back; no pixel is compared at this size.
    EXPECT_FALSE(draw().empty());
}

// The same with an outline face through FreeType: white glyph pixels in the line, none below it, and a
// blur pass of partly covered pixels instead of the plain one.
class OutlineTextFieldMesaTest : public TextFieldMesaTest {
protected:
    void SetUp() override {
        TextFieldMesaTest::SetUp();
        std::ifstream in(kSans, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A font file that cannot be opened gives an empty string, so its absence is reported here
        // and not later as missing glyphs.
        ASSERT_FALSE(bytes.empty());
        host.addFile("fonts/sans.ttf", bytes);
        host.addFont("Sans", "fonts/sans.ttf");
        // The last argument is the scale of the atlas images: 1 keeps them at the size of the
        // text.
        outlines_.reset(new plume::FreeTypeGlyphProvider(kOutlineAtlas, kOutlineAtlas, 1));
        plume::glyphProviders().outline = outlines_.get();
    }
    // The provider's atlas goes before the render handler that made it.
    void TearDown() override {
        // The field goes first because its records can hold textures from the provider's atlas.
        // The base class clears field_ again, which does no harm.
        field_ = nullptr;
        plume::glyphProviders().outline = nullptr;
        outlines_.reset();
        TextFieldMesaTest::TearDown();
    }
    // Above kBelowLine a pixel is counted as white or partial, or not at all if it is background;
    // under that row the colour does not matter, so white there counts as below.
    struct Counts {
        int white = 0;   // fully covered
        int partial = 0; // between the background and white
        int below = 0;   // anything but the background under the line
    };
    Counts count(const std::vector<Pixel>& pixels) {
        Counts c;
        for (int y = 0; y < kScreen; ++y)
            for (int x = 0; x < kScreen; ++x) {
                const Pixel p = screen_->at(pixels, x, y);
                const bool background = testsupport::near(p, kBlue, 8);
                // The row is tested first, so that glyph pixels under the line cannot add to white
                // or partial. A half covered pixel in the line, about (128, 128, 255), is near
                // neither colour and counts as partial.
                if (y >= kBelowLine)
                    c.below += !background;
                else if (testsupport::near(p, kWhite, 24))
                    ++c.white;
                else if (!background)
                    ++c.partial;
            }
        return c;
    }
    static constexpr const char* kSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr int kOutlineAtlas = 256;
    static constexpr int kBelowLine = 44; // the baseline is at 2 + 32, the descender ends before
    std::unique_ptr<plume::FreeTypeGlyphProvider> outlines_;
};

TEST_F(OutlineTextFieldMesaTest, AnOutlineGlyphDrawsInItsLineAndABlurPassReplacesIt) {
    field("II", false);
    // A new font object is used, so the one that came from the definition keeps its name.
    field_->font = new plume::Font(player.get());
    field_->font->setName(plume::String("Sans"));
    field_->textHeight = 32;
    // setText() laid the text out with the bitmap face at 16 px. Assigning the font and the height
    // does not change those records, so the layout is run again by hand.
    field_->formatText();
    ASSERT_FALSE(field_->records().empty());
    const Counts plain = count(draw());
    // The two stems cover about 138 pixels; the bound of 40 leaves room for columns that are only
    // partly covered.
    EXPECT_GT(plain.white, 40) << "two stems of about 3 x 23 pixels";
    EXPECT_EQ(plain.below, 0);
    plume::Effect effect;
    plume::Filter blur;
    blur.kind = plume::Filter::BLUR;
    blur.blurX = blur.blurY = 4;
    effect.filters.push_back(blur);
    field_->setEffect(effect);
    const Counts blurred = count(draw());
    // Stems 3 px wide blurred by 4 mix with the background, so white pixels become partial ones. A
    // plain pass drawn as well would keep the white count where it was.
    EXPECT_LT(blurred.white, plain.white);
    EXPECT_GT(blurred.partial, plain.partial);
}

} // namespace
