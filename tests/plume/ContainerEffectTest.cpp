/*
 * Draws a clip on a renderer that writes down its calls, and checks which calls follow from the
 * clip's effect, its children and its render cache. The fixture loads a small movie, creates the
 * clip and puts it on a display list of its own, so no root movie is played. Tests change the clip
 * and then compare the lines that drawn() returns. Lines pile up from one draw to the next unless
 * cleared: drawn() does this itself, while tests that call display() directly must do it first.
 */
#include "MovieFixture.h"

#include "plume/base/Matrix.h"
#include "plume/display/DisplayList.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/render/Effect.h"
#include "support/PlumeRecordingRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plume::Filter;
using plume::SpriteInstance;

constexpr uint8_t kContainerEffectRed[4] = {255, 0, 0, 255};
constexpr uint16_t kSquare = 1;
constexpr uint16_t kContainerEffectSprite = 2;
constexpr int kMultiply = 3;

// A clip of sprite 2, whose one frame shows a 20-pixel square at depth 1, drawn on a recording renderer.
class ContainerEffectTest : public plumetest::MovieTest {
protected:
    void SetUp() override {
        swf::SwfWriter out;
        out.tags.defineShape(
            swf::Shape::filledRectangle(32, kSquare, swf::Rect{0, 400, 0, 400}, kContainerEffectRed));
        swf::TagList frame;
        swf::PlaceObject p;
        p.characterId = kSquare;
        frame.placeObject(p);
        frame.showFrame();
        frame.end();
        out.tags.defineSprite(kContainerEffectSprite, 1, frame);
        out.tags.showFrame();
        out.tags.end();
        def = load(out.write());
        clip.reset(new SpriteInstance(
            player.get(), static_cast<plume::MovieDefinition*>(def->getCharacterDef(kContainerEffectSprite)),
            nullptr, nullptr, -1));
        // The shift by (10, 5) takes the 20-pixel square to the corners (10, 5) and (30, 25), the
        // four numbers expected after endEffect.
        plume::Matrix at;
        at.tx = 10;
        at.ty = 5;
        plume::addToDisplayList(stage, clip.get(), 1, true, nullptr, nullptr, nullptr, 0,
                                0); // builds frame 0
        clip->setMatrix(at);
    }
    // Takes the clip off the list while the fixture's members still exist.
    void TearDown() override { plume::clearDisplayList(stage); }
    // Returns a copy, and the renderer keeps its lines as well, so linesStartingWith() can still
    // be asked about the same draw.
    std::vector<std::string> drawn() {
        renderer.lines.clear();
        clip->display();
        return renderer.lines;
    }
    // The two numbers fill both the blur and the scale fields, so one case table can serve blurs
    // and displacement maps alike.
    static plume::Effect withFilter(int kind, float x, float y) {
        plume::Effect effect;
        Filter filter;
        filter.kind = kind;
        filter.blurX = filter.scaleX = x;
        filter.blurY = filter.scaleY = y;
        effect.filters.push_back(filter);
        return effect;
    }

    testsupport::PlumeRecordingRenderer renderer;
    plume::MovieDefImpl* def = nullptr;
    plume::smart_ptr<SpriteInstance> clip;
    plume::DisplayList stage;
};

TEST_F(ContainerEffectTest, FiltersThatChangeThePictureDrawTheChildrenInAnEffectPass) {
    // A blur needs a pass once either axis exceeds 1: (1, 1) does without, (2, 1) and (1, 1.5) do
    // not. A displacement map needs a scale other than 0, and a negative one counts. Drop shadow
    // and glow start no pass on the container even at 4.
    struct Case {
        int kind;
        float x, y;
        bool pass;
    } cases[] = {{Filter::COLOR_MATRIX, 0, 0, true},
                 {Filter::BLUR, 1, 1, false},
                 {Filter::BLUR, 2, 1, true},
                 {Filter::BLUR, 1, 1.5f, true},
                 {Filter::DISPLACEMENT_MAP, 0, 0, false},
                 {Filter::DISPLACEMENT_MAP, 0, -3, true},
                 {Filter::DROP_SHADOW, 4, 4, false},
                 {Filter::GLOW, 4, 4, false}};
    for (const Case& c : cases) {
        clip->setEffect(withFilter(c.kind, c.x, c.y));
        const std::vector<std::string> lines = drawn();
        if (c.pass) {
            // Stops the test before front() and back() are used on a list too short for them.
            ASSERT_GE(lines.size(), 2u) << c.kind;
            EXPECT_EQ(lines.front(), "beginEffect") << c.kind;
            EXPECT_EQ(lines.back(), "endEffect 10 5 30 25") << c.kind << ": the content's bound on the stage";
        } else {
            EXPECT_EQ(renderer.linesStartingWith("beginEffect").size(), 0u) << c.kind << " " << c.x;
            EXPECT_EQ(renderer.linesStartingWith("endEffect").size(), 0u) << c.kind << " " << c.x;
        }
    }
}

TEST_F(ContainerEffectTest, NestedContainersWithABlendModeSetItOnce) {
    plume::Effect multiply;
    multiply.blendMode = kMultiply;
    clip->setEffect(multiply);
    SpriteInstance* inner = clip->createEmptyMovieClip("inner", 5);
    // The new clip has no content, and an empty container sets nothing, so it needs a square
    // before its blend mode can matter.
    plume::smart_ptr<plume::Character> square(
        player->createGenericCharacter(def->getCharacterDef(kSquare), inner, kSquare));
    plume::addToDisplayList(inner->getDisplayList(), square.get(), 1, false, nullptr, nullptr, nullptr, 0, 0);
    inner->setEffect(multiply);

    std::vector<std::string> lines = drawn();
    // Two calls for the whole tree: mode 3 before the outer clip's content and 0 after it. The
    // inner clip, asking for the same mode, adds none.
    EXPECT_EQ(renderer.linesStartingWith("setBlendMode").size(), 2u);
    EXPECT_EQ(lines.front(), "setBlendMode 3");
    EXPECT_EQ(lines.back(), "setBlendMode 0");

    renderer.lines.clear();
    // Drawn directly, without its parent, so no outer clip has set the mode yet.
    inner->display();
    EXPECT_EQ(renderer.linesStartingWith("setBlendMode"),
              (std::vector<std::string>{"setBlendMode 3", "setBlendMode 0"}))
        << "alone the inner clip sets its own";

    clip->setEffect(plume::Effect());
    inner->setEffect(plume::Effect());
    drawn();
    EXPECT_TRUE(renderer.linesStartingWith("setBlendMode").empty());
}

TEST_F(ContainerEffectTest, AnEmptyContainerSetsNothing) {
    SpriteInstance* inner = clip->createEmptyMovieClip("inner", 5);
    // A color matrix starts a pass on a clip with content, so the absence of any line here comes
    // from the empty display list.
    inner->setEffect(withFilter(Filter::COLOR_MATRIX, 0, 0));
    renderer.lines.clear();
    inner->display();
    EXPECT_TRUE(renderer.lines.empty());
}

TEST_F(ContainerEffectTest, AnUnchangedCachedClipReplaysItsRecording) {
    // The false result does not mean the flag was ignored: the next line finds the cache switched
    // on.
    EXPECT_FALSE(clip->setStandardMember(91, plume::ASValue(true))) << "kept as an ordinary member too";
    EXPECT_TRUE(clip->getRenderCacheEnabled());
    std::vector<std::string> lines = drawn();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "recordInto") << "the world matrix was new";
    EXPECT_EQ(lines.back(), "recordEnd");
    EXPECT_EQ(renderer.recording, nullptr);
    // A replay is one line, with no drawing of the children. The second replay shows that
    // replaying does not use up the recording.
    EXPECT_EQ(drawn(), std::vector<std::string>{"drawCache"});
    EXPECT_EQ(drawn(), std::vector<std::string>{"drawCache"});

    plume::Character* square = clip->getDisplayList().entries[0].get();
    plume::Matrix moved;
    moved.tx = 3;
    // The clip itself is untouched: the change to its child has to reach the parent's cache.
    square->setMatrix(moved);
    EXPECT_EQ(drawn().front(), "recordInto") << "a changed child invalidates the recording";
    EXPECT_EQ(drawn(), std::vector<std::string>{"drawCache"});
    // The clip ends as visible as it began, yet the two changes still call for a new recording.
    clip->setVisible(false);
    clip->setVisible(true);
    EXPECT_EQ(drawn().front(), "recordInto");

    clip->setRenderCacheEnabled(false);
    drawn();
    EXPECT_TRUE(renderer.linesStartingWith("recordInto").empty());
    EXPECT_TRUE(renderer.linesStartingWith("drawCache").empty());
}

TEST_F(ContainerEffectTest, AClipInsideARecordingLeavesTheRecordingToItsParent) {
    SpriteInstance* inner = clip->createEmptyMovieClip("inner", 5);
    plume::smart_ptr<plume::Character> square(
        player->createGenericCharacter(def->getCharacterDef(kSquare), inner, kSquare));
    plume::addToDisplayList(inner->getDisplayList(), square.get(), 1, false, nullptr, nullptr, nullptr, 0, 0);
    // Both clips ask for a cache, but the inner one is drawn while the outer recording is open.
    // One recordInto appears and the inner clip gets no cache object.
    clip->setRenderCacheEnabled(true);
    inner->setRenderCacheEnabled(true);
    drawn();
    EXPECT_EQ(renderer.linesStartingWith("recordInto").size(), 1u);
    EXPECT_EQ(inner->getRenderCache(), nullptr);
    EXPECT_EQ(drawn(), std::vector<std::string>{"drawCache"});
}

} // namespace
