#include "MovieFixture.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASClass.h"
#include "plume/base/Matrix.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A movie whose main timeline is bound to the class Main; the entry script traces "hi" and Main's
// constructor runs `body` with the clip in local 0.
std::string movieText(const std::string& body, const std::string& methods = "") {
    return "movie width=100 height=100\nattributes 8\nabc main\n"
           "method entry\ngetlocal_0\npushscope\nfindpropstrict trace\npushstring \"hi\"\ncallpropvoid trace "
           "1\n"
           "returnvoid\nend\n"
           "method ctor\ngetlocal_0\npushscope\ngetlocal_0\nconstructsuper 0\n" +
           body +
           "\nreturnvoid\nend\n"
           "method empty\nreturnvoid\nend\n" +
           methods +
           "class Main extends flash.display::MovieClip init=ctor cinit=empty\nend\n"
           "script init=entry\ntrait class Main id=1\nend\n"
           "endabc\nsymbol 0 Main\nshowframe\nend\n";
}

// Traces its name when called.
std::string listener(const std::string& name) {
    return "method " + name + " params=*\nfindpropstrict trace\npushstring \"" + name +
           "\"\ncallpropvoid trace 1\nreturnvoid\nend\n";
}

const char* const kNewSprite =
    "findpropstrict flash.display::Sprite\nconstructprop flash.display::Sprite 0\n";

class AS3MovieTest : public plumetest::MovieTest {
protected:
    AS3MovieTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    ~AS3MovieTest() override {
        root.reset(nullptr);
        plume::clearNatives();
        plume::clearStandardMembers();
    }
    // The movie's root clip after its first advance.
    plume::SpriteInstance* play(const std::string& text) {
        plume::MovieDefImpl* movie = loadText(text);
        if (!movie) return nullptr;
        root = new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1);
        root->advance(0);
        return root.get();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : host.lines)
            out.push_back(line.text);
        return out;
    }

    plume::smart_ptr<plume::SpriteInstance> root;
};

TEST_F(AS3MovieTest, TheEntryScriptAndTheBoundConstructorRun) {
    ASSERT_TRUE(play(movieText("findpropstrict trace\npushstring \"constructed\"\ncallpropvoid trace 1")));
    EXPECT_EQ((std::vector<std::string>{"hi\n", "constructed\n"}), lines());
    EXPECT_TRUE(player->isAS3());
}

TEST_F(AS3MovieTest, ChildrenAddedByScriptTakeDepthsFrom16384) {
    plume::SpriteInstance* clip =
        play(movieText(std::string("getlocal_0\n") + kNewSprite + "callpropvoid addChild 1\ngetlocal_0\n" +
                       kNewSprite + "callpropvoid addChild 1"));
    ASSERT_TRUE(clip);
    const auto& entries = clip->getDisplayList().entries;
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ(16384, entries[0]->getDepth());
    EXPECT_EQ(16385, entries[1]->getDepth());
    EXPECT_EQ(clip, entries[0]->getParent());
}

TEST_F(AS3MovieTest, GetChildAtAnswersTheChildAndNullPastTheList) {
    plume::SpriteInstance* clip = play(movieText(
        std::string("getlocal_0\n") + kNewSprite +
        "callpropvoid addChild 1\n"
        "getlocal_0\npushbyte 0\ncallproperty getChildAt 1\ngetlocal_0\npushbyte 0\n"
        "callproperty getChildAt 1\nifstricteq Same\nfindpropstrict trace\npushstring \"differ\"\n"
        "callpropvoid trace 1\nSame:\ngetlocal_0\npushbyte 5\ncallproperty getChildAt 1\n"
        "pushnull\nifne NotNull\nfindpropstrict trace\npushstring \"null past\"\ncallpropvoid trace 1\n"
        "NotNull:"));
    ASSERT_TRUE(clip);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "null past\n"}), lines());
}

TEST_F(AS3MovieTest, AddedAndEnterFrameReachTheirListeners) {
    plume::SpriteInstance* clip = play(movieText(
        std::string(kNewSprite) +
            "setlocal_1\ngetlocal_1\npushstring \"added\"\nnewfunction onAdded\n"
            "callpropvoid addEventListener 2\n"
            "getlocal_0\npushstring \"enterFrame\"\nnewfunction onFrame\ncallpropvoid addEventListener 2\n"
            "getlocal_0\ngetlocal_1\ncallpropvoid addChild 1",
        listener("onAdded") + listener("onFrame")));
    ASSERT_TRUE(clip);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "onAdded\n"}), lines());
    clip->advance(0);
    clip->advance(0);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "onAdded\n", "onFrame\n", "onFrame\n"}), lines());
}

// The entries change places but keep their depths; a timeline move still finds its depth.
TEST_F(AS3MovieTest, SwapChildrenAtKeepsDepthsAndTimelineMovesStillReachTheChild) {
    plume::SpriteInstance* clip = play(movieText(
        std::string("getlocal_0\n") + kNewSprite + "callpropvoid addChild 1\ngetlocal_0\n" + kNewSprite +
        "callpropvoid addChild 1\ngetlocal_0\npushbyte 0\npushbyte 1\ncallpropvoid swapChildrenAt 2"));
    ASSERT_TRUE(clip);
    plume::DisplayList& list = clip->getDisplayList();
    ASSERT_EQ(2u, list.entries.size());
    EXPECT_EQ(16385, list.entries[0]->getDepth());
    EXPECT_EQ(16384, list.entries[1]->getDepth());
    plume::Character* first = list.entries[1].get();
    EXPECT_EQ(first, plume::findDisplayObjectByDepth(list, 16384));
    plume::Matrix moved;
    moved.tx = 7;
    plume::moveInDisplayList(list, 16384, nullptr, &moved, nullptr, 1);
    EXPECT_EQ(7, first->getMatrix().tx);
    EXPECT_FALSE(loggedStart("error: moveDisplayObject()"));
}

TEST_F(AS3MovieTest, StartDragTakesBoundsOnlyWithASecondArgument) {
    plume::SpriteInstance* clip =
        play(movieText("getlocal_0\npushfalse\npushbyte 10\ncallpropvoid startDrag 2"));
    ASSERT_TRUE(clip);
    plume::Character::DragState drag;
    clip->getDragState(&drag);
    EXPECT_EQ(clip, drag.character.get());
    EXPECT_FALSE(drag.lockCenter);
    ASSERT_TRUE(drag.hasBounds);
    EXPECT_EQ(10, drag.xMin);
    EXPECT_EQ(-9999, drag.yMin);
    EXPECT_EQ(9999, drag.xMax);
    EXPECT_EQ(9999, drag.yMax);
}

TEST_F(AS3MovieTest, AddChildAtPlacesTheChildAtItsIndex) {
    plume::SpriteInstance* clip =
        play(movieText(std::string("getlocal_0\n") + kNewSprite + "callpropvoid addChild 1\ngetlocal_0\n" +
                       kNewSprite + "pushbyte 0\ncallpropvoid addChildAt 2"));
    ASSERT_TRUE(clip);
    plume::DisplayList& list = clip->getDisplayList();
    ASSERT_EQ(2u, list.entries.size());
    EXPECT_EQ(16385, list.entries[0]->getDepth());
    EXPECT_EQ(list.entries[1].get(), plume::findDisplayObjectByDepth(list, 16384));
}

TEST_F(AS3MovieTest, TheBoundsOfAnEmptySpriteAreAllZero) {
    plume::AS3Engine* engine = player->getAS3Engine();
    plume::smart_ptr<plume::ASObject> sprite(
        engine->createObject(plume::String("flash.display"), plume::String("Sprite")));
    ASSERT_TRUE(sprite);
    plume::ASValue getBounds;
    ASSERT_TRUE(engine->findClass(plume::String("flash.display"), plume::String("Sprite"), false)
                    ->findBuiltinMethod(plume::String("getBounds"), &getBounds));
    plume::ASEnvironment env(player.get());
    plume::ASValue bounds;
    plume::call_method(&bounds, getBounds, &env, plume::ASValue(sprite.get()), 0, env.stackSize() - 1,
                       "getBounds");
    ASSERT_TRUE(bounds.toObject());
    for (const char* member : {"x", "y", "width", "height"}) {
        plume::ASValue value;
        ASSERT_TRUE(bounds.toObject()->getMember(plume::ASValue(member), &value)) << member;
        EXPECT_EQ(0, value.toNumber()) << member;
    }
}

TEST_F(AS3MovieTest, TwoBlocksBothStayWithTheMovie) {
    const std::string second = "abc second\nmethod other\nreturnvoid\nend\nmethod empty\nreturnvoid\nend\n"
                               "class Other extends Object init=other cinit=empty\nend\n"
                               "script init=other\nend\nendabc\n";
    std::string text = movieText("");
    text.insert(text.find("abc main"), second);
    plume::MovieDefImpl* movie = loadText(text);
    ASSERT_TRUE(movie);
    EXPECT_EQ(2, movie->getABCBlocks().size());
    plume::ASClass* other =
        player->getAS3Engine()->findClass(plume::String(""), plume::String("Other"), true);
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->getConstructorFunction());
}

// A class bound to a library symbol makes clips of that symbol, constructed by its own constructor.
TEST_F(AS3MovieTest, ASymbolsClassMakesClipsOfTheSymbol) {
    std::string swf, error;
    ASSERT_TRUE(
        swf::compileSwfText("movie width=100 height=100\nattributes 8\nsprite 5 1\nshowframe\nendsprite\n"
                            "abc main\n"
                            "method entry\ngetlocal_0\npushscope\ngetlocal_0\nfindpropstrict Ball\n"
                            "constructprop Ball 0\ncallpropvoid addChild 1\nreturnvoid\nend\n"
                            "method ballInit\ngetlocal_0\nconstructsuper 0\nfindpropstrict trace\n"
                            "pushstring \"ball\"\ncallpropvoid trace 1\nreturnvoid\nend\n"
                            "method empty\nreturnvoid\nend\n"
                            "class Ball extends flash.display::MovieClip init=ballInit cinit=empty\nend\n"
                            "script init=entry\nend\nendabc\nsymbol 5 Ball\nshowframe\nend\n",
                            &swf, &error))
        << error;
    host.addFile("ball.swf", swf);
    plume::smart_ptr<plume::Root> movieRoot(player->loadFile("ball.swf"));
    ASSERT_TRUE(movieRoot);
    player->setRoot(movieRoot.get());
    auto* clip = static_cast<plume::SpriteInstance*>(movieRoot->getRootMovie());
    clip->advance(0);
    const auto& entries = clip->getDisplayList().entries;
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ(5, entries[0]->getId());
    EXPECT_TRUE(entries[0]->is(plume::CLASS_SPRITE_INSTANCE));
    EXPECT_EQ(std::vector<std::string>{"ball\n"}, lines());
}

// The collector's pass of a root's advance marks the classes, methods and script scopes through the
// engine: the bound class still constructs afterwards.
TEST_F(AS3MovieTest, ClassesOutliveACollection) {
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText(
        movieText("findpropstrict trace\npushstring \"made\"\ncallpropvoid trace 1"), &swf, &error))
        << error;
    host.addFile("kept.swf", swf);
    plume::smart_ptr<plume::Root> movieRoot(player->loadFile("kept.swf"));
    ASSERT_TRUE(movieRoot);
    player->setRoot(movieRoot.get());
    for (int i = 0; i < 6; ++i)
        movieRoot->advance(1.5f, false);
    EXPECT_EQ(plume::Player::COLLECT_IDLE, player->getCollectorState());
    plume::ASClass* main = player->getAS3Engine()->findClass(plume::String(""), plume::String("Main"), true);
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->getConstructorFunction());
    host.lines.clear();
    plume::smart_ptr<plume::ASObject> made(new plume::ASObject(player.get()));
    plume::ASEnvironment env(player.get());
    plume::ASValue result;
    plume::call_method(&result, plume::ASValue(static_cast<plume::ASObject*>(main->getConstructorFunction())),
                       &env, plume::ASValue(made.get()), 0, env.stackSize() - 1, "Main");
    EXPECT_EQ(std::vector<std::string>{"made\n"}, lines());
}

} // namespace
