#include "MovieFixture.h"
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"
#include "plume/as3/ASBitmap.h"
#include "plume/as3/ASLoader.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kSize = 100;
const Pixel kBlue{0, 0, 255};
const Pixel kRed{255, 0, 0};

// An ActionScript 3 movie whose entry script draws on the main timeline, shown on the ES 2 driver.
class AS3MesaTest : public lumoratest::EngineTest, public plumetest::MovieReader {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        ASSERT_TRUE(screen_->start(kSize, kSize, lumora::video::SColor(0, 0, 255, 255)));
    }
    void TearDown() override {
        clip_.reset(nullptr);
        player.reset(nullptr);
        screen_.reset();
        plume::clearNatives();
        plume::clearStandardMembers();
        EngineTest::TearDown();
    }

    // The root clip, after its first advance, of a movie whose entry script fills (10, 10) to (20, 30)
    // red through the timeline's graphics.
    plume::SpriteInstance* playRectangle() {
        plume::MovieDefImpl* movie =
            loadText("movie width=100 height=100\nattributes 8\nabc main\n"
                     "method entry\ngetlocal_0\ngetproperty graphics\ndup\ndup\n"
                     "pushint 16711680\ncallpropvoid beginFill 1\n"
                     "pushbyte 10\npushbyte 10\npushbyte 20\npushbyte 30\n"
                     "callpropvoid drawRect 4\ncallpropvoid endFill 0\nreturnvoid\nend\n"
                     "script init=entry\nend\nendabc\nshowframe\nend\n");
        if (!movie) return nullptr;
        clip_ = new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1);
        clip_->advance(0);
        return clip_.get();
    }
    // The clip drawn on a fresh frame.
    std::vector<Pixel> show() {
        screen_->beginFrame();
        clip_->display();
        screen_->handler().endDisplay();
        return screen_->read();
    }

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    plume::smart_ptr<plume::SpriteInstance> clip_;
};

// drawRect's last two arguments are the opposite corner: (10, 10) to (20, 30).
TEST_F(AS3MesaTest, AGraphicsRectangleIsDrawnBetweenItsCorners) {
    ASSERT_TRUE(playRectangle());
    const std::vector<Pixel> shown = show();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 15, 20), kRed, 2)) << "inside the rectangle";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 25, 35), kBlue, 2)) << "past its far corner";
}

// A clip's drawing moves with the clip: the rectangle shows 50 pixels to the right once the clip moved
// there after its first display.
TEST_F(AS3MesaTest, AGraphicsDrawingFollowsItsClipWhenItMoves) {
    ASSERT_TRUE(playRectangle());
    show();
    constexpr int kX = 0;
    clip_->setStandardMember(kX, plume::ASValue(50));
    const std::vector<Pixel> shown = show();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 65, 20), kRed, 2)) << "where the clip took it";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 15, 20), kBlue, 2)) << "not where it was";
}

// Fills the rectangle between two corners with the colour on the graphics object in local 2.
std::string filledRect(int colour, int x1, int y1, int x2, int y2) {
    auto n = [](int v) { return "pushint " + std::to_string(v) + "\n"; };
    return "getlocal_2\n" + n(colour) + "callpropvoid beginFill 1\ngetlocal_2\n" + n(x1) + n(y1) + n(x2) +
           n(y2) + "callpropvoid drawRect 4\ngetlocal_2\ncallpropvoid endFill 0\n";
}

// A 10 x 10 sprite, red above blue (kept as the root's member "source": draws hold their sources
// weakly), drawn twice into a BitmapData kept as the root's member "shot", and a Bitmap of it at (50, 0).
const std::string kBitmapMovie =
    "movie width=100 height=100\nattributes 8\nabc main\nmethod entry locals=4\ngetlocal_0\npushscope\n"
    "findpropstrict flash.display::Sprite\nconstructprop flash.display::Sprite 0\nsetlocal_1\n"
    "getlocal_1\ngetproperty graphics\nsetlocal_2\n" +
    filledRect(0xFF0000, 0, 0, 10, 5) + filledRect(0x0000FF, 0, 5, 10, 10) +
    "findpropstrict flash.display::BitmapData\npushbyte 10\npushbyte 10\n"
    "constructprop flash.display::BitmapData 2\nsetlocal_3\n"
    "getlocal_3\ngetlocal_1\ncallpropvoid draw 1\ngetlocal_3\ngetlocal_1\ncallpropvoid draw 1\n"
    "getlocal_0\ngetlocal_3\nsetproperty shot\ngetlocal_0\ngetlocal_1\nsetproperty source\n"
    "getlocal_0\nfindpropstrict flash.display::Bitmap\ngetlocal_3\nconstructprop flash.display::Bitmap 1\n"
    "dup\npushbyte 50\nsetproperty x\ncallpropvoid addChild 1\nreturnvoid\nend\n"
    "script init=entry\nend\nendabc\nshowframe\nend\n";

// The draws render at the next display, once for both, and are read back top row first; the Bitmap
// shows the same picture.
TEST_F(AS3MesaTest, DrawsIntoBitmapDataRenderAtTheNextDisplayAndReadBack) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText(kBitmapMovie, &swf, &error)) << error;
    host.addFile("shot.swf", swf);
    plume::smart_ptr<plume::Root> root(player->loadFile("shot.swf"));
    ASSERT_TRUE(root);
    root->advance(1.0f, false);
    plume::ASValue shot;
    ASSERT_TRUE(plume::ASValue(root->getRootMovie()).getMember(plume::String("shot"), &shot));
    ASSERT_TRUE(shot.toObject() && shot.toObject()->is(plume::ASBitmapData::kClassId));
    auto* data = static_cast<plume::ASBitmapData*>(shot.toObject());
    EXPECT_EQ(0, data->getPixel(5, 2)) << "nothing read before a display";
    EXPECT_EQ(1, root->getPendingBitmapCount()) << "two draws, one render";

    screen_->driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
    root->display();
    EXPECT_EQ(0, root->getPendingBitmapCount());
    EXPECT_EQ(-65536, data->getPixel(5, 2)) << "opaque red";
    EXPECT_EQ(-16776961, data->getPixel(5, 7)) << "opaque blue";
    const std::vector<Pixel> shown = screen_->read();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 55, 2), kRed, 2)) << "the Bitmap's upper half";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 55, 7), kBlue, 2)) << "its lower half";
}

// An image a Loader asks for becomes, at the queue's next pass, a Bitmap of a BitmapData of its size.
TEST_F(AS3MesaTest, ALoadedImageBecomesABitmapOfItsSize) {
    const boost::intrusive_ptr<lumora::video::ITexture> texture =
        screen_->driver()
            ->getTextureManager()
            .addTexture("pic", {4, 2}, lumora::video::EPF_R8G8B8A8, false)
            .first;
    ASSERT_TRUE(texture);
    host.addTexture("pic.png", texture.get(), plume::HostInterface::Size());
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText(
        "movie width=100 height=100\nattributes 8\nabc main\nmethod entry locals=2\ngetlocal_0\npushscope\n"
        "findpropstrict flash.display::Loader\nconstructprop flash.display::Loader 0\nsetlocal_1\n"
        "getlocal_1\nfindpropstrict flash.net::URLRequest\npushstring \"pic.png\"\n"
        "constructprop flash.net::URLRequest 1\ncallpropvoid load 1\n"
        "getlocal_0\ngetlocal_1\ncallpropvoid addChild 1\nreturnvoid\nend\n"
        "script init=entry\nend\nendabc\nshowframe\nend\n",
        &swf, &error))
        << error;
    host.addFile("loads.swf", swf);
    plume::smart_ptr<plume::Root> root(player->loadFile("loads.swf"));
    ASSERT_TRUE(root);
    root->advance(1.0f, false);
    auto* clip = static_cast<plume::SpriteInstance*>(root->getRootMovie());
    ASSERT_EQ(1u, clip->getDisplayList().entries.size());
    plume::Character* child = clip->getDisplayList().entries[0].get();
    ASSERT_TRUE(child->is(plume::ASLoader::kClassId));
    auto* loader = static_cast<plume::ASLoader*>(child);
    EXPECT_FALSE(loader->getContent()) << "not before the queue's pass";
    root->advance(1.0f, false);
    plume::Character* content = loader->getContent();
    ASSERT_TRUE(content && content->is(plume::ASBitmap::kClassId));
    plume::ASBitmapData* data = static_cast<plume::ASBitmap*>(content)->getBitmapData();
    ASSERT_TRUE(data);
    EXPECT_EQ(4, data->getWidth());
    EXPECT_EQ(2, data->getHeight());
}

// What the entry script adds to the stage, beside the main timeline, is drawn with the movie.
TEST_F(AS3MesaTest, AChildOfTheStageIsDrawn) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText(
        "movie width=100 height=100\nattributes 8\nabc main\nmethod entry locals=3\ngetlocal_0\npushscope\n"
        "findpropstrict flash.display::Sprite\nconstructprop flash.display::Sprite 0\nsetlocal_1\n"
        "getlocal_1\ngetproperty graphics\nsetlocal_2\n" +
            filledRect(0xFF0000, 10, 10, 20, 30) +
            "getlocal_0\ngetproperty stage\ngetlocal_1\ncallpropvoid addChild 1\nreturnvoid\nend\n"
            "script init=entry\nend\nendabc\nshowframe\nend\n",
        &swf, &error))
        << error;
    host.addFile("staged.swf", swf);
    plume::smart_ptr<plume::Root> root(player->loadFile("staged.swf"));
    ASSERT_TRUE(root);
    root->advance(1.0f, false);
    screen_->driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
    root->display();
    const std::vector<Pixel> shown = screen_->read();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 15, 20), kRed, 2)) << "the stage's child";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 25, 35), kBlue, 2)) << "past its far corner";
}

} // namespace
