// The ActionScript 2 actions that clone clips, drag them and load movies and images into their place.
#include "MovieFixture.h"
#include "RenderFixture.h"

#include "plume/as2/ActionBuffer.h"
#include "plume/display/DisplayList.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/player/Natives.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/render/BitmapInfo.h"
#include "plume/render/Effect.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ClassIds.h"
#include "swf/ActionAssembler.h"

#include <string>

namespace {

using plume::ASValue;
using plume::SpriteInstance;

// Character id of the sprite that movieWithTarget defines and places. Id 1 is the empty sprite
// defined before it, which it can hold as a nested clip.
constexpr uint16_t kSprite = 2;
// Replacements are compared with this depth: whatever is loaded over the target has to stand at 3
// as well.
constexpr int kTargetDepth = 3;

// Each test begins with a loaded movie whose root clip is `clip` and whose child "pad" is
// `target`. Both are raw pointers: `root` keeps the movie alive, but a test that takes the target
// off the display list and still reads it has to hold it in a smart_ptr of its own.
class AS2LoadAndDragTest : public plumetest::RenderTest, public plumetest::MovieReader {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        handler();
        // The native tables are filled before the movie loads and cleared again in TearDown, so no
        // test depends on what an earlier one left in them.
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
        clip = play(movieWithTarget("pad", 0), "movie.swf");
        ASSERT_TRUE(clip);
        // No advance is needed first: the first frame's placements already stand when loadFile
        // returns.
        target = child("pad");
        ASSERT_TRUE(target);
    }
    void TearDown() override {
        // Release runs against the order of SetUp: the root, then the player, then the tables, and
        // the base class last, so no clip outlives the player or the tables.
        root = nullptr;
        player = nullptr;
        plume::clearNatives();
        plume::clearStandardMembers();
        RenderTest::TearDown();
    }
    // A movie whose first frame places sprite 2 at depth 3 under `name`, moved to (x, 0); the sprite's
    // one frame places nothing unless `inner` names a clip of its own inside it.
    static std::string movieWithTarget(const std::string& name, int x, const std::string& inner = "") {
        swf::SwfWriter out;
        swf::TagList empty;
        empty.showFrame();
        empty.end();
        // Sprite 1 is defined even when `inner` is empty, and ahead of sprite 2, because a sprite
        // has to be defined before another one places it.
        out.tags.defineSprite(1, 1, empty);
        swf::TagList sprite;
        if (!inner.empty()) {
            swf::PlaceObject place;
            place.characterId = 1;
            place.name = inner;
            sprite.placeObject(place);
        }
        sprite.showFrame();
        sprite.end();
        out.tags.defineSprite(kSprite, 1, sprite);
        swf::PlaceObject place;
        place.depth = kTargetDepth;
        place.characterId = kSprite;
        place.name = name;
        place.hasMatrix = true;
        // SWF matrices count in twips, 20 to a pixel, so an x of 5 is written as 100.
        place.matrix.translateX = x * 20;
        out.tags.placeObject(place);
        out.tags.showFrame();
        out.tags.end();
        return out.write();
    }
    // Registers the bytes with the host under `path` and loads them through the player, replacing
    // `root`. The cast is made only once the class id confirms a sprite instance; a failed load or
    // another kind of root movie gives null.
    SpriteInstance* play(const std::string& bytes, const std::string& path) {
        host.addFile(path, bytes);
        root = player->loadFile(path.c_str());
        plume::Character* made = root ? root->getRootMovie() : nullptr;
        return made && made->is(plume::CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(made) : nullptr;
    }
    // Assembles the text into a fresh buffer and executes it in the root clip's environment, so
    // names resolve from that clip. The environment outlives the buffer: values a script leaves on
    // the stack are still there for the next run.
    void run(const std::string& text) {
        const std::string bytes = swf::assemble(text);
        plume::ActionBuffer code;
        code.assign(bytes.data(), int32_t(bytes.size()));
        code.execute(clip->getEnvironment());
    }
    plume::Character* child(const char* name) { return plume::findChildByName(clip->getDisplayList(), name); }
    // Gives a copy of the drag state as it is now, so a test has to ask again after each action
    // that may change it.
    plume::Character::DragState drag() {
        plume::Character::DragState state;
        clip->getDragState(&state);
        return state;
    }

    plume::smart_ptr<plume::Root> root;
    SpriteInstance* clip = nullptr;
    plume::Character* target = nullptr;
};

// The stack holds source, new name and depth, with the depth on top. The depth is used as pushed:
// 5 gives a clip whose getDepth() is 5, with no offset added.
TEST_F(AS2LoadAndDragTest, CloneSpriteDuplicatesTheSourceByValueOrByName) {
    // A script member marks the source; a fresh instance of the same sprite would not have it, so
    // finding 7 on the copy proves duplication.
    target->setMember(plume::String("kept"), ASValue(7));
    run(R"(push "pad", "copy", 5; clonesprite)");
    plume::Character* copy = child("copy");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getDepth(), 5);
    ASValue kept;
    copy->getNamedMember(plume::String("kept"), &kept);
    EXPECT_EQ(kept.toNumber(), 7) << "the source's own members come along";

    // Here getvariable turns the name into the clip itself before the action sees it.
    run(R"(push "pad"; getvariable; push "second", 6; clonesprite)");
    EXPECT_TRUE(child("second")) << "a display object value is the source itself";
    run(R"(push "nothing", "third", 7; clonesprite)");
    EXPECT_FALSE(child("third"));
}

// From the top the action reads the target, the lock-centre flag and the constrain flag, and only
// when that last one is set, four bounds. With 10, 20, 30, 40, 1, 0, "pad" the flags are lock 0
// and constrain 1, then come yMax 40, xMax 30, yMin 20 and xMin 10.
TEST_F(AS2LoadAndDragTest, StartDragHandsTheRootItsTargetOptionsAndRectangle) {
    run(R"(push 10, 20, 30, 40, 1, 0, "pad"; startdrag)");
    plume::Character::DragState state = drag();
    EXPECT_EQ(state.character.get(), target);
    EXPECT_FALSE(state.lockCenter);
    EXPECT_TRUE(state.hasBounds);
    EXPECT_FALSE(state.offsetKnown);
    EXPECT_EQ(state.xMin, 10); // the deepest of the four
    EXPECT_EQ(state.yMin, 20);
    EXPECT_EQ(state.xMax, 30);
    EXPECT_EQ(state.yMax, 40);
    EXPECT_EQ(clip->getEnvironment()->stackSize(), 0) << "all seven are popped";

    run("enddrag");
    EXPECT_EQ(drag().character.get(), nullptr);

    // With the constrain flag 0 no bounds are read, so 99 stays on the stack, and the state shows
    // 0 and 1 instead of the 10 and 30 of the drag before.
    run(R"(push 99, 0, 1, "pad"; startdrag)");
    state = drag();
    EXPECT_EQ(state.character.get(), target);
    EXPECT_TRUE(state.lockCenter);
    EXPECT_FALSE(state.hasBounds);
    EXPECT_EQ(state.xMin, 0);
    EXPECT_EQ(state.xMax, 1);
    EXPECT_EQ(clip->getEnvironment()->stackSize(), 1) << "unconstrained takes three";

    run(R"(push 0, 0, "nowhere"; startdrag)");
    EXPECT_TRUE(logged("error: startDrag of invalid target 'nowhere'.\n"));
    EXPECT_EQ(drag().character.get(), target) << "an invalid target changes nothing";
}

// The loaded movie becomes a new sprite instance that takes over the target's name, depth and
// parent.
TEST_F(AS2LoadAndDragTest, GetUrlLoadsAMovieIntoTheTargetsPlace) {
    host.addFile("other.swf", movieWithTarget("outer", 0, "inside"));
    run(R"(geturl "other.swf", "pad")");
    plume::Character* loaded = child("pad");
    ASSERT_TRUE(loaded);
    ASSERT_NE(loaded, target);
    ASSERT_TRUE(loaded->is(plume::CLASS_SPRITE_INSTANCE));
    EXPECT_EQ(loaded->getDepth(), kTargetDepth);
    EXPECT_EQ(loaded->getParent(), clip);
    EXPECT_EQ(loaded->getId(), -1);
    // createMovie gives the same definition again for the same URL, so comparing pointers proves
    // which file the clip was made from.
    EXPECT_EQ(loaded->getCharacterDef(), player->createMovie("other.swf"));
    // The clip is advanced once before its child is looked up; a movie loaded into the root,
    // tested below, shows its child without that.
    loaded->advance(1.0f);
    EXPECT_TRUE(plume::findChildByName(static_cast<SpriteInstance*>(loaded)->getDisplayList(), "outer"))
        << "the loaded clip plays the other movie's frames";

    // From here "pad" is the loaded clip, so failed loads are checked against `loaded` and no
    // longer against `target`.
    run(R"(geturl "missing.swf", "pad")");
    EXPECT_EQ(child("pad"), loaded) << "a movie that cannot be read leaves the target";
    EXPECT_TRUE(logged("error: file opener can't open 'missing.swf'\n"));
    run(R"(geturl "photo.jpg", "pad")");
    EXPECT_TRUE(logged("plume is not linked to jpeglib -- can't load jpeg image data!\n"));
    EXPECT_EQ(child("pad"), loaded);
}

// A movie loaded into _root makes a new movie root, which the Player links to at once and the old root
// holds until its host takes it; the old root keeps its clip meanwhile.
TEST_F(AS2LoadAndDragTest, AMovieLoadedIntoTheRootBecomesTheNewRoot) {
    host.addFile("other.swf", movieWithTarget("outer", 0));
    // Calls the environment directly instead of running a script, because the returned character
    // is what the test compares.
    plume::Character* loaded = clip->getEnvironment()->loadFile("other.swf", ASValue(clip));
    ASSERT_TRUE(loaded && loaded->is(plume::CLASS_SPRITE_INSTANCE));
    EXPECT_EQ(loaded->getCharacterDef(), player->createMovie("other.swf"));
    EXPECT_TRUE(plume::findChildByName(static_cast<SpriteInstance*>(loaded)->getDisplayList(), "outer"))
        << "the new root's first frame is built";
    EXPECT_EQ(root->getRootMovie(), clip);
    ASSERT_TRUE(player->getRoot());
    EXPECT_NE(player->getRoot(), root.get());
    EXPECT_EQ(player->getRoot()->getRootMovie(), loaded);
    // Taking the successor empties the old root's slot, so a second call gives null; `next` keeps
    // a reference to the new root for the rest of the test.
    const plume::smart_ptr<plume::Root> next = root->takeSuccessor();
    EXPECT_EQ(next.get(), player->getRoot());
    EXPECT_FALSE(root->takeSuccessor()) << "taken once";
    EXPECT_FALSE(logged("character can't replace _root\n"));

    // A clip that stands nowhere is no root to replace.
    plume::smart_ptr<plume::Character> held(target);
    // The empty URL unloads "pad" first, which leaves the target without a parent; `held` keeps it
    // alive so that it can still be passed as the place to load into.
    clip->getEnvironment()->loadFile("", ASValue("pad"));
    EXPECT_EQ(clip->getEnvironment()->loadFile("other.swf", ASValue(target)), nullptr);
    EXPECT_TRUE(logged("character can't replace _root\n"));
}

// Unloading takes the clip off its parent's display list, clears its parent and empties its own
// display list.
TEST_F(AS2LoadAndDragTest, AnEmptyUrlUnloadsTheTarget) {
    plume::smart_ptr<plume::Character> held(target);
    // Without a child of its own the target's display list would be empty from the start and the
    // last check would prove nothing.
    static_cast<SpriteInstance*>(target)->createEmptyMovieClip("inner", 1);
    run(R"(push "", "pad"; geturl2)");
    EXPECT_FALSE(child("pad"));
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_TRUE(static_cast<SpriteInstance*>(held.get())->getDisplayList().entries.empty());
}

// The stack for a method call holds the argument count, the object and the method name. loadMovie
// has to be tried first, since unloadMovie removes the clip both calls need.
TEST_F(AS2LoadAndDragTest, TheClipsUnloadMovieEmptiesItAndLoadMovieWithoutAUrlDoesNothing) {
    plume::smart_ptr<plume::Character> held(target);
    run(R"(push 0, "pad"; getvariable; push "loadMovie"; callmethod; pop)");
    EXPECT_EQ(child("pad"), target) << "no URL, no load";
    run(R"(push 0, "pad"; getvariable; push "unloadMovie"; callmethod; pop)");
    EXPECT_FALSE(child("pad"));
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(AS2LoadAndDragTest, AnImageTakesTheTargetsDepthNameAndPlacement) {
    // A 1 by 1 placeholder provides a texture to register as "pic.png"; the same pointer must
    // later come out of the loaded bitmap character.
    plume::smart_ptr<plume::BitmapInfo> source(plume::createPlaceholderBitmapInfo(1, 1));
    source->layout();
    lumora::video::ITexture* texture = source->getTexture();
    ASSERT_TRUE(texture);
    plume::HostInterface::Size size;
    host.addTexture("pic.png", texture, size);
    plume::Matrix placement = target->getMatrix();
    // The offset starts at 0, so a 25 on the loaded image can only come from the target.
    ASSERT_EQ(placement.tx, 0);
    placement.tx = 25;
    target->setMatrix(placement);
    plume::CxForm tinted;
    tinted.m[0][0] = 0.5f;
    target->setCxForm(tinted);
    plume::Effect blended;
    blended.blendMode = 3;
    target->setEffect(blended);

    ASValue result;
    plume::Character* loaded = clip->getEnvironment()->loadFile("pic.png", ASValue("pad"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(child("pad"), loaded);
    // An image arrives as a generic character over a bitmap definition, not as a sprite instance.
    EXPECT_TRUE(loaded->is(plume::CLASS_GENERIC_CHARACTER));
    EXPECT_EQ(loaded->getDepth(), kTargetDepth);
    EXPECT_EQ(loaded->getMatrix().tx, 25) << "the target's placement carries over";
    EXPECT_EQ(loaded->getCxForm().m[0][0], 0.5f);
    EXPECT_EQ(loaded->getEffect().blendMode, 3);
    plume::CharacterDef* definition = loaded->getCharacterDef();
    ASSERT_TRUE(definition && definition->is(plume::CLASS_BITMAP_CHARACTER));
    EXPECT_EQ(static_cast<plume::BitmapCharacter*>(definition)->getBitmapInfo()->getTexture(), texture);

    EXPECT_EQ(clip->getEnvironment()->loadFile("unknown.png", ASValue("pad")), nullptr);
    EXPECT_EQ(child("pad"), loaded) << "no texture, no change";
    // Unlike a movie, an image cannot take the root's place: the call gives null and logs it.
    EXPECT_EQ(clip->getEnvironment()->loadFile("pic.png", ASValue(clip)), nullptr);
    EXPECT_TRUE(logged("character can't replace _root\n"));
}

} // namespace
