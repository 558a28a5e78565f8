#include "MovieFixture.h"
#include "PlumeScreen.h"

#include "lumora/EngineEnvironment.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/StandardMembers.h"

#include <gtest/gtest.h>

#include <memory>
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

    std::unique_ptr<plumetest::PlumeScreen> screen_{new plumetest::PlumeScreen};
    plume::smart_ptr<plume::SpriteInstance> clip_;
};

// drawRect's last two arguments are the opposite corner: (10, 10) to (20, 30).
TEST_F(AS3MesaTest, AGraphicsRectangleIsDrawnBetweenItsCorners) {
    plume::MovieDefImpl* movie = loadText("movie width=100 height=100\nattributes 8\nabc main\n"
                                          "method entry\ngetlocal_0\ngetproperty graphics\ndup\ndup\n"
                                          "pushint 16711680\ncallpropvoid beginFill 1\n"
                                          "pushbyte 10\npushbyte 10\npushbyte 20\npushbyte 30\n"
                                          "callpropvoid drawRect 4\ncallpropvoid endFill 0\nreturnvoid\nend\n"
                                          "script init=entry\nend\nendabc\nshowframe\nend\n");
    ASSERT_TRUE(movie);
    clip_ = new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1);
    clip_->advance(0);
    screen_->beginFrame();
    clip_->display();
    screen_->handler().endDisplay();
    const std::vector<Pixel> shown = screen_->read();
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 15, 20), kRed, 2)) << "inside the rectangle";
    EXPECT_TRUE(testsupport::near(screen_->at(shown, 25, 35), kBlue, 2)) << "past its far corner";
}

} // namespace
