/*
 * Drives movie clips through ActionScript 2 and checks the frame, play state, placement and
 * colours they end up with. Scripts run against an environment whose target is a five-frame clip,
 * while clip methods are taken from the built-in member table and called with their arguments on
 * that same stack. The two routes number frames differently: the frame actions count from 0, the
 * goto methods from 1. Later tests reuse the fixture for target switching, focus and colour
 * transforms.
 */
#include "AS2Fixture.h"
#include "FrameClip.h"

#include "plume/FunctionCall.h"
#include "plume/player/Natives.h"
#include "plume/script/CallMethod.h"

namespace {

using plume::ASValue;
using plume::Character;
using plumetest::FrameClip;

class AS2MovieControlTest : public plumetest::AS2Test {
protected:
    AS2MovieControlTest() {
        // Labels map to zero-based frames, so "end" is the fourth of the five.
        clip->labels["end"] = 3;
        env.setTarget(clip.get());
    }
    // A movie clip method called on the clip.
    ASValue method(const char* name, std::initializer_list<ASValue> args) {
        // Arguments are pushed last to first, so the first one lies on top, and call_method is
        // given that top index. For (a, b) the stack receives b, then a. Afterwards the stack is
        // cut back to its earlier height, so calls can follow one another.
        ASValue native, result;
        EXPECT_TRUE(plume::getBuiltinMember(plume::BUILTIN_MOVIE_CLIP, plume::String(name), &native)) << name;
        const std::vector<ASValue> list(args);
        const int before = env.stackSize();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            env.push(*it);
        plume::call_method(&result, native, &env, ASValue(static_cast<plume::ASObject*>(clip.get())),
                           int32_t(list.size()), env.stackSize() - 1, name);
        env.dropTo(before);
        return result;
    }

    // Frames run from 0 to 4, which makes 4 the last valid jump.
    plume::smart_ptr<FrameClip> clip{new FrameClip(player.get(), 5)};
};

// The number 1 leads to frame 1 and the text "2" to frame 2, both counted from 0; other text is
// looked up as a label.
TEST_F(AS2MovieControlTest, GotoFrame2TakesItsNumberAsTheZeroBasedFrame) {
    run("push 1; gotoframe2 stop");
    EXPECT_EQ(clip->getCurrentFrame(), 1);
    EXPECT_EQ(clip->getPlayState(), Character::STOPPED);
    run(R"(push "end"; gotoframe2 play)");
    EXPECT_EQ(clip->getCurrentFrame(), 3);
    EXPECT_EQ(clip->getPlayState(), Character::PLAYING);
    run(R"(push "2"; gotoframe2 stop)");
    EXPECT_EQ(clip->getCurrentFrame(), 2);
    // A boolean, an unknown label and undefined must neither jump nor start the clip, although
    // each action says play. The jump count shows this even where a jump would land on the current
    // frame.
    const int jumps = clip->jumps;
    run(R"(push true; gotoframe2 play; push "nolabel"; gotoframe2 play; push undefined; gotoframe2 play)");
    EXPECT_EQ(clip->jumps, jumps);
    EXPECT_EQ(clip->getPlayState(), Character::STOPPED);
}

// Here "2" and 2 both mean index 1, whereas gotoframe2 above takes "2" as index 2.
TEST_F(AS2MovieControlTest, GotoAndPlayTakesTheTextAndTheNumberTwoAsTheSecondFrame) {
    method("gotoAndPlay", {ASValue("2")});
    EXPECT_EQ(clip->getCurrentFrame(), 1);
    method("gotoAndStop", {ASValue(0)});
    method("gotoAndPlay", {ASValue(2)});
    EXPECT_EQ(clip->getCurrentFrame(), 1);
    EXPECT_EQ(clip->getPlayState(), Character::PLAYING);
}

TEST_F(AS2MovieControlTest, FrameActionsDriveTheTargetClip) {
    run("gotoframe 4; stop");
    EXPECT_EQ(clip->getCurrentFrame(), 4);
    EXPECT_EQ(clip->getPlayState(), Character::STOPPED);
    // From frame 4 two steps back give 2, then the label leads to 3. The jump to the label keeps
    // the play state that play has just set.
    run(R"(prevframe; prevframe; play; gotolabel "end")");
    EXPECT_EQ(clip->getCurrentFrame(), 3);
    EXPECT_EQ(clip->getPlayState(), Character::PLAYING);
    run("nextframe");
    EXPECT_EQ(clip->getCurrentFrame(), 4);
}

TEST_F(AS2MovieControlTest, PropertiesByNumberReadAndWriteTheClip) {
    // An empty target name means the current clip, and property 0 is its horizontal position.
    // Number 22 matches no property and costs one log line, without stopping the script.
    run(R"(push "", 0, 25; setproperty
           push "x", "", 0; getproperty; setvariable
           push "bad", "", 22; getproperty; setvariable)");
    EXPECT_EQ(clip->getMatrix().tx, 25);
    // The clip's own members: _x by its standard id.
    ASValue x;
    // setvariable stores on the target clip, so the script's x is read back as a member of the
    // clip.
    clip->getNamedMember(plume::String("x"), &x);
    EXPECT_EQ(x.toNumber(), 25);
    EXPECT_EQ(logged(), std::vector<std::string>{"error: invalid property query, property number 22\n"});
}

TEST_F(AS2MovieControlTest, ClipMethodsJumpByOneBasedFramesOrLabels) {
    method("gotoAndStop", {ASValue(2)});
    EXPECT_EQ(clip->getCurrentFrame(), 1);
    EXPECT_EQ(clip->getPlayState(), Character::STOPPED);
    method("gotoAndPlay", {ASValue("end")});
    EXPECT_EQ(clip->getCurrentFrame(), 3);
    EXPECT_EQ(clip->getPlayState(), Character::PLAYING);
    // The clip is stopped first so that a refused jump to 99 that still started it would be
    // noticed.
    method("stop", {});
    method("gotoAndPlay", {ASValue(99)});
    EXPECT_EQ(clip->getPlayState(), Character::STOPPED) << "a refused jump does not play";
    // Without an argument both methods only log. The clip is still on frame 3 afterwards, as
    // nextFrame reaching 4 shows.
    method("gotoAndStop", {});
    method("gotoAndPlay", {});
    const std::vector<std::string> expected = {"error: sprite_goto_and_stop needs one arg\n",
                                               "error: sprite_goto_and_play needs one arg\n"};
    EXPECT_EQ(logged(), expected);
    method("nextFrame", {});
    EXPECT_EQ(clip->getCurrentFrame(), 4);
    method("prevFrame", {});
    EXPECT_EQ(clip->getCurrentFrame(), 3);
    // Scripts see depths without the 0x4000 offset: 0x4007 is reported as 7.
    clip->setDepth(0x4000 + 7);
    EXPECT_EQ(method("getDepth", {}).toNumber(), 7);
    EXPECT_FALSE(method("hitTest", {}).toBool());
}

TEST_F(AS2MovieControlTest, SetTargetMovesToAClipAndTheEmptyNameBack) {
    plume::smart_ptr<FrameClip> child(new FrameClip(player.get(), 3));
    clip->setMember(plume::String("child"), ASValue(static_cast<plume::ASObject*>(child.get())));
    // The two clips are sent to different frames, so the numbers tell which one each jump reached.
    run(R"(settarget "child"; gotoframe 2; settarget ""; gotoframe 1)");
    EXPECT_EQ(child->getCurrentFrame(), 2);
    EXPECT_EQ(clip->getCurrentFrame(), 1);
    // A function body's run ends without End: its target goes back to where the call began.
    run(R"(function away() { settarget "child"; stop }
           push 0, "away"; callfunction; pop; gotoframe 3)");
    EXPECT_EQ(child->getPlayState(), Character::STOPPED);
    EXPECT_EQ(clip->getCurrentFrame(), 3);
    EXPECT_EQ(env.getTarget(), clip.get());
    run(R"(push "child"; settarget2)");
    EXPECT_EQ(env.getTarget(), child.get()) << "End leaves the target SetTarget chose";
}

} // namespace

namespace {

// A clip that counts the focus events it receives.
struct FocusClip : FrameClip {
    using FrameClip::FrameClip;
    // Only id 20 is counted; other events return true as well but leave the count alone.
    bool onEvent(const plume::EventId& event) override {
        if (event.id == 20) ++focused;
        return true;
    }
    int focused = 0;
};

// The argument may be a name that resolves to a clip. A path that leads nowhere and the number 0
// both give false.
TEST_F(AS2MovieControlTest, SelectionSetFocusSendsTheFocusEventToADisplayObjectOnly) {
    plume::smart_ptr<FocusClip> field(new FocusClip(player.get(), 1));
    clip->setMember(plume::String("field"), ASValue(static_cast<plume::ASObject*>(field.get())));
    EXPECT_TRUE(result(R"(push "field", 1, "Selection"; getvariable; push "setFocus"; callmethod)").toBool());
    EXPECT_EQ(field->focused, 1);
    EXPECT_FALSE(
        result(R"(push "_root.missing", 1, "Selection"; getvariable; push "setFocus"; callmethod)").toBool());
    EXPECT_FALSE(result(R"(push 0, 1, "Selection"; getvariable; push "setFocus"; callmethod)").toBool());
}

} // namespace

namespace {

TEST_F(AS2MovieControlTest, AColorSetsAFlatColourAndReadsItsMultipliers) {
    run(R"(push "c", "this"; getvariable; push 1, "Color"; newobject; setvariable)");
    // getRGB is built from the multipliers, so an untouched clip, with each at 1, reads as
    // 0xFFFFFF.
    EXPECT_EQ(result(R"(push 0, "c"; getvariable; push "getRGB"; callmethod)").toNumber(), 0xFFFFFF);
    run(R"(push 0x336699, 1, "c"; getvariable; push "setRGB"; callmethod; pop)");
    const plume::CxForm& c = clip->getCxForm();
    // Column 1 of the transform holds the added amounts and column 0 the multipliers. 0x336699
    // becomes 0x33, 0x66 and 0x99 to add, with the red multiplier at 0 and alpha's left at 1, and
    // getRGB then reads 0.
    EXPECT_EQ(c.m[0][1], 0x33);
    EXPECT_EQ(c.m[1][1], 0x66);
    EXPECT_EQ(c.m[2][1], 0x99);
    EXPECT_EQ(c.m[0][0], 0);
    EXPECT_EQ(c.m[3][0], 1);
    EXPECT_EQ(result(R"(push 0, "c"; getvariable; push "getRGB"; callmethod)").toNumber(), 0);
    // "ra" is a percentage, so 50 gives a multiplier of 0.5, while "gb" is an amount added as it
    // stands.
    run(R"(push "ra", 50, "gb", 10, 2; initobject; push 1, "c"; getvariable; push "setTransform"; callmethod; pop
           push "t", 0, "c"; getvariable; push "getTransform"; callmethod; setvariable)");
    EXPECT_FLOAT_EQ(clip->getCxForm().m[0][0], 0.5f);
    EXPECT_EQ(clip->getCxForm().m[1][1], 10);
    ASValue ra;
    variable("t").toObject()->getNamedMember(plume::String("ra"), &ra);
    // The multiplier comes back through a step of 1/255: 0.5 is read as 128 of 255, or about 50.2
    // percent, not exactly 50.
    EXPECT_FLOAT_EQ(float(ra.toNumber()), float(128) / 255 * 100);
    // A Color needs a clip: with no argument, or with a number, newobject yields undefined.
    EXPECT_TRUE(result(R"(push 0, "Color"; newobject)").isUndefined());
    EXPECT_TRUE(result(R"(push 5, 1, "Color"; newobject)").isUndefined());
}

} // namespace
