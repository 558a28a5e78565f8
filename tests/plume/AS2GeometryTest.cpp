// The flash.geom classes of ActionScript 2: Point, Matrix, ColorTransform and Transform.
#include "AS2Fixture.h"
#include "RecordingClip.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/SpriteDefinition.h"

#include "plume/base/String.h"

#include <cmath>
#include <string>

namespace {

using plume::ASValue;

// `new flash.geom.NAME(...)` after a script that pushed the arguments, last first, and their count.
std::string make(const char* name, const std::string& pushArgs) {
    // pushArgs must not end in a semicolon, since one is added after it. The script leaves the new
    // object on top of the stack, so callers push a variable name first and end with setvariable,
    // or use the object at once as an argument.
    return pushArgs + "; push \"flash\"; getvariable; push \"geom\"; getmember; push \"" + name +
           "\"; newmethod";
}

class AS2GeometryTest : public plumetest::AS2Test {
protected:
    // The clip becomes the target the scripts run on and also a member of itself under the name
    // mc, so a script can get hold of it with getvariable.
    AS2GeometryTest() {
        env.setTarget(clip.get());
        clip->setMember(plume::String("mc"), ASValue(static_cast<plume::ASObject*>(clip.get())));
    }
    double number(const std::string& script) { return result(script).toNumber(); }
    // The variable must already hold an object, so the script that sets it has to run first.
    double member(const char* variableName, const char* memberName) {
        ASValue value;
        variable(variableName).toObject()->getNamedMember(plume::String(memberName), &value);
        return value.toNumber();
    }

    // The player comes from the base class, which is built before this member, and the constructor
    // body that uses the clip runs after both.
    plume::smart_ptr<plumetest::RecordingClip> clip{new plumetest::RecordingClip(player.get())};
};

TEST_F(AS2GeometryTest, APointMeasuresItsLengthAndNormalizesToAGivenLength) {
    // Arguments are pushed last first, so this is Point(3, 4), whose length is the square root of
    // 9 + 16.
    run("push \"p\"; " + make("Point", "push 4, 3, 2") + "; setvariable");
    EXPECT_EQ(number(R"(push "p"; getvariable; push "length"; getmember)"), 5);
    // normalize(10) scales by 10 / 5 = 2, which takes (3, 4) to (6, 8).
    run(R"(push 10, 1, "p"; getvariable; push "normalize"; callmethod; pop)");
    EXPECT_FLOAT_EQ(float(member("p", "x")), 6);
    EXPECT_FLOAT_EQ(float(member("p", "y")), 8);
    run(R"(push 0, 1, "p"; getvariable; push "normalize"; callmethod; pop)");
    EXPECT_FLOAT_EQ(float(member("p", "_x")), 6) << "a length of 0 changes nothing";
    run("push \"q\"; " + make("Point", "push 5, 1") + "; setvariable");
    EXPECT_EQ(member("q", "x"), 0) << "one argument leaves the point at the origin";
    // The new point (2, 1) stays on the stack as the argument while the count, p and the method
    // name go on top of it. The sum is (6 + 2, 8 + 1).
    run("push \"s\"; " + make("Point", "push 1, 2, 2") +
        "; push 1, \"p\"; getvariable; push \"add\"; callmethod; "
        "setvariable");
    EXPECT_FLOAT_EQ(float(member("s", "x")), 8);
    EXPECT_FLOAT_EQ(float(member("s", "y")), 9);
    // The argument is the number 5 and not a point, so there is nothing to subtract.
    EXPECT_TRUE(result(R"(push 5, 1, "p"; getvariable; push "subtract"; callmethod)").isUndefined());
}

TEST_F(AS2GeometryTest, AMatrixTranslatedThenScaledScalesTheTranslationToo) {
    // A Matrix made without arguments is the identity. translate(10, 20) and then scale(2, 2) give
    // a translation of (20, 40), so (1, 1) goes to (2 + 20, 2 + 40). Scaling first would leave the
    // translation at (10, 20) and give (12, 22).
    run("push \"m\"; " + make("Matrix", "push 0") + R"(; setvariable
           push 20, 10, 2, "m"; getvariable; push "translate"; callmethod; pop
           push 2, 2, 2, "m"; getvariable; push "scale"; callmethod; pop
           push "p"; )" +
        make("Point", "push 1, 1, 2") +
        R"(; push 1, "m"; getvariable; push "transformPoint"; callmethod; setvariable)");
    EXPECT_FLOAT_EQ(float(member("p", "x")), 22);
    EXPECT_FLOAT_EQ(float(member("p", "y")), 42);
    // The inverse takes the point back; the clone kept the matrix before.
    run(R"(push "c", 0, "m"; getvariable; push "clone"; callmethod; setvariable
           push 0, "m"; getvariable; push "invert"; callmethod; pop
           push "p"; getvariable; push 1, "m"; getvariable; push "transformPoint"; callmethod; push "back"; stackswap; setvariable
           push "p"; getvariable; push 1, "c"; getvariable; push "transformPoint"; callmethod; push "again"; stackswap; setvariable)");
    // The inverse computes (22 - 20) / 2 and (42 - 40) / 2; the tolerance leaves room for
    // rounding.
    EXPECT_NEAR(member("back", "x"), 1, 1e-5);
    EXPECT_NEAR(member("back", "y"), 1, 1e-5);
    // invert changes m in place after c was cloned. If the two shared their values, this would be
    // 1 and not 64.
    EXPECT_FLOAT_EQ(float(member("again", "x")), 2 * 22 + 20);
}

TEST_F(AS2GeometryTest, RotateTurnsTheXAxisOntoTheYAxisAndConcatAppliesTheOtherMatrixLast) {
    run("push \"m\"; " + make("Matrix", "push 0") + "; setvariable");
    // The angle is a quarter turn, and t is Matrix(1, 0, 0, 1, 0, 7), a plain move along y. The
    // result shows the order of concat: moving first would take (1, 0) to (1, 7), and the turn
    // would then take that to (-7, 1).
    run(R"(push 1.5707963267948966, 1, "m"; getvariable; push "rotate"; callmethod; pop
           push "t"; )" +
        make("Matrix", "push 7, 0, 1, 0, 0, 1, 6") + R"(; setvariable
           push "t"; getvariable; push 1, "m"; getvariable; push "concat"; callmethod; pop
           push "p"; )" +
        make("Point", "push 0, 1, 2") +
        R"(; push 1, "m"; getvariable; push "transformPoint"; callmethod; setvariable)");
    // (1, 0) turns to (0, 1), then t moves it by (0, 7).
    EXPECT_NEAR(member("p", "x"), 0, 1e-6);
    EXPECT_NEAR(member("p", "y"), 8, 1e-6);
}

TEST_F(AS2GeometryTest, AColorTransformTakesOneToEightArgumentsAndAFlatColour) {
    // Read backwards from the count, nine gets four multipliers of 1, four offsets of 0 and a
    // ninth argument, half gets just a red multiplier, and offsets gets 10, 20, 30 and 40 for red,
    // green, blue and alpha.
    run("push \"nine\"; " + make("ColorTransform", "push 9, 0, 0, 0, 0, 1, 1, 1, 1, 9") + "; setvariable");
    run("push \"half\"; " + make("ColorTransform", "push 0.5, 1") + "; setvariable");
    run("push \"offsets\"; " + make("ColorTransform", "push 40, 30, 20, 10, 1, 1, 1, 1, 8") +
        "; setvariable");
    EXPECT_EQ(member("nine", "redMultiplier"), 1);
    EXPECT_EQ(member("nine", "alphaOffset"), 0);
    EXPECT_EQ(member("half", "RedMultiplier"), 0.5) << "names ignore case";
    EXPECT_EQ(member("half", "greenMultiplier"), 1);
    EXPECT_EQ(member("offsets", "redOffset"), 10);
    EXPECT_EQ(member("offsets", "alphaOffset"), 40);
    // Writing rgb replaces the red multiplier of 0.5 by 0 and splits the number into bytes, with
    // red in the highest: 0x336699 becomes the offsets 0x33, 0x66 and 0x99.
    run(R"(push "half"; getvariable; push "rgb", 0x336699; setmember)");
    EXPECT_EQ(member("half", "redMultiplier"), 0);
    EXPECT_EQ(member("half", "redOffset"), 0x33);
    EXPECT_EQ(member("half", "greenOffset"), 0x66);
    EXPECT_EQ(member("half", "blueOffset"), 0x99);
    EXPECT_EQ(member("half", "alphaOffset"), 255);
    // rgb can be written, but reading it back gives undefined.
    EXPECT_TRUE(result(R"(push "half"; getvariable; push "rgb"; getmember)").isUndefined());
}

TEST_F(AS2GeometryTest, ATransformSnapshotsItsClipAndAMatrixWrittenToItMovesTheClip) {
    // Without a clip as its argument the constructor yields null and no object.
    EXPECT_TRUE(result(make("Transform", "push 5, 1")).isNull());
    EXPECT_TRUE(result(make("Transform", "push 0")).isNull());
    plume::Matrix placed;
    placed.tx = 3;
    clip->setMatrix(placed);
    run("push \"t\"; " + make("Transform", "push \"mc\"; getvariable; push 1") + "; setvariable");
    ASSERT_TRUE(variable("t").toObject());
    // Sending the origin through a matrix reads out its translation, so p.x is the matrix's tx.
    run(R"(push "p"; )" + make("Point", "push 0, 0, 2") +
        R"(; push 1, "t"; getvariable; push "matrix"; getmember; push "transformPoint"; callmethod; setvariable)");
    EXPECT_EQ(member("p", "x"), 3) << "the matrix member copies the clip's matrix";

    // m is Matrix(1, 0, 0, 1, 30, 40). Assigning it to t.matrix has to write through to the clip
    // itself.
    run("push \"m\"; " + make("Matrix", "push 40, 30, 1, 0, 0, 1, 6") + R"(; setvariable
           push "t"; getvariable; push "matrix", "m"; getvariable; setmember)");
    EXPECT_EQ(clip->getMatrix().tx, 30);
    EXPECT_EQ(clip->getMatrix().ty, 40);
    run(R"(push "t"; getvariable; push "matrix"; )" + make("Point", "push 2, 1, 2") + "; setmember");
    EXPECT_EQ(clip->getMatrix().tx, 30) << "a point is no matrix";
    // 0.25 has an exact binary form, so both checks below can compare without a tolerance.
    run("push \"ct\"; " + make("ColorTransform", "push 0.25, 1") + R"(; setvariable
           push "t"; getvariable; push "colorTransform", "ct"; getvariable; setmember)");
    EXPECT_EQ(clip->getCxForm().m[0][0], 0.25f);
    EXPECT_EQ(
        number(
            R"(push "t"; getvariable; push "concatenatedColorTransform"; getmember; push "redMultiplier"; getmember)"),
        0.25)
        << "the world colour transform is read when asked for";
}

TEST_F(AS2GeometryTest, TheTransformOfAnUntouchedClipIsAHundredPercentAndFullOffsets) {
    // stackswap slips the argument count 0 under the new Color object, because callmethod expects
    // the count below the object and the method name on top.
    run(R"(push "t", "mc"; getvariable; push 1, "Color"; newobject; push 0; stackswap; push "getTransform"; callmethod; setvariable)");
    // These members are percentages, so an untouched multiplier of 1 reads as 100.
    for (const char* percent : {"ra", "ga", "ba", "aa"})
        EXPECT_EQ(member("t", percent), 100) << percent;
    for (const char* offset : {"rb", "gb", "bb", "ab"})
        EXPECT_EQ(member("t", offset), 255) << offset;
}

// A clip's transform member is one Transform, refreshed at each read; writing another clip's Transform
// gives this clip that clip's matrix and colour transform.
TEST_F(AS2GeometryTest, AClipsTransformMemberFollowsTheClipAndTakesAnotherClipsTransform) {
    plume::smart_ptr<plume::SpriteDefinition> empty(new plume::SpriteDefinition(player.get(), nullptr));
    plume::smart_ptr<plume::SpriteInstance> a(
        new plume::SpriteInstance(player.get(), empty.get(), nullptr, nullptr, 0));
    plume::smart_ptr<plume::SpriteInstance> b(
        new plume::SpriteInstance(player.get(), empty.get(), nullptr, nullptr, 0));
    // As members of the target clip, the two sprites can be reached from scripts as the variables
    // a and b.
    clip->setMember(plume::String("a"), ASValue(static_cast<plume::ASObject*>(a.get())));
    clip->setMember(plume::String("b"), ASValue(static_cast<plume::ASObject*>(b.get())));
    plume::Matrix placed;
    placed.tx = 3;
    a->setMatrix(placed);
    // t keeps the object from this first read for the identity check further down.
    run(R"(push "t", "a"; getvariable; push "transform"; getmember; setvariable)");
    // Maps the origin through a.transform.matrix, so p.x becomes the tx that a has when the script
    // runs. It is kept as a string so that it can run again after the clip has moved.
    const std::string readX =
        "push \"p\"; " + make("Point", "push 0, 0, 2") +
        R"(; push 1, "a"; getvariable; push "transform"; getmember; push "matrix"; getmember;
push "transformPoint"; callmethod; setvariable)";
    run(readX);
    EXPECT_EQ(member("p", "x"), 3);
    placed.tx = 7;
    a->setMatrix(placed);
    run(readX);
    EXPECT_EQ(member("p", "x"), 7) << "refreshed from the clip";
    // These are object pointers: a later read has to hand back the very object t holds, not a new
    // one with equal values.
    EXPECT_EQ(variable("t").toObject(),
              result(R"(push "a"; getvariable; push "transform"; getmember)").toObject());

    // b gets values that a does not have, so finding 11 and 0.5 on a proves that they came across
    // with the assignment.
    plume::Matrix other;
    other.tx = 11;
    b->setMatrix(other);
    plume::CxForm half;
    half.m[0][0] = 0.5f;
    b->setCxForm(half);
    run(R"(push "a"; getvariable; push "transform", "b"; getvariable; push "transform"; getmember; setmember)");
    EXPECT_EQ(a->getMatrix().tx, 11);
    EXPECT_EQ(a->getCxForm().m[0][0], 0.5f);
    run(R"(push "a"; getvariable; push "transform", 5; setmember)");
    EXPECT_EQ(a->getMatrix().tx, 11) << "anything but a Transform changes nothing";
}

} // namespace
