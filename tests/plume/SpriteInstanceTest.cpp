/*
 * Plays sprite clips frame by frame and checks what their display lists, scripts and properties
 * hold afterwards. Many tests describe the frames of sprite 2, movie() wraps them in a loadable
 * movie, and clip() puts an instance on the fixture's stage, which builds frame 0. Frame actions
 * are not executed: the action runner is replaced by one that notes a mark per run, so tests can
 * see which frame's actions ran and in what order. Later tests make child clips from code and
 * cover copies, 3D flags, method calls and pointer hits.
 */
#include "MovieFixture.h"

#include "plume/FunctionCall.h"
#include "plume/as2/ActionBuffer.h"
#include "plume/base/Matrix.h"
#include "plume/display/DisplayList.h"
#include "plume/display/GenericCharacter.h"
#include "plume/display/SpriteInstance.h"
#include "plume/player/Root.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ClassIds.h"
#include "plume/shapes/Canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using plume::SpriteInstance;

constexpr uint8_t kSpriteInstanceRed[4] = {255, 0, 0, 255};
constexpr uint16_t kSquare = 1;
constexpr uint16_t kSprite = 2;
constexpr uint16_t kExported = 3;

// A GotoFrame action naming `frame`, then End: the runner below reads the frame back as a mark.
std::string markedAction(uint8_t frame) {
    // The frame is at offset 3, behind the opcode and two length bytes, and recordRun reads it
    // from there. Only its low byte is written, so marks run from 0 to 255.
    return std::string{char(0x81), 2, 0, char(frame), 0, 0};
}

struct Runs {
    std::vector<int> marks;
    // Each mark's frame is gone to and played, when set.
    bool bounce = false;
};
// The action runner is a plain function with no room for context, so it reaches the current test
// through this pointer. It must be set for as long as recordRun is installed.
Runs* runs = nullptr;

void recordRun(plume::ActionBuffer* buffer, SpriteInstance* clip) {
    const int mark = buffer->data()[3];
    runs->marks.push_back(mark);
    if (runs->bounce) {
        clip->gotoFrame(mark == 0 ? 1 : 0);
        // gotoFrame leaves the clip stopped; setting it playing afterwards makes the pair act as
        // gotoAndPlay.
        clip->setPlayState(SpriteInstance::PLAYING);
    }
}

// Removals by depth, in the order they come.
class RecordingSprite : public SpriteInstance {
public:
    using SpriteInstance::SpriteInstance;
    void removeDisplayObject(int depth, int id) override {
        removed.push_back(depth);
        SpriteInstance::removeDisplayObject(depth, id);
    }
    std::vector<int> removed;
};

class SpriteInstanceTest : public plumetest::MovieTest {
protected:
    void SetUp() override {
        runs = &recorded;
        SpriteInstance::setActionRunner(recordRun);
    }
    void TearDown() override {
        plume::clearDisplayList(stage);
        // The runner is static and would outlive the test. It is reset before `runs`, which
        // recordRun follows without a null check.
        SpriteInstance::setActionRunner(nullptr);
        runs = nullptr;
    }
    // A movie whose sprite 2 has `frames`, each given its tags.
    plume::MovieDefImpl* movie(const std::vector<swf::TagList>& frames) {
        // The main timeline has one frame holding only definitions: square 1, sprite 2 and an
        // empty one-frame sprite 3 exported as "item". showFrame is added after each entry of
        // `frames`, so an entry must not end its own frame.
        swf::SwfWriter out;
        out.tags.defineShape(
            swf::Shape::filledRectangle(32, kSquare, swf::Rect{0, 400, 0, 400}, kSpriteInstanceRed));
        swf::TagList sprite;
        for (const swf::TagList& frame : frames) {
            sprite.append(frame.bytes());
            sprite.showFrame();
        }
        sprite.end();
        out.tags.defineSprite(kSprite, uint16_t(frames.size()), sprite);
        swf::TagList empty;
        empty.showFrame();
        empty.end();
        out.tags.defineSprite(kExported, 1, empty);
        out.tags.exportAssets({{kExported, "item"}});
        out.tags.showFrame();
        out.tags.end();
        return load(out.write());
    }
    static void place(swf::TagList& frame, int depth, uint16_t id = kSquare) {
        swf::PlaceObject p;
        p.depth = uint16_t(depth);
        p.characterId = id;
        frame.placeObject(p);
    }
    // The sprite's clip, placed on the stage so that its first frame is built.
    template <class Clip = SpriteInstance> Clip* clip(plume::MovieDefImpl* def) {
        plume::smart_ptr<Clip> made(
            new Clip(player.get(), static_cast<plume::MovieDefinition*>(def->getCharacterDef(kSprite)),
                     nullptr, nullptr, -1));
        // The display list keeps the clip alive once `made` goes out of scope, so the plain
        // pointer returned is good until TearDown clears the stage.
        plume::addToDisplayList(stage, made.get(), 1, true, nullptr, nullptr, nullptr, 0, 0);
        return made.get();
    }
    std::vector<int> depths(SpriteInstance* s) {
        std::vector<int> out;
        for (const auto& entry : s->getDisplayList().entries)
            out.push_back(entry->getDepth());
        return out;
    }

    Runs recorded;
    plume::DisplayList stage;
};

TEST_F(SpriteInstanceTest, ThreeFramesPlayInTurnAndTheWrapDropsWhatFrameZeroDoesNotPlace) {
    std::vector<swf::TagList> frames(3);
    place(frames[0], 1);
    SpriteInstance* s = clip(movie(frames));
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i) {
        // Placing the clip already built frame 0, so the first advance stays there; that is why 0
        // leads the expected list.
        s->advance(1.0f / 30);
        shown.push_back(s->getCurrentFrame());
        if (s->getCurrentFrame() == 2) {
            plume::smart_ptr<plume::Character> made(
                player->createGenericCharacter(s->getCharacterDef(), s, 0)); // a script's child
            // Depth 40 is in no frame's tags, so the wrap to frame 0 must drop it, while depth 1
            // is placed by frame 0 and stays.
            plume::addToDisplayList(s->getDisplayList(), made.get(), 40, false, nullptr, nullptr, nullptr, 0,
                                    0);
            ASSERT_EQ(depths(s), (std::vector<int>{1, 40}));
        }
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(depths(s), std::vector<int>{1});
}

TEST_F(SpriteInstanceTest, GoingBackUndoesEachFrameInReverseTagOrder) {
    std::vector<swf::TagList> frames(6);
    for (int k = 1; k <= 5; ++k) {
        place(frames[k], 10 * k + 1);
        place(frames[k], 10 * k + 2);
        frames[k].doAction(markedAction(uint8_t(k)));
    }
    RecordingSprite* s = clip<RecordingSprite>(movie(frames));
    ASSERT_TRUE(s->gotoFrame(5));
    s->advance(1.0f / 30);
    recorded.marks.clear();
    ASSERT_TRUE(s->gotoFrame(2));
    // From frame 5 to 2, frames 5, 4 and 3 are undone, each from its last placement to its first.
    // What frames 1 and 2 placed is not touched, so this is no rebuild from frame 0.
    EXPECT_EQ(s->removed, (std::vector<int>{52, 51, 42, 41, 32, 31}));
    EXPECT_EQ(depths(s), (std::vector<int>{11, 12, 21, 22}));
    EXPECT_TRUE(recorded.marks.empty()) << "the target's actions wait for the next advance";
    s->advance(1.0f / 30);
    EXPECT_EQ(recorded.marks, std::vector<int>{2});
    // Going to a frame stops the clip, and so the advance above ran frame 2's actions without
    // moving on.
    EXPECT_EQ(s->getPlayState(), SpriteInstance::STOPPED);
}

TEST_F(SpriteInstanceTest, GoingForwardAppliesTheFramesBetweenWithoutActions) {
    std::vector<swf::TagList> frames(6);
    for (int k = 1; k <= 5; ++k) {
        place(frames[k], 10 * k);
        frames[k].doAction(markedAction(uint8_t(k)));
    }
    SpriteInstance* s = clip(movie(frames));
    ASSERT_TRUE(s->gotoFrame(1));
    s->advance(1.0f / 30);
    // Drops frame 1's mark so that what follows shows only the jump: frames 2 to 4 place their
    // squares but their actions are skipped, and frame 5's run on the next advance.
    recorded.marks.clear();
    ASSERT_TRUE(s->gotoFrame(5));
    EXPECT_EQ(depths(s), (std::vector<int>{10, 20, 30, 40, 50}));
    s->advance(1.0f / 30);
    EXPECT_EQ(recorded.marks, std::vector<int>{5});
    EXPECT_FALSE(s->gotoFrame(6));
    EXPECT_TRUE(s->gotoFrame(5)) << "the current frame";
}

TEST_F(SpriteInstanceTest, GotoLoopsStopAfterTwelveRoundsAnAdvance) {
    std::vector<swf::TagList> frames(2);
    frames[0].doAction(markedAction(0));
    frames[1].doAction(markedAction(1));
    SpriteInstance* s = clip(movie(frames));
    // Set only after the clip is built. From here each run sends the clip to the other frame,
    // whose actions send it back, which would never end without a limit on rounds.
    recorded.bounce = true;
    s->advance(1.0f / 30); // frame 0's actions go to frame 1
    const size_t before = recorded.marks.size();
    s->advance(1.0f / 30);
    EXPECT_EQ(countLines("stop recursive loop gotoAndPlay/gotoAndStop (more than 10)\n"), 1);
    // Twelve goto rounds, then the actions of the frame the clip plays on to.
    EXPECT_EQ(recorded.marks.size() - before, size_t(SpriteInstance::kMaxGotoRounds + 1));
}

TEST_F(SpriteInstanceTest, CallRunsAFramesActionsNowByLabelNumberOrText) {
    std::vector<swf::TagList> frames(5);
    for (int k = 0; k < 5; ++k)
        frames[k].doAction(markedAction(uint8_t(k)));
    frames[2].frameLabel("two");
    SpriteInstance* s = clip(movie(frames));
    recorded.marks.clear();
    s->callFrameActions(plume::ASValue("two"));
    s->callFrameActions(plume::ASValue("3")); // not a label: frame index 3
    s->callFrameActions(plume::ASValue(3));   // the third frame
    EXPECT_EQ(recorded.marks, (std::vector<int>{2, 3, 2}));
    s->callFrameActions(plume::ASValue("abc"));
    EXPECT_EQ(recorded.marks.back(), 0) << "text that is no label nor number is frame index 0";
    const size_t runs = recorded.marks.size();
    s->callFrameActions(plume::ASValue(std::nan(""))); // frame number 0: none
    s->callFrameActions(plume::ASValue(1e300));
    s->callFrameActions(plume::ASValue(9));
    EXPECT_TRUE(logged("error: call_frame('9') -- unknown frame\n"));
    // None of the three ran anything: 0, 1e300 and 9 all lie outside 1 to 5.
    EXPECT_EQ(recorded.marks.size(), runs);
    s->advance(1.0f / 30);
    EXPECT_EQ(recorded.marks.back(), 0) << "frame 0's own actions stayed queued";

    plume::ASValue frame;
    // Here number text counts from 1, unlike in callFrameActions: "4" goes to index 3, which
    // _currentframe shows as 4.
    ASSERT_TRUE(s->gotoFrameOrLabel("4"));
    ASSERT_TRUE(s->getStandardMember(4, &frame));
    EXPECT_EQ(frame.toNumber(), 4) << "_currentframe counts from 1";
    ASSERT_TRUE(s->gotoFrameOrLabel("two"));
    EXPECT_EQ(s->getCurrentFrame(), 2);
    EXPECT_FALSE(s->gotoFrameOrLabel("nowhere"));
    ASSERT_TRUE(s->getStandardMember(5, &frame));
    EXPECT_EQ(frame.toNumber(), 5);
}

TEST_F(SpriteInstanceTest, AnAttachedMovieTakesTheClipsOwnPlacement) {
    SpriteInstance* s = clip(movie(std::vector<swf::TagList>(1)));
    plume::Matrix at;
    at.tx = 100;
    at.ty = 50;
    s->setMatrix(at);
    SpriteInstance* child = s->attachMovie("item", "attached", 5);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getName(), "attached");
    const plume::Matrix& world = child->getWorldMatrix();
    // The child got a copy of the clip's matrix as its own, and its world matrix applies both: 100
    // + 100 = 200 and 50 + 50 = 100.
    EXPECT_EQ(world.tx, 200);
    EXPECT_EQ(world.ty, 100);
    EXPECT_EQ(s->attachMovie("nothing", "x", 6), nullptr);
}

TEST_F(SpriteInstanceTest, AnEmptyClipTakesItsDepthAndNameReplacingWhatWasThere) {
    std::vector<swf::TagList> frames(1);
    place(frames[0], 3);
    SpriteInstance* s = clip(movie(frames));
    ASSERT_EQ(depths(s), std::vector<int>{3});
    // Depth 3 is taken by the square from the timeline. The new clip takes over that depth instead
    // of being added beside it, so the list still has one entry.
    SpriteInstance* made = s->createEmptyMovieClip("holder", 3);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(depths(s), std::vector<int>{3});
    EXPECT_EQ(plume::findChildByName(s->getDisplayList(), "holder"), made);
    EXPECT_EQ(made->getParent(), s);
    EXPECT_EQ(made->getRootMovie(), s);
    EXPECT_EQ(made->getFrameCount(), 1);
    EXPECT_TRUE(made->getDisplayList().entries.empty());
}

TEST_F(SpriteInstanceTest, ADuplicateKeepsTheSourcesPlacementAndScriptMembers) {
    SpriteInstance* s = clip(movie(std::vector<swf::TagList>(1)));
    SpriteInstance* source = s->createEmptyMovieClip("source", 2);
    plume::Matrix m;
    m.a = 2;
    m.tx = 30;
    m.ty = 40;
    source->setMatrix(m);
    plume::CxForm half;
    half.m[3][0] = 0.5f;
    source->setCxForm(half);
    plume::Effect blend;
    blend.blendMode = 3;
    source->setEffect(blend);
    source->setRatio(0.25f);
    source->setClipDepth(9);
    source->setMember(plume::String("score"), plume::ASValue(12.0));

    SpriteInstance* copy = source->cloneDisplayObject("copy", 7);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(depths(s), (std::vector<int>{2, 7}));
    EXPECT_EQ(plume::findChildByName(s->getDisplayList(), "copy"), copy);
    EXPECT_EQ(copy->getParent(), s);
    EXPECT_EQ(copy->getMatrix().a, 2);
    EXPECT_EQ(copy->getMatrix().tx, 30);
    EXPECT_EQ(copy->getMatrix().ty, 40);
    EXPECT_EQ(copy->getCxForm().m[3][0], 0.5f);
    EXPECT_EQ(copy->getEffect().blendMode, 3);
    EXPECT_EQ(copy->getRatio(), 0.25f);
    EXPECT_EQ(copy->getClipDepth(), 9);
    plume::ASValue score;
    ASSERT_TRUE(copy->getMemberByName(plume::String("score"), &score));
    EXPECT_EQ(score.toNumber(), 12);
    m.tx = 99;
    source->setMatrix(m);
    EXPECT_EQ(copy->getMatrix().tx, 30) << "the copy's placement is its own";

    // A clone goes into its source's parent, as `copy` went into `s`. `s` was made without a
    // parent to hold one, so the call logs and gives null.
    EXPECT_EQ(s->cloneDisplayObject("x", 8), nullptr);
    EXPECT_TRUE(logged("can't clone _root\n"));
}

TEST_F(SpriteInstanceTest, ADuplicateKeepsItsOwnCopyOfTheSourcesDrawing) {
    SpriteInstance* s = clip(movie(std::vector<swf::TagList>(1)));
    SpriteInstance* source = s->createEmptyMovieClip("source", 2);
    plume::Canvas* drawing = source->getCanvas();
    drawing->beginFill(plume::Color{255, 0, 0, 255});
    drawing->moveTo(0, 0);
    drawing->lineTo(200, 0);
    drawing->lineTo(200, 100);
    drawing->endFill();

    SpriteInstance* copy = source->cloneDisplayObject("copy", 7);
    ASSERT_NE(copy, nullptr);
    plume::Canvas* copied = copy->getCanvas();
    ASSERT_NE(copied, drawing);
    ASSERT_EQ(copied->fillStyles().size(), drawing->fillStyles().size());
    EXPECT_EQ(copied->geometry().paths.size(), drawing->geometry().paths.size());
    plume::Rect from, to;
    drawing->getBound(&from);
    copied->getBound(&to);
    EXPECT_EQ(to.xMax, from.xMax);
    EXPECT_EQ(to.yMax, from.yMax);
    EXPECT_GT(to.xMax, 0.0f);
    // The slanted side follows y = x / 2, so at x = 9 it lies at 4.5 and y = 1 is inside.
    EXPECT_TRUE(copied->pointTestLocal(9, 1)); // inside the copied triangle, in pixels
    EXPECT_EQ(copy->getDisplayList().entries.size(), 1u) << "one canvas, no more";

    drawing->clear();
    EXPECT_FALSE(copied->fillStyles().empty()) << "the copy's drawing is its own";
}

// The block may be null, and a reflection makes a block without the 3D flag, so having a block is
// not enough to count as 3D.
bool has3D(plume::Character* c) {
    return c->getTransformBlock() && c->getTransformBlock()->has3DTransform;
}

TEST_F(SpriteInstanceTest, MarkingA3DClipTellsItsAncestorsAndFillsTheGapToA3DOne) {
    SpriteInstance* s = clip(movie(std::vector<swf::TagList>(1)));
    SpriteInstance* a = s->createEmptyMovieClip("a", 1);
    SpriteInstance* b = a->createEmptyMovieClip("b", 1);
    SpriteInstance* c = b->createEmptyMovieClip("c", 1);
    // The ancestors s, a and b learn that something below them is 3D but remain flat. contains3D
    // speaks of descendants only, so c itself answers false.
    c->markAs3D();
    EXPECT_TRUE(has3D(c));
    for (SpriteInstance* up : {s, a, b}) {
        EXPECT_TRUE(up->contains3D());
        EXPECT_FALSE(has3D(up)) << "no 3D ancestor to reach";
    }
    EXPECT_FALSE(c->contains3D());

    SpriteInstance* d = c->createEmptyMovieClip("d", 1);
    // With s now 3D, marking d must leave no flat clip between them. c is the nearest 3D clip
    // above d, yet a and b higher up must be 3D too.
    s->markAs3D();
    d->markAs3D();
    EXPECT_TRUE(has3D(a) && has3D(b)) << "between d and the 3D root";
    EXPECT_TRUE(has3D(c) && has3D(d) && has3D(s));
}

TEST_F(SpriteInstanceTest, The3DMembersMakeTheClip3DAndReflectionsAreOrdinaryMembersToo) {
    SpriteInstance* s = clip(movie(std::vector<swf::TagList>(1)));
    SpriteInstance* a = s->createEmptyMovieClip("a", 1);
    plume::ASValue read;
    // Reading is enough to give the clip a transform block and mark it and its ancestors, even
    // though the value read is just the 0 of an unrotated clip.
    ASSERT_TRUE(a->getStandardMember(85, &read));
    EXPECT_EQ(read.toNumber(), 0);
    EXPECT_TRUE(has3D(a)) << "reading _xrotation";
    EXPECT_TRUE(s->contains3D());
    struct Case {
        int id;
        double value;
    } cases[] = {{84, 5}, {85, 30}, {86, -45}};
    for (const Case& c : cases)
        EXPECT_TRUE(a->setStandardMember(c.id, plume::ASValue(c.value))) << c.id;
    for (const Case& c : cases) {
        ASSERT_TRUE(a->getStandardMember(c.id, &read)) << c.id;
        EXPECT_EQ(read.toNumber(), c.value) << c.id;
    }
    const plume::Character::TransformBlock* block = a->getTransformBlock();
    EXPECT_EQ(block->z, 5);
    EXPECT_EQ(block->xRotation, 30);
    EXPECT_EQ(block->yRotation, -45);

    SpriteInstance* b = s->createEmptyMovieClip("b", 2);
    // False tells the caller that the member is still to be stored as an ordinary one, though the
    // block has taken the value as well; the 3D members 84 to 86 return true.
    EXPECT_FALSE(b->setStandardMember(90, plume::ASValue(0.5)));
    ASSERT_NE(b->getTransformBlock(), nullptr);
    EXPECT_TRUE(b->getTransformBlock()->reflectionOn);
    EXPECT_EQ(b->getTransformBlock()->reflectionDistance, 0);
    EXPECT_EQ(b->getTransformBlock()->reflectionAlpha, 0.5f);
    EXPECT_FALSE(has3D(b)) << "a reflection alone is flat";
    // Member 88 also returns false, but unlike the reflection it makes the clip 3D.
    EXPECT_FALSE(b->setStandardMember(88, plume::ASValue(true)));
    EXPECT_TRUE(b->getTransformBlock()->cameraDistanceSort);
    EXPECT_TRUE(has3D(b));
}

struct MethodCall {
    plume::ASObject* self = nullptr;
    plume::ASEnvironment* env = nullptr;
    double first = 0;
};
MethodCall lastCall;
void recordMethodCall(const plume::FunctionCall& call) {
    lastCall = {call.thisPtr, call.env, call.arg(0).toNumber()};
    // Doubling gives a reply that can't be mistaken for the argument handed back: 21 must return
    // 42.
    call.result->setNumber(call.arg(0).toNumber() * 2);
}

TEST_F(SpriteInstanceTest, InvokeMethodOnATimelineShapeRunsItsClipsMethodOnTheShape) {
    std::vector<swf::TagList> frames(1);
    place(frames[0], 1);
    SpriteInstance* s = clip(movie(frames));
    ASSERT_EQ(s->getDisplayList().entries.size(), 1u);
    plume::Character* shape = s->getDisplayList().entries[0].get();
    ASSERT_FALSE(shape->is(plume::CLASS_SPRITE_INSTANCE));
    s->setMember(plume::String("onTap"), plume::ASValue(static_cast<plume::ASObject*>(
                                             new plume::ASCppFunction(player.get(), &recordMethodCall))));
    const plume::ASValue args[] = {plume::ASValue(21.0)};
    plume::ASValue result;
    lastCall = MethodCall();
    plume::invokeMethod(&result, shape, "onTap", args, 1);
    // The method is found on the clip that holds the shape, but `this` stays the shape, which is
    // no sprite and was given no onTap of its own.
    EXPECT_EQ(lastCall.self, shape);
    EXPECT_EQ(lastCall.env, s->getEnvironment()) << "a movie without AS3 runs in the clip's environment";
    EXPECT_EQ(lastCall.first, 21);
    EXPECT_EQ(result.toNumber(), 42);

    // `result` still holds 42 from the call before, so an undefined value shows that a failed
    // lookup overwrites it.
    plume::invokeMethod(&result, shape, "missing", args, 1);
    EXPECT_TRUE(result.isUndefined());
    EXPECT_TRUE(logged("error in call_method(): method 'missing' is undefined\n"));
}

TEST_F(SpriteInstanceTest, AHitZoneHidesTheChildrenBelowItFromThePointer) {
    std::vector<swf::TagList> frames(1);
    swf::PlaceObject button;
    button.depth = 1;
    button.characterId = kExported;
    button.name = "okBtn";
    frames[0].placeObject(button);
    plume::MovieDefImpl* def = movie(frames);
    SpriteInstance* s = clip(def);
    auto* ok = static_cast<SpriteInstance*>(plume::findChildByName(s->getDisplayList(), "okBtn"));
    ASSERT_NE(ok, nullptr);
    plume::CharacterDef* squareDef = def->getCharacterDef(kSquare);
    // The exported sprite is empty, so a square is added to give the pointer something to hit: it
    // spans 0 to 20 px, and (10, 10) is inside.
    plume::smart_ptr<plume::Character> square(player->createGenericCharacter(squareDef, ok, kSquare));
    plume::addToDisplayList(ok->getDisplayList(), square.get(), 1, false, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(s->getTopmostMouseEntity(10, 10), ok) << "a clip named like a button takes the pointer";

    plume::smart_ptr<plume::Character> zone(player->createGenericCharacter(squareDef, s, kSquare));
    zone->setStandardMember(13, plume::ASValue("hitzone"));
    plume::Matrix away;
    away.tx = 500; // the zone itself is not under the pointer
    plume::addToDisplayList(s->getDisplayList(), zone.get(), 2, false, nullptr, &away, nullptr, 0, 0);
    // The zone sits at depth 2, over the button at depth 1, and blocks it though its own square
    // starts at x = 500. Null rather than the zone shows that it does not take the pointer itself.
    EXPECT_EQ(s->getTopmostMouseEntity(10, 10), nullptr);
}

TEST_F(SpriteInstanceTest, ALoadedMoviesRootClipPlaysItsFrames) {
    swf::SwfWriter out;
    out.tags.defineShape(
        swf::Shape::filledRectangle(32, kSquare, swf::Rect{0, 400, 0, 400}, kSpriteInstanceRed));
    swf::TagList first;
    place(first, 3);
    out.tags.append(first.bytes());
    out.tags.showFrame();
    out.tags.showFrame();
    out.tags.end();
    out.frameCount = 2;
    host.addFile("played.swf", out.write());
    plume::smart_ptr<plume::Root> root(player->loadFile("played.swf"));
    ASSERT_TRUE(root);
    // Hides the fixture's clip() for the rest of the test; this clip was made by the player for
    // the loaded file, not placed on `stage`.
    plume::Character* clip = root->getRootMovie();
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->is(plume::CLASS_SPRITE_INSTANCE));
    EXPECT_EQ(depths(static_cast<SpriteInstance*>(clip)), std::vector<int>{3}) << "frame 0 is built at once";
    root->advance(1.0f, false);
    root->advance(1.0f, false);
    EXPECT_EQ(clip->getCurrentFrame(), 1);
}

} // namespace
