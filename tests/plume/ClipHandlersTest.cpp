// Handlers that clips get from their placing tags and from scripts, init actions, the container
// members and the host's access by variable path.
#include "MovieFixture.h"

#include "plume/as2/ActionBuffer.h"
#include "plume/base/String.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASObject.h"
#include "plume/script/ClassIds.h"
#include "swf/ActionAssembler.h"

#include <string>
#include <vector>

namespace {

using plume::ASValue;
using plume::SpriteInstance;

constexpr uint16_t kSprite = 2;
// Bits of ClipAction::flags that tie a block of actions to its event. The first test gives one
// block each and finds an onPress member and an enter-frame handler on the placed clip.
constexpr uint32_t kOnEnterFrameFlag = 0x2;
constexpr uint32_t kOnPressFlag = 0x400;
// Numeric member ids for getStandardMember() and setStandardMember(), which skip the lookup by
// name that member() goes through.
constexpr int kNumChildren = 57;
constexpr int kMouseChildren = 59;

class ClipHandlersTest : public plumetest::MovieTest {
protected:
    // The tables must be filled before a test body loads a movie or reads a member. The destructor
    // clears the natives and standard members again, so every fixture object builds them anew.
    ClipHandlersTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    // The order matters: the movie is let go first, then the player, and the tables last, so that
    // nothing released here is torn down after the tables are gone. The inherited player is reset
    // by hand because base members are otherwise destroyed only after this body has run.
    ~ClipHandlersTest() override {
        root = nullptr;
        player = nullptr;
        plume::clearNatives();
        plume::clearStandardMembers();
    }
    // An empty one-frame sprite 2 for the frames to place.
    static void defineEmptySprite(swf::SwfWriter& out) {
        swf::TagList sprite;
        sprite.showFrame();
        sprite.end();
        out.tags.defineSprite(kSprite, 1, sprite);
    }
    // The name given here is what child() later searches for. The other placement fields keep
    // their defaults.
    static swf::PlaceObject placed(uint16_t depth, const std::string& name) {
        swf::PlaceObject place;
        place.depth = depth;
        place.characterId = kSprite;
        place.name = name;
        return place;
    }
    // Finishes the movie, serves its bytes through the host and loads them back by file name. The
    // writer is taken by value, so the end tag goes into a copy. Callers write one showFrame per
    // frame and pass the same number as `frames`. The result is a borrowed pointer, null when
    // loading fails or the root clip is not a sprite instance, hence the assertions after most
    // calls.
    SpriteInstance* play(swf::SwfWriter out, int frames) {
        out.frameCount = uint16_t(frames);
        out.tags.end();
        host.addFile("movie.swf", out.write());
        root = player->loadFile("movie.swf");
        EXPECT_TRUE(root);
        plume::Character* clip = root ? root->getRootMovie() : nullptr;
        return clip && clip->is(plume::CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(clip) : nullptr;
    }
    // The lookup's outcome is not checked: when nothing is found to write, the default-constructed
    // value comes back.
    static ASValue member(plume::ASObject* object, const char* name) {
        ASValue value;
        const plume::String text(name);
        object->getMemberAt(object->findSlot(text), text, &value);
        return value;
    }
    // Null stands for two cases, no child of that name and a child that is not a sprite instance.
    static SpriteInstance* child(SpriteInstance* clip, const char* name) {
        plume::Character* found = plume::findChildByName(clip->getDisplayList(), name);
        return found && found->is(plume::CLASS_SPRITE_INSTANCE) ? static_cast<SpriteInstance*>(found)
                                                                : nullptr;
    }
    // A script function of the player, as a handler value.
    ASValue someFunction() {
        // Calls play(), so it also replaces `root`. The one-frame movie is there to supply an
        // environment in which code can run.
        SpriteInstance* clip = play(emptyMovie(), 1);
        plume::ActionBuffer code;
        const std::string bytes = swf::assemble("function f() { }");
        code.assign(bytes.data(), int32_t(bytes.size()));
        // Running the declaration stores f on the clip that owns the environment, which is why it
        // can be read back as a member.
        code.execute(clip->getEnvironment());
        return member(clip, "f");
    }
    // Leaves out the end tag, since play() adds it.
    swf::SwfWriter emptyMovie() {
        swf::SwfWriter out;
        out.tags.showFrame();
        return out;
    }

    plume::smart_ptr<plume::Root> root;
};

TEST_F(ClipHandlersTest, ThePlacingTagsClipEventsBecomeTheChildsHandlers) {
    swf::SwfWriter out;
    defineEmptySprite(out);
    swf::PlaceObject pad = placed(1, "pad");
    swf::ClipAction press;
    press.flags = kOnPressFlag;
    // The variable name has no path, so the clip on which "pressed" turns up shows which target
    // the handler ran with.
    press.actions = swf::assemble(R"(push "pressed", 1; setvariable)");
    swf::ClipAction enter;
    enter.flags = kOnEnterFrameFlag;
    // Each run appends one x to n, so the length of n counts the deliveries. The first run reads n
    // before it exists, and that reads as an empty string here.
    enter.actions = swf::assemble(R"(push "n", "n"; getvariable; push "x"; stringadd; setvariable)");
    pad.clipActions = {press, enter};
    out.tags.placeObject(pad);
    out.tags.showFrame();
    SpriteInstance* clip = play(out, 1);
    ASSERT_TRUE(clip);
    SpriteInstance* placedPad = child(clip, "pad");
    ASSERT_TRUE(placedPad);
    plume::ASObject* handler = member(placedPad, "onPress").toObject();
    ASSERT_TRUE(handler);
    EXPECT_TRUE(handler->is(plume::CLASS_SCRIPT_FUNCTION));
    EXPECT_TRUE(placedPad->canHandleMouseEvent()) << "onPress makes the clip take the pointer";
    EXPECT_TRUE(placedPad->hasEnterFrameHandler());

    // The event is handed straight to the clip, so the handler is tested without any pointer
    // movement or hit test.
    plume::EventId event;
    event.id = 1; // onPress
    EXPECT_TRUE(placedPad->onEvent(event));
    EXPECT_EQ(member(placedPad, "pressed").toNumber(), 1) << "the handler runs with the clip as its target";

    // Four advances must leave n as "xxx".
    constexpr int kAdvances = 4;
    for (int i = 0; i < kAdvances; ++i)
        root->advance(1.0f, false);
    // The first advance of the child only constructs it; each later one delivers onEnterFrame.
    EXPECT_STREQ(member(placedPad, "n").toString(), std::string(kAdvances - 1, 'x').c_str());
    // Were the clip still visible, the next advance would make n four x's long. The comparison
    // with the same three shows that nothing was delivered.
    placedPad->setVisible(false);
    root->advance(1.0f, false);
    EXPECT_STREQ(member(placedPad, "n").toString(), std::string(kAdvances - 1, 'x').c_str())
        << "an invisible clip gets no onEnterFrame";
}

TEST_F(ClipHandlersTest, HandlerNamesRegisterAsSpelledForEachLanguage) {
    // One function value serves all the cases, so the name and the language are the only things
    // that differ between them.
    const ASValue function = someFunction();
    ASSERT_TRUE(function.toObject());
    struct Case {
        bool as3;
        const char* name;
        bool mouse;
        bool enterFrame;
    };
    // Names match by exact letter case and per language: onRollover registers in ActionScript 2
    // while onRollOver does not, and mouseDown counts in ActionScript 3 where onPress does not. A
    // name that fails to match leaves both flags off.
    const std::vector<Case> cases = {
        {false, "onRollover", true, false},   {false, "onRollOver", false, false},
        {false, "onRollout", true, false},    {false, "onReleaseOutside", true, false},
        {false, "onKeyPress", true, false},   {false, "onMouseDown", false, false},
        {false, "onEnterFrame", false, true}, {false, "enterFrame", false, false},
        {true, "mouseDown", true, false},     {true, "onPress", false, false},
        {true, "enterFrame", false, true},    {true, "onEnterFrame", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is switched before the clip is created and given its member, so both happen
        // under the language being tested. The clip is new for each case, so a flag raised by one
        // name cannot carry over to the next.
        player->setAS3(c.as3);
        plume::smart_ptr<SpriteInstance> clip(player->createSpriteInstance(nullptr, nullptr, nullptr, -1));
        clip->setMember(plume::String(c.name), function);
        EXPECT_EQ(clip->getMouseEnabled(), c.mouse);
        EXPECT_EQ(clip->hasEnterFrameHandler(), c.enterFrame);
    }
}

TEST_F(ClipHandlersTest, InitActionsRunOncePerFrameBeforeTheFramesOwnActions) {
    swf::SwfWriter out;
    defineEmptySprite(out);
    // Assembles the equivalent of order = order + text, so the final string lists the action
    // blocks in the order they ran.
    const auto append = [](const char* text) {
        return swf::assemble(std::string(R"(push "order", "order"; getvariable; push ")") + text +
                             R"("; stringadd; setvariable)");
    };
    // This block assigns instead of appending: a second run on the return to frame 0 would wipe
    // the string and show up at once. Both init actions name the same sprite, and each still runs
    // in its own frame.
    out.tags.doInitAction(kSprite, swf::assemble(R"(push "order", "i"; setvariable)"));
    out.tags.doAction(append("a"));
    out.tags.showFrame();
    out.tags.doInitAction(kSprite, append("j"));
    out.tags.doAction(append("b"));
    out.tags.showFrame();
    SpriteInstance* clip = play(out, 2);
    ASSERT_TRUE(clip);
    constexpr int kAdvances = 4; // frames 0, 1, 0, 1
    for (int i = 0; i < kAdvances; ++i)
        root->advance(1.0f, false);
    // The first pass gives "i", "a" for frame 0 and "j", "b" for frame 1. The second pass adds
    // just "a" and "b", because the init actions are spent.
    EXPECT_STREQ(member(clip, "order").toString(), "iajbab");
}

TEST_F(ClipHandlersTest, NumChildrenCountsTheListAndMouseChildrenIsAFlag) {
    SpriteInstance* clip = play(emptyMovie(), 1);
    ASSERT_TRUE(clip);
    ASValue value;
    ASSERT_TRUE(clip->getStandardMember(kNumChildren, &value));
    EXPECT_EQ(value.toNumber(), 0);
    clip->createEmptyMovieClip("a", 1);
    // The gap between depths 1 and 7 tells a count of entries, 2, from anything derived from the
    // highest depth.
    clip->createEmptyMovieClip("b", 7);
    ASSERT_TRUE(clip->getStandardMember(kNumChildren, &value));
    EXPECT_EQ(value.toNumber(), 2);

    ASSERT_TRUE(clip->getStandardMember(kMouseChildren, &value));
    EXPECT_TRUE(value.toBool()) << "on by default";
    // Written as the number 0 but kept as a flag: the lookup by name below must return a boolean.
    EXPECT_TRUE(clip->setStandardMember(kMouseChildren, ASValue(0)));
    ASSERT_TRUE(clip->getStandardMember(kMouseChildren, &value));
    EXPECT_FALSE(value.toBool());
    EXPECT_TRUE(member(clip, "mouseChildren").getType() == ASValue::BOOLEAN);
}

// In an ActionScript 3 movie a container whose mouseChildren is off answers for the child hit; an
// ActionScript 2 one never does.
TEST_F(ClipHandlersTest, WithoutMouseChildrenAnActionScript3ContainerTakesItsChildsHit) {
    constexpr uint16_t kSquare = 1;
    constexpr uint8_t kRed[4] = {255, 0, 0, 255};
    swf::SwfWriter out;
    // The 400 units are 20 pixels, so the point (10, 10) used below falls inside the square and
    // (30, 30) outside it.
    out.tags.defineShape(swf::Shape::filledRectangle(32, kSquare, swf::Rect{0, 400, 0, 400}, kRed));
    swf::TagList sprite;
    swf::PlaceObject square;
    square.depth = 1;
    square.characterId = kSquare;
    sprite.placeObject(square);
    sprite.showFrame();
    sprite.end();
    out.tags.defineSprite(kSprite, 1, sprite);
    out.tags.placeObject(placed(1, "holder"));
    out.tags.showFrame();
    SpriteInstance* clip = play(out, 1);
    ASSERT_TRUE(clip);
    SpriteInstance* holder = child(clip, "holder");
    ASSERT_TRUE(holder);
    // The square is the sprite's one placed character, so it is the first entry of the holder's
    // display list.
    plume::Character* shape = holder->getDisplayList().entries[0].get();
    for (bool as3 : {false, true}) {
        SCOPED_TRACE(as3);
        player->setAS3(as3);
        // Set on each turn, since the previous turn leaves the flag off.
        holder->setStandardMember(kMouseChildren, ASValue(true));
        EXPECT_EQ(holder->getTopmostMouseEntity(10, 10), shape);
        holder->setStandardMember(kMouseChildren, ASValue(false));
        EXPECT_EQ(holder->getTopmostMouseEntity(10, 10), as3 ? holder : shape);
        EXPECT_EQ(holder->getTopmostMouseEntity(30, 30), nullptr) << "nothing hit, nothing reported";
    }
}

// Kept outside the fixture because the callback is a plain function. The test resets it before
// use.
int displayed = 0;
// `user` is the pointer given to attachDisplayCallback(). A call for a different character adds
// nothing, so the count also checks which character the render state carries.
void countDisplay(plume::RenderState& state, void* user) {
    displayed += state.character == static_cast<plume::Character*>(user) ? 1 : 0;
}

TEST_F(ClipHandlersTest, TheHostReadsAndWritesVariablesByPath) {
    swf::SwfWriter out;
    defineEmptySprite(out);
    out.tags.placeObject(placed(1, "menu"));
    out.tags.showFrame();
    SpriteInstance* clip = play(out, 1);
    ASSERT_TRUE(clip);
    SpriteInstance* menu = child(clip, "menu");
    ASSERT_TRUE(menu);

    clip->setVariable("score", "12");
    EXPECT_STREQ(clip->getVariable("score"), "12");
    // The slash and colon form and the dotted form below reach the same variable on the child
    // clip.
    clip->setVariable("/menu:title", L"h\u00e9llo");
    EXPECT_STREQ(member(menu, "title").toString(), "h\xc3\xa9llo") << "wide text arrives as UTF-8";
    EXPECT_STREQ(clip->getVariable("menu.title"), "h\xc3\xa9llo");
    // A variable that does not exist reads as the text "undefined", not as a null pointer.
    EXPECT_STREQ(clip->getVariable("nothing"), "undefined");

    // A null path and a null value are both refused, each with its own log line. The second names
    // the variable, so it is the write to "score" whose old value is checked afterwards.
    clip->setVariable(nullptr, "1");
    clip->setVariable("score", static_cast<const char*>(nullptr));
    EXPECT_TRUE(logged("error: NULL path_to_var passed to setVariable()\n"));
    EXPECT_TRUE(logged("error: NULL passed to setVariable('score', NULL)\n"));
    EXPECT_STREQ(clip->getVariable("score"), "12") << "a refused write changes nothing";

    displayed = 0;
    clip->attachDisplayCallback("score", countDisplay, menu); // not a display object: nothing happens
    clip->attachDisplayCallback("menu", countDisplay, menu);
    menu->invokeDisplayCallback();
    EXPECT_EQ(displayed, 1);
    clip->invokeDisplayCallback();
    EXPECT_EQ(displayed, 1) << "only the clip the path names got the callback";
}

} // namespace
