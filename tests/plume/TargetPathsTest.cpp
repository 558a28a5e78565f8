/*
 * Checks how a target path is split into an object part and a variable, and how the object part is
 * resolved from a starting clip. The fixture writes a movie in memory, loads it and sets the
 * number 5 on one of its two named clips. The tests then call parsePath() and findTarget()
 * directly or chained through read(), which yields a default value when either step fails.
 */
#include "MovieFixture.h"

#include "plume/ASValue.h"
#include "plume/display/SpriteInstance.h"
#include "plume/display/TargetPaths.h"
#include "plume/player/Root.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using plume::String;

class TargetPathsTest : public plumetest::MovieTest {
protected:
    // A movie whose root holds the clips "menu" and "title".
    void SetUp() override {
        swf::SwfWriter out;
        swf::TagList empty;
        empty.showFrame();
        empty.end();
        // Both clips are placements of this one empty sprite, so they differ only in name and
        // depth.
        out.tags.defineSprite(1, 1, empty);
        for (const char* name : {"menu", "title"}) {
            swf::PlaceObject p;
            // A display list holds one character at a depth, so menu takes 1 and title 2.
            p.depth = name[0] == 'm' ? 1 : 2;
            p.characterId = 1;
            p.name = name;
            out.tags.placeObject(p);
        }
        out.tags.showFrame();
        out.tags.end();
        host.addFile("paths.swf", out.write());
        root = player->loadFile("paths.swf");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests use
        // clip and menu without checking them again.
        ASSERT_TRUE(root);
        clip = root->getRootMovie();
        ASSERT_NE(clip, nullptr);
        menu = plume::findTarget(clip, "menu");
        ASSERT_NE(menu, nullptr);
        menu->setMember(String("score"), plume::ASValue(5));
    }
    // A variable path read as the interpreter reads one with an object part.
    plume::ASValue read(const char* path) {
        String objectPath, variable;
        plume::ASValue value;
        if (!plume::parsePath(String(path), &objectPath, &variable)) return value;
        if (plume::ASObject* object = plume::findTarget(clip, objectPath.c_str()))
            object->getNamedMember(variable, &value);
        return value;
    }

    plume::smart_ptr<plume::Root> root;
    plume::Character* clip = nullptr;
    plume::ASObject* menu = nullptr;
};

TEST_F(TargetPathsTest, VariablePathsSplitAtTheirLastColonOrDot) {
    struct Case {
        const char* path;
        const char* object;
        const char* variable;
    };
    // A slash before the colon is dropped, as /a/ becomes /a, unless it is the whole object part,
    // as in /:v. In the last case a dot follows the colon and the split is still at the colon.
    for (const Case& c :
         {Case{"/menu:score", "/menu", "score"}, Case{"_root.menu.score", "_root.menu", "score"},
          Case{"/a/:v", "/a", "v"}, Case{"/:v", "/", "v"}, Case{"a.b:c.d", "a.b", "c.d"}}) {
        String object, variable;
        ASSERT_TRUE(plume::parsePath(String(c.path), &object, &variable)) << c.path;
        EXPECT_EQ(object, c.object) << c.path;
        EXPECT_EQ(variable, c.variable) << c.path;
    }
    String object, variable;
    EXPECT_FALSE(plume::parsePath(String("plain"), &object, &variable));
    // A path is read as a C string: up to its first zero byte.
    EXPECT_FALSE(plume::parsePath(String("ab\0c.d", 6), &object, &variable));
    // Read to its full seven characters this would split at the colon; stopping at the zero byte
    // leaves a.b, which splits at the dot.
    ASSERT_TRUE(plume::parsePath(String("a.b\0c:d", 7), &object, &variable));
    EXPECT_EQ(object, "a");
    EXPECT_EQ(variable, "b");
}

TEST_F(TargetPathsTest, SlashAndDotPathsReachTheSameMember) {
    EXPECT_EQ(read("/menu:score").toNumber(), 5);
    EXPECT_EQ(read("_root.menu.score").toNumber(), 5);
    EXPECT_EQ(read("MENU.score").toNumber(), 5) << "children are found without regard to case";
}

TEST_F(TargetPathsTest, PathsClimbAndStopAtWhatIsNoObject) {
    EXPECT_EQ(plume::findTarget(clip, ""), clip);
    EXPECT_EQ(plume::findTarget(menu, "/"), clip);
    EXPECT_EQ(plume::findTarget(menu, ".."), clip);
    // Two null results would compare equal as well; the next check shows that title can be found.
    EXPECT_EQ(plume::findTarget(menu, "../title"), plume::findTarget(clip, "/title"));
    EXPECT_NE(plume::findTarget(clip, "title"), nullptr);
    EXPECT_EQ(plume::findTarget(clip, "menu/score/x"), nullptr) << "a number in the middle";
    EXPECT_EQ(plume::findTarget(clip, "nothing"), nullptr);
}

} // namespace
