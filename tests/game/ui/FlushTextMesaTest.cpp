// A movie that draws its text fields after everything else, drawn through the OpenGL ES 2.0 driver on
// the headless Mesa screen: a clip registered as the flush point draws the texts queued before it, so
// an opaque box placed above covers them.
#include "plume/PlumeScreen.h"

#include "game/ui/common/FlushTextNatives.h"
#include "lumora/EngineEnvironment.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/StandardMembers.h"
#include "plume/text/BitmapGlyphProvider.h"
#include "plume/text/GlyphProviders.h"
#include "support/FntWriter.h"
#include "support/NativeCalls.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kScreen = 64;
constexpr int kCell = 8;
constexpr int kAtlas = 64;
constexpr int kTolerance = 8;
const Pixel kWhite{255, 255, 255};
const Pixel kRed{255, 0, 0};

// A white "A" field, then the flush clip, then a red box over the whole stage.
constexpr char kMovie[] = "movie version=8 width=64 height=64 rate=30\n"
                          "font 48 2 Face - 0\n"
                          "edittext 1 2 16 2 2 62 30 FFFFFFFF r - AAAA\n"
                          "sprite 3 1\n"
                          "showframe\n"
                          "endsprite\n"
                          "rect 2 4 0 0 64 64 FF0000FF\n"
                          "place 1 1 0 0 name=tf\n"
                          "place 2 3 0 0 name=flush\n"
                          "place 3 4 0 0 name=box\n"
                          "showframe\n"
                          "end\n";

class FlushTextMesaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lumora::initEngine());
        host_.addFile("fonts/face.fnt", testsupport::writeFnt(testsupport::solidSquareFont('A', kCell)));
        host_.addFont("Face", "fonts/face.fnt");
        std::string swf, error;
        ASSERT_TRUE(swf::compileSwfText(kMovie, &swf, &error)) << error;
        host_.addFile("flush.swf", swf);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        ASSERT_TRUE(screen_->start(kScreen, kScreen, lumora::video::SColor(0, 0, 0, 255)));
        bitmaps_.reset(new plume::default_bitmap_glyph_provider(kAtlas, kAtlas));
        plume::glyphProviders().bitmap = bitmaps_.get();
        movie_ = std::make_unique<plume::FlashFX>();
        movie_->load("flush.swf");
        movie_->setViewport(0, 0, kScreen, kScreen, 0);
        movie_->setDeferTextDisplay(true);
        movie_->update(0);
        movie_->preloadGlyphs();
    }
    // The movie goes before the render handler that drew it, the handler before the player.
    void TearDown() override {
        movie_.reset();
        plume::glyphProviders().bitmap = nullptr;
        bitmaps_.reset();
        screen_.reset();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
        lumora::shutdownEngine();
    }
    // Pixels of the field's line that are white, from a frame drawn after a first one.
    int WhitePixels() {
        for (int frame = 0; frame < 2; ++frame) {
            screen_->driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
            movie_->display();
        }
        const std::vector<Pixel> pixels = screen_->read();
        int count = 0;
        for (int y = 2; y < 30; ++y)
            for (int x = 2; x < 62; ++x)
                if (testsupport::near(screen_->at(pixels, x, y), kWhite, kTolerance)) ++count;
        EXPECT_TRUE(testsupport::near(screen_->at(pixels, 40, 50), kRed, kTolerance)) << "the box";
        return count;
    }

    testsupport::PlumeRecordingHost host_;
    std::unique_ptr<plume::default_bitmap_glyph_provider> bitmaps_;
    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    std::unique_ptr<plume::FlashFX> movie_;
};

TEST_F(FlushTextMesaTest, WithoutAFlushPointTheTextsDrawOverTheBox) {
    EXPECT_GT(WhitePixels(), kCell * kCell) << "the glyphs";
}

TEST_F(FlushTextMesaTest, TheTextsDrawnAtTheFlushClipLieUnderTheBoxDrawnAfterIt) {
    const plume::CharacterHandle clip = movie_->find("flush");
    ASSERT_TRUE(clip.isValid());
    testsupport::NativeCalls call;
    NativeRegisterFlushText(call({plume::ASValue(static_cast<plume::ASObject*>(clip.getCharacter()))}));
    EXPECT_EQ(WhitePixels(), 0) << "every glyph covered by the box";
}

TEST_F(FlushTextMesaTest, AValueThatIsNoDisplayObjectMakesNoFlushPoint) {
    testsupport::NativeCalls call;
    NativeRegisterFlushText(call({plume::ASValue(3)}));
    NativeRegisterFlushText(call({}));
    EXPECT_GT(WhitePixels(), kCell * kCell);
}

} // namespace
