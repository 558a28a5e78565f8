// The container class under movie clips and the ActionScript 3 Loader: its cached bound, its hit tests
// and picking, and the clip's label lookup and dump.
#include "MovieFixture.h"

#include "plume/as3/ASLoader.h"
#include "plume/display/ASDisplayObjectContainer.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ClassIds.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using plume::SpriteInstance;

// A clip (sprite 4, named "btn" so that it takes the pointer) of three 20-pixel squares: shape 1 at
// (0, 0), shape 2 at (40, 0) and shape 3 at (80, 0), depths 1 to 3; placed at (10, 10). Its frames
// are labelled "start" and "end".
const char* const kMovie = "movie width=200 height=100\n"
                           "rect 32 1 0 0 20 20 FF0000FF\n"
                           "rect 32 2 0 0 20 20 00FF00FF\n"
                           "rect 32 3 0 0 20 20 0000FFFF\n"
                           "sprite 4 2\n"
                           "place 1 1 0 0\n"
                           "place 2 2 40 0\n"
                           "place 3 3 80 0\n"
                           "label start\n"
                           "showframe\n"
                           "label end\n"
                           "showframe\n"
                           "endsprite\n"
                           "place 1 4 10 10 name=btn\n"
                           "showframe\n"
                           "end\n";

class DisplayObjectContainerTest : public plumetest::MovieTest {
protected:
    DisplayObjectContainerTest() { plume::buildStandardMembers(); }
    ~DisplayObjectContainerTest() override {
        root = nullptr;
        player = nullptr;
        plume::clearStandardMembers();
    }
    void SetUp() override {
        std::string swf, error;
        ASSERT_TRUE(swf::compileSwfText(kMovie, &swf, &error)) << error;
        host.addFile("movie.swf", swf);
        root = player->loadFile("movie.swf");
        ASSERT_TRUE(root);
        stage = static_cast<SpriteInstance*>(root->getRootMovie());
        stage->advance(0);
        ASSERT_EQ(1u, stage->getDisplayList().entries.size());
        clip = static_cast<SpriteInstance*>(stage->getDisplayList().entries[0].get());
        ASSERT_TRUE(clip->is(plume::CLASS_SPRITE_INSTANCE));
        ASSERT_EQ(3u, clip->getDisplayList().entries.size());
    }
    plume::Character* square(int i) { return clip->getDisplayList().entries[size_t(i)].get(); }

    plume::smart_ptr<plume::Root> root;
    SpriteInstance* stage = nullptr;
    SpriteInstance* clip = nullptr;
};

TEST_F(DisplayObjectContainerTest, TheBoundIsTheChildrensThroughTheOwnMatrixAndKeptUntilAChange) {
    plume::Rect bound;
    clip->getBound(&bound);
    EXPECT_EQ(10, bound.xMin);
    EXPECT_EQ(110, bound.xMax);
    EXPECT_EQ(30, bound.yMax);
    // Hidden children still count for the kept bound, and a hit test without the shape flag uses it.
    for (int i = 0; i < 3; ++i)
        square(i)->setVisible(false);
    EXPECT_TRUE(clip->hitTest(100, 20, false));
    EXPECT_FALSE(clip->hitTest(100, 20, true)) << "no visible shape there";
    EXPECT_FALSE(clip->hitTest(150, 20, false));
    // Removing a child is a change below the clip: the bound is made again.
    plume::removeFromDisplayList(clip->getDisplayList(), square(2));
    clip->getBound(&bound);
    EXPECT_EQ(70, bound.xMax);
}

// A child that counts how often its bound is asked for.
class CountingChild : public plume::Character {
public:
    CountingChild(plume::Player* player, plume::Character* parent)
        : plume::Character(player, parent, -1, plume::CLASS_GENERIC_CHARACTER) {}
    void getBound(plume::Rect* bound) override {
        ++asked;
        bound->xMin = bound->yMin = 0;
        bound->xMax = bound->yMax = 5;
    }
    int asked = 0;
};

// The union is made once and kept until something below the container changes.
TEST_F(DisplayObjectContainerTest, TheBoundIsAskedOfTheChildrenOnlyAfterAChange) {
    plume::smart_ptr<CountingChild> child(new CountingChild(player.get(), clip));
    plume::addToDisplayList(clip->getDisplayList(), child.get(), 10, true, nullptr, nullptr, nullptr, 0, 0);
    plume::Rect bound;
    clip->getBound(&bound);
    clip->getBound(&bound);
    EXPECT_EQ(1, child->asked);
    child->invalidate();
    clip->getBound(&bound);
    EXPECT_EQ(2, child->asked);
}

TEST_F(DisplayObjectContainerTest, AnEmptyContainersBoundIsTheEmptyRectangle) {
    plume::clearDisplayList(clip->getDisplayList());
    for (int i = 0; i < 2; ++i) {
        plume::Rect bound;
        clip->getBound(&bound);
        EXPECT_EQ(FLT_MAX, bound.xMin);
        EXPECT_EQ(-FLT_MAX, bound.xMax);
        EXPECT_EQ(FLT_MAX, bound.yMin);
        EXPECT_EQ(-FLT_MAX, bound.yMax);
    }
}

// The shape flag maps the point (in the parent's coordinates) through the clip's matrix to its children.
TEST_F(DisplayObjectContainerTest, AShapeHitTestFindsAVisibleChildUnderThePoint) {
    EXPECT_TRUE(clip->hitTest(15, 15, true));
    EXPECT_TRUE(clip->hitTest(55, 15, true));
    EXPECT_FALSE(clip->hitTest(35, 15, true)) << "between the squares";
    clip->setVisible(false);
    EXPECT_FALSE(clip->hitTest(15, 15, true));
}

// The middle square is hit while the top one (tested first) and the bottom one (tested last) miss: a
// child was hit, so the clip that takes the pointer is the answer.
TEST_F(DisplayObjectContainerTest, AClipIsPickedWhenAnyChildWasHitNotOnlyTheLastTested) {
    EXPECT_EQ(clip, stage->getTopmostMouseEntity(55, 15));
    EXPECT_EQ(nullptr, stage->getTopmostMouseEntity(35, 15));
}

TEST_F(DisplayObjectContainerTest, ALabelNamesItsFrame) {
    EXPECT_EQ(0, clip->findLabeledFrame(plume::StringI("start")));
    EXPECT_EQ(1, clip->findLabeledFrame(plume::StringI("END")));
    EXPECT_EQ(-1, clip->findLabeledFrame(plume::StringI("middle")));
}

TEST_F(DisplayObjectContainerTest, AClipDumpsItselfItsMembersAndItsChildren) {
    clip->setMember(plume::String("score"), plume::ASValue("12"));
    char head[64];
    std::snprintf(head, sizeof(head), "*** movieclip 0x%p ***\n", static_cast<void*>(clip));
    testsupport::LogCapture log;
    plume::String indent("  ");
    clip->dump(indent);
    EXPECT_EQ(
        (std::vector<std::string>{std::string("  ") + head, "  score: 12\n", "    *** displaylist ***\n",
                                  "    <noname>\n", "    <noname>\n", "    <noname>\n"}),
        log.textsOf(twf::kStandardOutput));
}

// The Loader holds a display list without being a movie clip.
TEST_F(DisplayObjectContainerTest, ALoaderIsAContainerButNoClip) {
    player->setAS3(true);
    plume::smart_ptr<plume::ASLoader> loader(new plume::ASLoader(player.get()));
    EXPECT_TRUE(loader->is(plume::CLASS_CONTAINER));
    EXPECT_TRUE(loader->is(plume::CLASS_CHARACTER));
    EXPECT_FALSE(loader->is(plume::CLASS_SPRITE_INSTANCE));
    plume::ASDisplayObjectContainer* container = loader.get();
    EXPECT_EQ(nullptr, dynamic_cast<SpriteInstance*>(container));
    EXPECT_TRUE(dynamic_cast<plume::ASDisplayObjectContainer*>(clip));
}

} // namespace
