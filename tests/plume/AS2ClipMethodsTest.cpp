// The movie clip methods of children, depths, points and drawing, on a clip of its own.
#include "AS2Fixture.h"

#include "plume/display/DisplayList.h"
#include "plume/display/SpriteInstance.h"
#include "plume/movie/SpriteDefinition.h"
#include "plume/shapes/Canvas.h"

namespace {

using plume::ASValue;
using plume::String;

// Gives each test a clip built from an empty sprite definition. Scripts reach it as the variable
// clip, because it is set as a member of the target they run on.
class AS2ClipMethodsTest : public plumetest::AS2Test {
protected:
    AS2ClipMethodsTest() {
        plume::smart_ptr<plume::SpriteDefinition> empty(new plume::SpriteDefinition(player.get(), nullptr));
        clip = new plume::SpriteInstance(player.get(), empty.get(), nullptr, nullptr, 0);
        target->setMember(String("clip"), ASValue(static_cast<plume::ASObject*>(clip.get())));
    }
    // Needs a canvas with at least one fill, so call it only after a beginFill.
    const plume::FillStyle& lastFill() { return clip->getCanvas()->fillStyles().back(); }

    plume::smart_ptr<plume::SpriteInstance> clip;
};

TEST_F(AS2ClipMethodsTest, DepthsCountFromZeroForScripts) {
    EXPECT_EQ(result(R"(push 0, "clip"; getvariable; push "getNextHighestDepth"; callmethod)").toNumber(), 0);
    // The lowest "a" on the stack is the variable name for setvariable. The call itself gets the
    // name a and the depth 3, and the next free depth is then 3 + 1.
    run(R"(push "a", 3, "a", 2, "clip"; getvariable; push "createEmptyMovieClip"; callmethod; setvariable)");
    EXPECT_EQ(result(R"(push 0, "clip"; getvariable; push "getNextHighestDepth"; callmethod)").toNumber(), 4);
    EXPECT_EQ(result(R"(push 3, 1, "clip"; getvariable; push "getInstanceAtDepth"; callmethod)").toObject(),
              variable("a").toObject());
    // An empty depth answers null.
    EXPECT_TRUE(result(R"(push 0, "clip"; getvariable; push "getInstanceAtDepth"; callmethod)").isNull());
    EXPECT_EQ(result(R"(push 0, "a"; getvariable; push "getDepth"; callmethod)").toNumber(), 3);
}

TEST_F(AS2ClipMethodsTest, SwapDepthsExchangesSiblingsAndRefusesWhatIsNoClip) {
    run(R"(push "a", 1, "a", 2, "clip"; getvariable; push "createEmptyMovieClip"; callmethod; setvariable
           push "b", 2, "b", 2, "clip"; getvariable; push "createEmptyMovieClip"; callmethod; setvariable
           push "b"; getvariable; push 1, "a"; getvariable; push "swapDepths"; callmethod; pop)");
    // Characters store their depth with an offset of 0x4000, which scripts do not see: script
    // depth 1 is stored as 0x4001.
    auto depth = [&](const char* name) {
        return static_cast<plume::Character*>(variable(name).toObject())->getDepth() - 0x4000;
    };
    EXPECT_EQ(depth("a"), 2);
    EXPECT_EQ(depth("b"), 1);
    // By now a is at depth 2, so the first call names its own depth and must change nothing. The
    // second moves it to the unused depth 7. The text x is neither a clip nor a depth: it is
    // logged and a stays at 7. The single log line also shows that the first two calls were
    // accepted.
    run(R"(push 2, 1, "a"; getvariable; push "swapDepths"; callmethod; pop
           push 7, 1, "a"; getvariable; push "swapDepths"; callmethod; pop
           push "x", 1, "a"; getvariable; push "swapDepths"; callmethod; pop)");
    EXPECT_EQ(depth("a"), 7);
    EXPECT_EQ(logged(), std::vector<std::string>{"swapDepths has received invalid arg\n"});
}

TEST_F(AS2ClipMethodsTest, FillsTakeAlphaInPercentAndLinesAreCappedAt255) {
    // 16711680 is 0xFF0000, pure red. Half of 255 is 127.5, which is cut to 127, not rounded up.
    run(R"(push 50, 16711680, 2, "clip"; getvariable; push "beginFill"; callmethod; pop)");
    EXPECT_EQ(lastFill().color.r, 255);
    EXPECT_EQ(lastFill().color.a, 127);
    // 150 percent is held at full alpha, where it would otherwise exceed a byte.
    run(R"(push 150, 255, 2, "clip"; getvariable; push "beginFill"; callmethod; pop)");
    EXPECT_EQ(lastFill().color.b, 255);
    EXPECT_EQ(lastFill().color.a, 255);
    // Without arguments the fill is opaque black.
    run(R"(push 0, "clip"; getvariable; push "beginFill"; callmethod; pop)");
    EXPECT_EQ(lastFill().color.r, 0);
    EXPECT_EQ(lastFill().color.a, 255);
    // The width of 300 is capped at 255. The colour 65280 is 0xFF00, pure green, and the alpha
    // left out counts as full.
    run(R"(push 65280, 300, 2, "clip"; getvariable; push "lineStyle"; callmethod; pop)");
    const plume::LineStyle& line = clip->getCanvas()->lineStyles().back();
    EXPECT_EQ(line.width, 255);
    EXPECT_EQ(line.color.g, 255);
    EXPECT_EQ(line.color.a, 255);
}

TEST_F(AS2ClipMethodsTest, ClearTakesTheCanvasAwayAndTheNextDrawingMakesANewOne) {
    run(R"(push 0, "clip"; getvariable; push "beginFill"; callmethod; pop)");
    plume::Canvas* first = clip->getCanvas();
    // The child is placed at depth 5 between clear and lineTo, so the new canvas has to go to
    // depth 6 to be drawn over it.
    run(R"(push 0, "clip"; getvariable; push "clear"; callmethod; pop
           push "a", 5, "a", 2, "clip"; getvariable; push "createEmptyMovieClip"; callmethod; setvariable
           push 20, 10, 2, "clip"; getvariable; push "lineTo"; callmethod; pop)");
    EXPECT_NE(clip->getCanvas(), first);
    // Above the child placed since.
    EXPECT_EQ(plume::findDisplayObjectByDepth(clip->getDisplayList(), 0x4000 + 6)->getCharacterDef(),
              clip->getCanvas());
}

TEST_F(AS2ClipMethodsTest, PointsMapThroughTheClipsMatrix) {
    plume::Matrix m;
    m.tx = 10;
    m.ty = 20;
    clip->setMatrix(m);
    // Both methods change the point object in place, so the global coordinates are copied to gx
    // and gy before the way back overwrites them. The point 1,2 moved by 10,20 gives 11,22, and
    // the return trip must restore x to 1.
    run(R"(push "p", "x", 1, "y", 2, 2; initobject; setvariable
           push "p"; getvariable; push 1, "clip"; getvariable; push "localToGlobal"; callmethod; pop
           push "gx", "p"; getvariable; push "x"; getmember; setvariable
           push "gy", "p"; getvariable; push "y"; getmember; setvariable
           push "p"; getvariable; push 1, "clip"; getvariable; push "globalToLocal"; callmethod; pop
           push "lx", "p"; getvariable; push "x"; getmember; setvariable)");
    EXPECT_EQ(variable("gx").toNumber(), 11);
    EXPECT_EQ(variable("gy").toNumber(), 22);
    EXPECT_EQ(variable("lx").toNumber(), 1);
}

TEST_F(AS2ClipMethodsTest, TheMovieClipGlobalMakesAClipInNoDisplayList) {
    // The global is called as a plain function with no arguments, and must still answer with an
    // object.
    plume::ASObject* made = result(R"(push 0, "MovieClip"; callfunction)").toObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->is(2));
}

TEST_F(AS2ClipMethodsTest, DuplicateAndAttachCheckTheirArgumentCounts) {
    // Each call passes a count below the method's minimum: one, two and one.
    run(R"(push "x", 1, "clip"; getvariable; push "duplicateMovieClip"; callmethod; pop
           push "x", "y", 2, "clip"; getvariable; push "attachMovie"; callmethod; pop
           push 1, "clip"; getvariable; push "createEmptyMovieClip"; callmethod; pop)");
    const std::vector<std::string> expected = {"duplicateMovieClip needs 2 or 3 args\n",
                                               "attachMovie needs 3 or 4 args\n",
                                               "createEmptyMovieClip needs 2 args\n"};
    // Comparing the whole log also checks the order of the messages and that nothing else was
    // logged.
    EXPECT_EQ(logged(), expected);
}

} // namespace
