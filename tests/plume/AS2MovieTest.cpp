/*
 * Compiles short movie texts, plays them through a real player and checks what their frame scripts
 * leave behind. A text becomes a file of the test host, the player loads it into `root`, and each
 * advance moves the timeline on and runs scripts. Results are read back as members of the clips or
 * counted as log lines. The tests cover where variables live, the limits that stop runaway
 * scripts, and how long clips survive.
 */
#include "FastScriptClock.h"
#include "MovieFixture.h"

#include "plume/FunctionCall.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/display/Character.h"
#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Natives.h"
#include "plume/player/Root.h"
#include "plume/player/StandardMembers.h"
#include "support/ElapsedMs.h"
#include "swf/ActionAssembler.h"

namespace {

using plume::ASValue;

class AS2MovieTest : public plumetest::MovieTest {
protected:
    AS2MovieTest() {
        plume::buildBuiltinMemberTables();
        plume::buildStandardMembers();
    }
    // The root is released here by hand because, as a member, it would otherwise go only after
    // this body, when the native tables are already cleared.
    ~AS2MovieTest() override {
        root = nullptr;
        player = nullptr;
        plume::clearNatives();
        plume::clearStandardMembers();
    }
    // The movie of the text, its root clip playing.
    plume::Character* play(const std::string& text) {
        // The checks do not end the function, since gtest's fatal ones need a void return. A
        // failure therefore gives null, and each test asserts the clip before using it.
        std::string swf, error;
        EXPECT_TRUE(swf::compileSwfText(text, &swf, &error)) << error;
        host.addFile("movie.swf", swf);
        root = player->loadFile("movie.swf");
        EXPECT_TRUE(root);
        return root ? root->getRootMovie() : nullptr;
    }
    // Whether the member was found is not passed on, so callers have to judge by the value.
    ASValue member(plume::ASObject* object, const char* name) {
        ASValue value;
        object->getNamedMember(plume::String(name), &value);
        return value;
    }

    // Keeps the movie alive while tests work with the raw clip pointers that play returns.
    plume::smart_ptr<plume::Root> root;
};

TEST_F(AS2MovieTest, FrameScriptsRunInTheRootClipAndTheirVariablesStayThere) {
    plume::Character* clip = play(R"(movie frames=2 rate=10
actions
push "list", 3, 2, 1, 3; initarray; setvariable
push "n", 0; setvariable
stop
endactions
showframe
showframe
)");
    ASSERT_TRUE(clip);
    for (int frame = 0; frame < 40; ++frame)
        root->advance(0.1f, false); // four seconds: the collector runs its passes
    EXPECT_EQ(clip->getCurrentFrame(), 0);
    EXPECT_EQ(member(clip, "n").toNumber(), 0);
    ASValue list = member(clip, "list");
    ASSERT_TRUE(list.toObject());
    // initarray takes the count 3 from the top and then the elements from the top down, so pushing
    // 3, 2, 1 builds 1,2,3.
    EXPECT_STREQ(list.toObject()->toString(), "1,2,3");
}

// A frame script that defines a frame handler and then jumps to itself is stopped at the time limit
// once: however often its frame plays, neither it nor the next frame's script nor the handler runs.
TEST_F(AS2MovieTest, AScriptStoppedAtTheTimeLimitStopsItsMoviesScripts) {
    // Declared outside the block so that the clip can be checked after the fast clock is gone; the
    // clock has to cover both the loading and the advances.
    plume::Character* clip = nullptr;
    {
        const plumetest::FastScriptClock clock;
        clip = play(R"(movie frames=2 rate=10
actions
function onEnterFrame() { push "handler"; trace }
push "spin"; trace
loop: jump loop
endactions
showframe
actions
push "second"; trace
endactions
showframe
)");
        // Six advances of 0.1 s at 10 frames per second visit both frames repeatedly, giving each
        // script and the handler several chances to run.
        for (int frame = 0; clip && frame < 6; ++frame)
            root->advance(0.1f, false);
    }
    ASSERT_TRUE(clip);
    EXPECT_EQ(1, countLines("spin\n"));
    EXPECT_EQ(0, countLines("second\n"));
    EXPECT_EQ(0, countLines("handler\n"));
    EXPECT_EQ(1,
              countLines("error: a script of the movie 'movie.swf' ran longer than 15000 ms and is stopped; "
                         "the movie's scripts no longer run\n"));
    EXPECT_EQ(1, clip->getCurrentFrame()) << "the timeline plays on";
}

// The frame's script calls the frame itself: frame calls nest as function calls do, up to the limit.
TEST_F(AS2MovieTest, AFrameThatCallsItselfStopsAtTheCallDepthLimit) {
    const int64_t start = twf::getMicroseconds();
    plume::Character* clip = play(R"(movie
actions
push 1; call
push "after", 1; setvariable
endactions
showframe
)");
    ASSERT_TRUE(clip);
    root->advance(0.1f, false);
    // The innermost call is refused with a single line, and the scripts then carry on after their
    // call, which is why "after" is set.
    EXPECT_EQ(countLines("error: calls nest deeper than 64; frame '1' is not called\n"), 1);
    EXPECT_EQ(member(clip, "after").toNumber(), 1);
    EXPECT_LT(testsupport::elapsedMs(start), 1000);
}

TEST_F(AS2MovieTest, TwoFramesJumpingToEachOtherAreCutOncePerAdvance) {
    plume::Character* clip = play(R"(movie frames=2 rate=10
actions
push 1; gotoframe2 play
endactions
showframe
actions
push 0; gotoframe2 play
endactions
showframe
)");
    ASSERT_TRUE(clip);
    const std::string cut = "stop recursive loop gotoAndPlay/gotoAndStop (more than 10)\n";
    root->advance(0.1f, false);
    // The count after the first advance is only a baseline. The two advances that follow must add
    // exactly one line each.
    const int first = countLines(cut);
    root->advance(0.1f, false);
    root->advance(0.1f, false);
    EXPECT_EQ(countLines(cut) - first, 2);
}

TEST_F(AS2MovieTest, CallRunsTheActionsOfALabelledFrameNow) {
    plume::Character* clip = play(R"(movie frames=2 rate=10
actions
push "calls", 0; setvariable
push "later"; call
stop
endactions
showframe
label later
actions
push "calls", "calls"; getvariable; increment; setvariable
endactions
showframe
)");
    ASSERT_TRUE(clip);
    root->advance(0.1f, false);
    // One increment means the labelled frame ran through the call alone: stop keeps the timeline
    // from reaching it and counting again.
    EXPECT_EQ(member(clip, "calls").toNumber(), 1);
    EXPECT_EQ(clip->getCurrentFrame(), 0);
}

// A root clip with a child clip at depth 1 that keeps an array of its own and stops.
const char* const kMovieWithChildClip = R"(movie frames=1 rate=10
sprite 2 1
actions
push "list", 3, 2, 1, 3; initarray; setvariable
stop
endactions
showframe
endsprite
place 1 2
showframe
)";

// The cast is unchecked, so `clip` has to be a sprite instance; callers assert that a child was
// found.
plume::Character* childAtDepthOne(plume::Character* clip) {
    auto* sprite = static_cast<plume::SpriteInstance*>(clip);
    return plume::findDisplayObjectByDepth(sprite->getDisplayList(), 1);
}

TEST_F(AS2MovieTest, AChildClipAndWhatItHoldsSurviveCollections) {
    plume::Character* clip = play(kMovieWithChildClip);
    ASSERT_TRUE(clip);
    root->advance(0.1f, false);
    plume::Character* child = childAtDepthOne(clip);
    ASSERT_TRUE(child);
    for (int frame = 0; frame < 40; ++frame)
        root->advance(0.1f, false); // four seconds: the collector runs its passes
    // The pointers are compared before the child is read, so a child that had been replaced would
    // not be touched through the old pointer.
    ASSERT_EQ(childAtDepthOne(clip), child);
    ASValue list = member(child, "list");
    ASSERT_TRUE(list.toObject());
    EXPECT_STREQ(list.toObject()->toString(), "1,2,3");
}

TEST_F(AS2MovieTest, ClipsAndTheirMovieGoWithThePlayer) {
    plume::Character* clip = play(kMovieWithChildClip);
    ASSERT_TRUE(clip);
    root->advance(0.1f, false);
    // Weak pointers observe the clips and the definition without keeping them alive. They are
    // checked as set first, so null at the end means released and not never found.
    plume::weak_ptr<plume::Character> rootClip(clip);
    plume::weak_ptr<plume::Character> child(childAtDepthOne(clip));
    plume::weak_ptr<plume::CharacterDef> movie(clip->getCharacterDef());
    ASSERT_TRUE(child.get() && movie.get());
    // With the root and the player gone nothing else may hold the movie. `clip` dangles from here
    // on, so only the weak pointers are used.
    root = nullptr;
    player = nullptr;
    EXPECT_FALSE(rootClip.get());
    EXPECT_FALSE(child.get());
    EXPECT_FALSE(movie.get());
}

} // namespace
