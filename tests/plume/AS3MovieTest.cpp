/*
 * Plays small ActionScript 3 movies, written as assembler text, and checks what their scripts
 * traced and how the display tree looks afterwards. The text helpers build a movie around a
 * constructor body. The fixture then either makes a bare root clip from it with play, or loads it
 * through the host as a Root with loadRoot, which the tests of the stage and of loading need.
 * Traced text and logged errors land in the same host line list, so comparing that list also
 * checks their order. Drawing, dragging and frame advances are checked on the C++ objects
 * directly, without a screen.
 */
#include "FastScriptClock.h"
#include "MovieFixture.h"

#include "plume/FunctionCall.h"
#include "plume/as3/AS3Engine.h"
#include "plume/as3/ASClass.h"
#include "plume/as3/ASLoader.h"
#include "plume/as3/ASStage.h"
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
#include <utility>

namespace {

// A movie whose main timeline (one frame unless `timeline` says otherwise) is bound to the class Main;
// the entry script traces "hi" and Main's constructor runs `body` with the clip in local 0.
std::string movieText(const std::string& body, const std::string& methods = "",
                      const std::string& timeline = "showframe\n") {
    // The body goes in after constructsuper and needs no newline at its end, because the text
    // after it starts with one. The methods and the timeline get no such help: each must end its
    // own last line. A custom timeline must also bring its showframe lines, since just the closing
    // "end" is added.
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
           "endabc\nsymbol 0 Main\n" +
           timeline + "end\n";
}

// Traces its name when called.
std::string listener(const std::string& name) {
    // The one parameter is what lets the same text serve as an event listener, which is handed the
    // event in local 1, and as a frame script.
    return "method " + name + " params=*\nfindpropstrict trace\npushstring \"" + name +
           "\"\ncallpropvoid trace 1\nreturnvoid\nend\n";
}

// Traces what `push` leaves on the stack.
std::string traced(const std::string& push) {
    // The object that owns trace is pushed first, so it lies under the argument when the call
    // comes. The call takes one argument, so `push` must leave exactly one value.
    return "findpropstrict trace\n" + push + "\ncallpropvoid trace 1\n";
}

// Three frames, the first labelled "start" and the last "last".
const char* const kThreeFrames = "label start\nshowframe\nshowframe\nlabel last\nshowframe\n";

// The movie's header declares three frames.
std::string threeFrames(std::string text) {
    // The 10 is the length of "height=100". Just the first match is replaced, which is the one in
    // the header, and a text without it makes replace throw std::out_of_range.
    return text.replace(text.find("height=100"), 10, "height=100 frames=3");
}

// Leaves the new Sprite on the stack. For an addChild, the container has to be pushed before this
// text so that it ends up below its argument.
const char* const kNewSprite =
    "findpropstrict flash.display::Sprite\nconstructprop flash.display::Sprite 0\n";

// Two ways to run a movie: play drives a root clip with no Root around it, so tests advance the
// clip themselves; loadRoot also gives the stage and the Root's own advance. Both return a raw
// pointer, which stays valid while the fixture's member holds the object.
class AS3MovieTest : public plumetest::MovieTest {
protected:
    // The member tables are global rather than part of the player, so they are built here, before
    // a test creates its first clip, and cleared again in the destructor.
    AS3MovieTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    // The clips go before the tables they were built with. This body runs before the base class is
    // destroyed, so the player is still there while the clips are released.
    ~AS3MovieTest() override {
        root.reset(nullptr);
        movieRoot.reset(nullptr);
        plume::clearNatives();
        plume::clearStandardMembers();
    }
    // The movie's root clip after its first advance.
    plume::SpriteInstance* play(const std::string& text) {
        plume::MovieDefImpl* movie = loadText(text);
        if (!movie) return nullptr;
        // The clip has no parent and takes -1 as its id, which is the "character -1" that an error
        // message about the root clip shows.
        root = new plume::SpriteInstance(player.get(), movie, nullptr, nullptr, -1);
        // The first advance runs the entry script and then the bound constructor, so their traces
        // are already in the host's lines when play returns.
        root->advance(0);
        return root.get();
    }
    // The movie of the text loaded as the Player's Root through the host; its root clip has advanced.
    plume::SpriteInstance* loadRoot(const std::string& text, const char* name) {
        std::string swf, error;
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void. After a failure the code runs on, and the callers check the returned pointer.
        EXPECT_TRUE(swf::compileSwfText(text, &swf, &error)) << error;
        host.addFile(name, swf);
        movieRoot = player->loadFile(name);
        if (!movieRoot) return nullptr;
        // The root is handed to the player before the clip's first advance, so the scripts already
        // run with it in place.
        player->setRoot(movieRoot.get());
        auto* clip = static_cast<plume::SpriteInstance*>(movieRoot->getRootMovie());
        // Advances the clip alone and not the Root. A load started by the constructor is therefore
        // still waiting for its "complete" when this returns, which the Loader tests rely on.
        clip->advance(0);
        return clip;
    }
    // The text of each host line in the order it came, traces and errors mixed. Every expected
    // string ends in a newline because the host receives it that way.
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& line : host.lines)
            out.push_back(line.text);
        return out;
    }

    // Owns the clip made by play; another call to play replaces it and may end the life of the
    // clip returned earlier.
    plume::smart_ptr<plume::SpriteInstance> root;
    // Owns the Root made by loadRoot, and through it the root clip whose raw pointer loadRoot
    // returns.
    plume::smart_ptr<plume::Root> movieRoot;
};

// The order of the two lines is the point: the entry script, which defines Main, runs before
// Main's constructor.
TEST_F(AS3MovieTest, TheEntryScriptAndTheBoundConstructorRun) {
    ASSERT_TRUE(play(movieText("findpropstrict trace\npushstring \"constructed\"\ncallpropvoid trace 1")));
    EXPECT_EQ((std::vector<std::string>{"hi\n", "constructed\n"}), lines());
    EXPECT_TRUE(player->isAS3());
}

// Each addChild without an index takes the depth after the highest one, so the two sprites get
// 16384 and 16385.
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

// The clip's child takes the clip itself as a child: the move is refused and both stay where they were.
TEST_F(AS3MovieTest, AContainerCannotBeAddedInsideItself) {
    // Local 1 holds the new sprite. The first addChild puts it into the clip, and the second has
    // the sprite as container and the clip as argument, which would close a circle.
    plume::SpriteInstance* clip = play(
        movieText(std::string(kNewSprite) + "setlocal_1\ngetlocal_0\ngetlocal_1\ncallpropvoid addChild 1\n"
                                            "getlocal_1\ngetlocal_0\ncallpropvoid addChild 1"));
    ASSERT_TRUE(clip);
    EXPECT_EQ((std::vector<std::string>{
                  "hi\n", "error: a display object cannot be placed inside itself; character -1 is "
                          "not placed\n"}),
              lines());
    ASSERT_EQ(1u, clip->getDisplayList().entries.size());
    auto* child = static_cast<plume::SpriteInstance*>(clip->getDisplayList().entries[0].get());
    EXPECT_TRUE(child->getDisplayList().entries.empty());
    EXPECT_EQ(nullptr, clip->getParent());
    // One more advance, to see that the tree can still be walked after the refused move.
    clip->advance(0);
}

// A loop adds 300 sprites each inside the one before: the one that would lie 257 levels deep is refused.
TEST_F(AS3MovieTest, ChildrenAddedPastTheDepthLimitAreRefused) {
    // Local 1 is the current container, local 2 the counter and local 3 the new sprite. After
    // every addChild the new sprite becomes the container, whether or not it was placed.
    std::string text =
        movieText(std::string("getlocal_0\nsetlocal_1\npushbyte 0\nsetlocal_2\nL:\n") + kNewSprite +
                  "setlocal_3\ngetlocal_1\ngetlocal_3\ncallpropvoid addChild 1\ngetlocal_3\nsetlocal_1\n"
                  "inclocal_i 2\ngetlocal_2\npushshort 300\niflt L");
    // The loop uses locals 0 to 3, so the constructor's header has to declare four. The 11 is the
    // length of "method ctor".
    text.replace(text.find("method ctor"), 11, "method ctor locals=4");
    plume::SpriteInstance* clip = play(text);
    ASSERT_TRUE(clip);
    // One error although the loop goes on. The clip is level 1, so 255 sprites fill levels 2 to
    // 256 and the 256th is refused. The other 44 go inside that refused sprite, in a separate tree
    // far too shallow to reach the limit.
    EXPECT_EQ((std::vector<std::string>{
                  "hi\n", "error: a display object would lie more than 256 levels deep; character 0 "
                          "is not placed\n"}),
              lines());
    int levels = 0;
    // Following the first entry is enough, because every container in this chain has at most one
    // child.
    for (plume::SpriteInstance* c = clip; c; ++levels) {
        const auto& entries = c->getDisplayList().entries;
        c = entries.empty() ? nullptr : static_cast<plume::SpriteInstance*>(entries[0].get());
    }
    EXPECT_EQ(256, levels);
    clip->advance(0);
}

TEST_F(AS3MovieTest, GetChildAtAnswersTheChildAndNullPastTheList) {
    // Both branches jump over a trace. "differ" would appear if two calls for index 0 gave
    // different objects, and "null past" appears when index 5 of a one-child list gives null.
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
    // The "added" listener is attached before addChild because the event is sent during that call.
    // The enterFrame listener hears nothing in the advance that runs the constructor, then one
    // event in each of the next two.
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

// A Sprite's graphics drawing is a child at the next depth: the Sprite's width, height, bounds, hit
// tests and picking see the filled rectangle drawn from (0, 0) to (50, 30), the Sprite standing at x 20.
TEST_F(AS3MovieTest, ADrawnSpriteHasTheDrawingsSizeAndIsHitOnIt) {
    const std::string draw = std::string(kNewSprite) +
                             "setlocal_1\ngetlocal_1\npushbyte 20\nsetproperty x\n"
                             "getlocal_1\ngetproperty graphics\npushint 65280\n"
                             "callpropvoid beginFill 1\ngetlocal_1\ngetproperty graphics\n"
                             "pushbyte 0\npushbyte 0\npushbyte 50\npushbyte 30\ncallpropvoid drawRect 4\n"
                             "getlocal_1\ngetproperty graphics\ncallpropvoid endFill 0\n"
                             "getlocal_0\ngetlocal_1\ncallpropvoid addChild 1\n";
    // getBounds without an argument answers in the sprite's own space, so right is 50 and not 70.
    // The hit tests take outer coordinates: with the sprite at x 20, the point (30, 20) is (10,
    // 20) inside it and hits, while (10, 20) is (-10, 20) and misses.
    plume::SpriteInstance* clip = play(movieText(
        draw + traced("getlocal_1\ngetproperty width") + traced("getlocal_1\ngetproperty height") +
            traced("getlocal_1\ngetproperty numChildren") +
            traced("getlocal_1\ncallproperty getBounds 0\ngetproperty right") +
            traced("getlocal_1\ncallproperty getBounds 0\ngetproperty bottom") +
            traced("getlocal_1\npushbyte 30\npushbyte 20\npushtrue\ncallproperty hitTestPoint 3") +
            traced("getlocal_1\npushbyte 10\npushbyte 20\npushtrue\ncallproperty hitTestPoint 3") +
            "getlocal_1\npushstring \"mouseDown\"\nnewfunction onDown\ncallpropvoid addEventListener 2",
        listener("onDown")));
    ASSERT_TRUE(clip);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "50\n", "30\n", "1\n", "50\n", "30\n", "true\n", "false\n"}),
              lines());
    ASSERT_EQ(1u, clip->getDisplayList().entries.size());
    auto* sprite = static_cast<plume::SpriteInstance*>(clip->getDisplayList().entries[0].get());
    ASSERT_EQ(1u, sprite->getDisplayList().entries.size());
    EXPECT_EQ(16384, sprite->getDisplayList().entries[0]->getDepth()) << "the next depth of an empty clip";
    // The pointer goes to the sprite that has the mouseDown listener, not to the drawing inside it
    // that was actually hit.
    EXPECT_EQ(sprite, clip->getTopmostMouseEntity(30, 20)) << "the listening Sprite takes the pointer";
    EXPECT_EQ(nullptr, clip->getTopmostMouseEntity(10, 20));
}

// The entries change places but keep their depths; a timeline move still finds its depth.
TEST_F(AS3MovieTest, SwapChildrenAtKeepsDepthsAndTimelineMovesStillReachTheChild) {
    // After the swap the list is no longer sorted by depth: index 0 has 16385 and index 1 has
    // 16384. A lookup by depth must not take the list's order for granted.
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
    // The timeline names its target by depth. The move to x 7 must reach the sprite at 16384,
    // which now stands at index 1.
    plume::moveInDisplayList(list, 16384, nullptr, &moved, nullptr, 1);
    EXPECT_EQ(7, first->getMatrix().tx);
    // A move that found nothing at its depth would leave this error in the log.
    EXPECT_FALSE(loggedStart("error: moveDisplayObject()"));
}

TEST_F(AS3MovieTest, StartDragTakesBoundsOnlyWithASecondArgument) {
    // The arguments are false for the lock and 10 as the one bound given. It becomes xMin, and the
    // three sides left out come back as -9999 for yMin and 9999 for xMax and yMax.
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

// The index decides the place in the list and not the depth: the second sprite still takes the
// next free depth, 16385, but stands before the one at 16384.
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
    // No movie is loaded here. The sprite comes straight from the engine and getBounds is fetched
    // as a native method of its class, so no script takes part.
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
    // A sprite with nothing in it has no extent to report, and the four members must then read as
    // plain zeros.
    for (const char* member : {"x", "y", "width", "height"}) {
        plume::ASValue value;
        ASSERT_TRUE(bounds.toObject()->getMember(plume::ASValue(member), &value)) << member;
        EXPECT_EQ(0, value.toNumber()) << member;
    }
}

// The second block goes in ahead of the main one, and the movie is loaded but never played. Both
// blocks have a method called "empty", so method names count within their own block. Finding Other
// with its constructor shows that the later block did not push out the earlier one.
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
    // No class is bound to the main timeline here, so the entry script does the work itself, with
    // the clip in its local 0. This text has its own entry script, which is why "hi" is missing
    // from the expected lines.
    plume::SpriteInstance* clip =
        loadRoot("movie width=100 height=100\nattributes 8\nsprite 5 1\nshowframe\nendsprite\n"
                 "abc main\n"
                 "method entry\ngetlocal_0\npushscope\ngetlocal_0\nfindpropstrict Ball\n"
                 "constructprop Ball 0\ncallpropvoid addChild 1\nreturnvoid\nend\n"
                 "method ballInit\ngetlocal_0\nconstructsuper 0\nfindpropstrict trace\n"
                 "pushstring \"ball\"\ncallpropvoid trace 1\nreturnvoid\nend\n"
                 "method empty\nreturnvoid\nend\n"
                 "class Ball extends flash.display::MovieClip init=ballInit cinit=empty\nend\n"
                 "script init=entry\nend\nendabc\nsymbol 5 Ball\nshowframe\nend\n",
                 "ball.swf");
    ASSERT_TRUE(clip);
    const auto& entries = clip->getDisplayList().entries;
    ASSERT_EQ(1u, entries.size());
    // Id 5 shows that the object was made from the library symbol; a Sprite made by script alone
    // would not carry that id.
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
    // Six advances of 1.5 seconds give the collector the time to finish its pass, and the idle
    // state checked next confirms that none is still under way.
    for (int i = 0; i < 6; ++i)
        movieRoot->advance(1.5f, false);
    EXPECT_EQ(plume::Player::COLLECT_IDLE, player->getCollectorState());
    plume::ASClass* main = player->getAS3Engine()->findClass(plume::String(""), plume::String("Main"), true);
    ASSERT_TRUE(main);
    ASSERT_TRUE(main->getConstructorFunction());
    // The first advance already traced "made" once, so the list is emptied to leave just the line
    // from the call below.
    host.lines.clear();
    // A plain object stands in as `this`. What counts is that the constructor's code and its scope
    // chain still work after the collection, far enough to find and call trace.
    plume::smart_ptr<plume::ASObject> made(new plume::ASObject(player.get()));
    plume::ASEnvironment env(player.get());
    plume::ASValue result;
    plume::call_method(&result, plume::ASValue(static_cast<plume::ASObject*>(main->getConstructorFunction())),
                       &env, plume::ASValue(made.get()), 0, env.stackSize() - 1, "Main");
    EXPECT_EQ(std::vector<std::string>{"made\n"}, lines());
}

// Scripts of frames 0 and 2 run after their frame's tags whenever the frame is entered, the first one
// already at the first advance.
TEST_F(AS3MovieTest, FrameScriptsRunEachTimeTheirFrameIsEntered) {
    // addFrameScript takes pairs of a frame counted from 0 and a function, so the four arguments
    // are two scripts. The three advances go to frame 1, which has none, to frame 2, which runs
    // "third", and back to frame 0, which runs "first" again.
    plume::SpriteInstance* clip = play(
        threeFrames(movieText("getlocal_0\npushbyte 0\nnewfunction first\npushbyte 2\nnewfunction third\n"
                              "callpropvoid addFrameScript 4",
                              listener("first") + listener("third"), kThreeFrames)));
    ASSERT_TRUE(clip);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "first\n"}), lines());
    for (int i = 0; i < 3; ++i)
        clip->advance(0);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "first\n", "third\n", "first\n"}), lines());
}

// A jump queues the script of the frame it reaches for the next advance, which runs it once.
TEST_F(AS3MovieTest, AJumpRunsTheReachedFramesScriptAtTheNextAdvance) {
    plume::SpriteInstance* clip =
        play(threeFrames(movieText("getlocal_0\npushbyte 2\nnewfunction third\ncallpropvoid addFrameScript 2",
                                   listener("third"), kThreeFrames)));
    ASSERT_TRUE(clip);
    // Frames count from 0 here too, so 2 is the last of the three and matches the 2 given to
    // addFrameScript.
    ASSERT_TRUE(clip->gotoFrame(2));
    EXPECT_EQ(std::vector<std::string>{"hi\n"}, lines()) << "not inside the jump";
    // The first of these advances runs the queued script; the second is there to catch it running
    // twice.
    clip->advance(0);
    clip->advance(0);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "third\n"}), lines());
}

// enterFrame comes after the frame's tags: the listener sees the frame the clip moved to.
TEST_F(AS3MovieTest, EnterFrameComesAfterTheClipMovedToItsNextFrame) {
    // The event arrives in local 1 and its currentTarget is the clip. currentFrame counts from 1,
    // so the first advance after play shows 2 and the next one 3; a listener called before the
    // move would have shown 1 and 2.
    plume::SpriteInstance* clip = play(threeFrames(movieText(
        "getlocal_0\npushstring \"enterFrame\"\nnewfunction onFrame\ncallpropvoid addEventListener 2",
        "method onFrame params=*\n" +
            traced("getlocal_1\ngetproperty currentTarget\ngetproperty currentFrame") + "returnvoid\nend\n",
        kThreeFrames)));
    ASSERT_TRUE(clip);
    clip->advance(0);
    clip->advance(0);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "2\n", "3\n"}), lines());
    clip->setVisible(false);
    clip->advance(0);
    EXPECT_EQ(3u, lines().size()) << "an invisible clip gets no enterFrame";
}

// An enterFrame listener that jumps to itself is stopped at the time limit once: no script of its movie
// runs again, the listener at the later frames and the frame script of the third among them.
TEST_F(AS3MovieTest, AListenerStoppedAtTheTimeLimitStopsItsMoviesScripts) {
    // The clock object lives until the test ends, so it covers each script call made below.
    const plumetest::FastScriptClock clock;
    // spin traces before it enters its endless loop, so the number of "spin" lines is the number
    // of times it was called. Nothing in the loop ends it, which leaves the time limit as the one
    // way out.
    plume::SpriteInstance* clip = play(threeFrames(movieText(
        "getlocal_0\npushstring \"enterFrame\"\nnewfunction spin\ncallpropvoid addEventListener 2\n"
        "getlocal_0\npushbyte 2\nnewfunction third\ncallpropvoid addFrameScript 2",
        "method spin params=*\n" + traced("pushstring \"spin\"") + "S:\njump S\nend\n" + listener("third"),
        kThreeFrames)));
    ASSERT_TRUE(clip);
    // The first advance reaches the second frame and stops spin. The next one reaches the third
    // frame, where the frame script would run if the movie's scripts were still alive.
    for (int i = 0; i < 4; ++i)
        clip->advance(0);
    EXPECT_EQ(
        (std::vector<std::string>{"hi\n", "spin\n",
                                  "error: a script of the movie 'movie.swf' ran longer than 15000 ms and "
                                  "is stopped; the movie's scripts no longer run\n"}),
        lines());
}

// The root advances its stage: a sprite the constructor adds to the stage hears enterFrame once an
// advance from its second advance on, as the main timeline does.
TEST_F(AS3MovieTest, AChildOfTheStageAdvancesWithTheMovie) {
    // The stack holds the stage and then the sprite twice: the copy is used up by
    // addEventListener, and addChild takes the remaining pair.
    std::string swf, error;
    ASSERT_TRUE(swf::compileSwfText(movieText(std::string("getlocal_0\ngetproperty stage\n") + kNewSprite +
                                                  "dup\npushstring \"enterFrame\"\nnewfunction staged\n"
                                                  "callpropvoid addEventListener 2\ncallpropvoid addChild 1",
                                              listener("staged")),
                                    &swf, &error))
        << error;
    host.addFile("staged.swf", swf);
    movieRoot = player->loadFile("staged.swf");
    ASSERT_TRUE(movieRoot);
    movieRoot->advance(1.0f, false); // the first frame: the constructor adds the sprite
    movieRoot->advance(movieRoot->getFrameDuration(), false);
    // The count after the second advance is a starting point and not a fixed number; from there
    // each advance by one frame's duration must add exactly one line.
    const int first = countLines("staged\n");
    for (int frame = 1; frame <= 2; ++frame) {
        movieRoot->advance(movieRoot->getFrameDuration(), false);
        EXPECT_EQ(first + frame, countLines("staged\n")) << "advance " << frame;
    }
}

// currentLabels holds one FrameLabel per label in frame order; currentLabel is the last one reached.
TEST_F(AS3MovieTest, TheClipsLabelsAreFrameLabelObjectsInFrameOrder) {
    // The first frame has no label, so currentLabel is null in the constructor. The script for
    // frame 1, counted from 0, runs after the clip has entered the second frame and therefore sees
    // "middle".
    plume::SpriteInstance* clip = play(threeFrames(movieText(
        traced("getlocal_0\ngetproperty currentLabels") + traced("getlocal_0\ngetproperty currentLabel") +
            "getlocal_0\npushbyte 1\nnewfunction second\ncallpropvoid addFrameScript 2",
        "method second params=*\n" + traced("getlocal_0\ngetproperty currentLabel") + "returnvoid\nend\n",
        "showframe\nlabel middle\nshowframe\nlabel last\nshowframe\n")));
    ASSERT_TRUE(clip);
    // Tracing the array joins its elements with commas, and each FrameLabel prints its frame,
    // counted from 1, and its name.
    EXPECT_EQ((std::vector<std::string>{"hi\n", "[FrameLabel 2:middle],[FrameLabel 3:last]\n", "null\n"}),
              lines());
    clip->advance(0);
    EXPECT_EQ("middle\n", lines().back());
}

TEST(StageAlignTest, TheTextGivesTheRootsFlags) {
    // The flags add up per letter: R alone is 0x20 and BR is 0x21, so B adds 0x01. TB gives 0x01
    // as well, so B wins where T and B are both present, and an empty text sets nothing.
    const std::pair<const char*, int> cases[] = {
        {"TL", 0x12}, {"BR", 0x21}, {"TB", 0x01}, {"", 0}, {"R", 0x20}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, plume::parseStageAlign(c.first)) << c.first;
}

// A loaded movie's root clip is "root1" on the stage, which takes the alignment a script writes and
// answers the viewport's size in the no-scale mode.
TEST_F(AS3MovieTest, TheStageHoldsRoot1AndTakesTheAlignmentAScriptWrites) {
    plume::SpriteInstance* clip = loadRoot(movieText(traced("getlocal_0\ngetproperty name") +
                                                     "getlocal_0\ngetproperty stage\npushstring \"BR\"\n"
                                                     "setproperty align"),
                                           "staged.swf");
    ASSERT_TRUE(clip);
    EXPECT_EQ((std::vector<std::string>{"hi\n", "root1\n"}), lines());
    // "BR" becomes 0x21 on the Root, the same value parseStageAlign gives for it.
    EXPECT_EQ(0x21, movieRoot->getAlignment());
    plume::ASObject* stage = player->getStage();
    ASSERT_TRUE(stage && stage->is(plume::CLASS_STAGE));
    EXPECT_EQ(stage, clip->getParent());
    // The root clip sits in the stage's own display list at depth 1, far below the 16384 where
    // children added by script begin.
    EXPECT_EQ(clip,
              plume::findDisplayObjectByDepth(static_cast<plume::ASStage*>(stage)->getDisplayList(), 1));

    // Standard members are read by number, without going through their names.
    constexpr int kStageWidth = 60, kScaleMode = 62;
    // The viewport differs from the movie's 100 by 100, so a width of 300 can have come from
    // nowhere else.
    movieRoot->setViewport(0, 0, 300, 200, plume::Root::SCALE_NO_SCALE);
    plume::ASValue width, mode;
    ASSERT_TRUE(stage->getStandardMember(kStageWidth, &width));
    ASSERT_TRUE(stage->getStandardMember(kScaleMode, &mode));
    EXPECT_EQ(300, width.toNumber());
    EXPECT_STREQ("EXACT_FIT", mode.toString());
}

// A Loader made by the constructor loads `url` and is added to the clip; "done" is traced on "complete".
std::string loaderBody(const std::string& url) {
    // The listener is attached before load is called, so "complete" cannot be missed. The movie
    // has to define a method called "done", which loadInto supplies through listener.
    return "findpropstrict flash.display::Loader\nconstructprop flash.display::Loader 0\nsetlocal_1\n"
           "getlocal_1\ngetproperty contentLoaderInfo\npushstring \"complete\"\nnewfunction done\n"
           "callpropvoid addEventListener 2\n"
           "getlocal_1\nfindpropstrict flash.net::URLRequest\npushstring \"" +
           url +
           "\"\nconstructprop flash.net::URLRequest 1\ncallpropvoid load 1\n"
           "getlocal_0\ngetlocal_1\ncallpropvoid addChild 1";
}

// Adds the loading of one URL to the movie fixture. The Root's advance is left to the tests, so
// they can look at the Loader before and after the queue's pass.
class AS3LoaderTest : public AS3MovieTest {
protected:
    // The Loader the root clip holds after loading `url`, before the Root's next advance.
    plume::ASLoader* loadInto(const std::string& url) {
        plume::SpriteInstance* clip = loadRoot(movieText(loaderBody(url), listener("done")), "main.swf");
        // Null unless the clip holds exactly one child and that child is a Loader, so a test's
        // single ASSERT covers a movie that failed to load as well.
        if (!clip || clip->getDisplayList().entries.size() != 1) return nullptr;
        plume::Character* child = clip->getDisplayList().entries[0].get();
        return child->is(plume::ASLoader::kClassId) ? static_cast<plume::ASLoader*>(child) : nullptr;
    }
    // True for exactly one "done": an event sent twice counts as a failure just like one that
    // never came.
    bool completed() const { return countLines("done\n") == 1; }
};

// A movie shows at once as the Loader's only child; "complete" comes with the Root's next advance.
TEST_F(AS3LoaderTest, AMovieShowsAtOnceAndCompletesAtTheNextQueuePass) {
    std::string child, error;
    ASSERT_TRUE(swf::compileSwfText("movie width=10 height=10\nshowframe\nend\n", &child, &error)) << error;
    // The child has to be with the host before loadInto, because the constructor asks for it
    // during the main movie's first advance.
    host.addFile("child.swf", child);
    plume::ASLoader* loader = loadInto("child.swf");
    ASSERT_TRUE(loader);
    EXPECT_FALSE(loader->is(plume::CLASS_SPRITE_INSTANCE));
    plume::Character* content = loader->getContent();
    ASSERT_TRUE(content && content->is(plume::CLASS_SPRITE_INSTANCE));
    ASSERT_EQ(1u, loader->getDisplayList().entries.size());
    EXPECT_EQ(content, loader->getDisplayList().entries[0].get());
    EXPECT_EQ(loader, content->getParent());
    EXPECT_EQ(std::string("child.swf"), loader->getURL().c_str());
    EXPECT_FALSE(completed()) << "not inside load";
    // A step of 0 seconds is enough: the queue's pass does not wait for a frame to be due.
    movieRoot->advance(0, false);
    EXPECT_TRUE(completed());
    plume::ASValue shown;
    // 80 is the number of the info's content member, which has to give the very object that the
    // Loader shows.
    ASSERT_TRUE(loader->getLoaderInfo()->getStandardMember(80, &shown));
    EXPECT_EQ(content, shown.toObject()) << "the info's content";
    loader->unload();
    EXPECT_TRUE(loader->getDisplayList().entries.empty());
}

// The Loader itself is still made and added to the clip when its file is missing. What stays away
// is the content and the event, even after a pass of the queue.
TEST_F(AS3LoaderTest, AMissingMovieShowsAndAnnouncesNothing) {
    plume::ASLoader* loader = loadInto("missing.swf");
    ASSERT_TRUE(loader);
    movieRoot->advance(0, false);
    EXPECT_FALSE(loader->getContent());
    EXPECT_FALSE(completed());
}

// An image nobody can give still completes at the next pass, without content; an ".xml" path loads
// nothing and announces nothing.
TEST_F(AS3LoaderTest, AnImageCompletesAtTheNextPassAndXmlNever) {
    // The host was given no such image, so the request itself can be answered with nothing.
    plume::ASLoader* loader = loadInto("pic.png");
    ASSERT_TRUE(loader);
    EXPECT_FALSE(completed());
    movieRoot->advance(0, false);
    EXPECT_TRUE(completed());
    EXPECT_FALSE(loader->getContent());
    // completed looks for exactly one "done" in the list, so the line from the image has to go
    // before the second load is judged.
    host.lines.clear();
    // The same Loader is used again with its listener still attached, so silence here means that
    // no event was sent.
    loader->load(plume::String("data.xml"));
    movieRoot->advance(0, false);
    EXPECT_FALSE(completed());
}

} // namespace
