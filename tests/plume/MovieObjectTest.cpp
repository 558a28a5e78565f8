/*
 * Tests the movie object from the outside: a movie is loaded into fx, touched or updated, and then
 * examined through character handles and the script calls that were recorded. The input tests send
 * a press and a release through touch() and compare the handler calls in order. The others look up
 * clips by path, change them through handles, and check that a handle goes invalid when its clip
 * or movie is gone. The last one replaces the root from within a script. Much of this takes effect
 * in fx->update, so its place between a change and a check matters.
 */
#include "support/MovieObjectFixture.h"

#include "plume/base/Matrix.h"
#include "plume/movie/BitmapCharacter.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Root.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/CallMethod.h"
#include "plume/script/ClassIds.h"
#include "swf/SwfWriter.h"

#include <algorithm>
#include <cmath>

namespace {

using plume::ASValue;
using plume::CharacterHandle;
using plume::RenderFX;
using testsupport::ContractClip;
using testsupport::contractClip;

// The clips get these methods so that the calls made to them can be recorded and compared.
const std::vector<std::string> kPointerHandlers = {"onRollOver",       "onRollOut", "onDragOver",
                                                   "onDragOut",        "onPress",   "onRelease",
                                                   "onReleaseOutside", "on_clicked"};

// The button covers (100, 100) to (180, 140). The touches at (120, 110) are inside it, and those
// at (10, 10) and (300, 300) are outside.
ContractClip button(const std::string& path, std::vector<std::string> labels = {}) {
    ContractClip clip;
    clip.path = path;
    clip.methods = kPointerHandlers;
    clip.labels = std::move(labels);
    clip.x = 100;
    clip.y = 100;
    clip.width = 80;
    clip.height = 40;
    return clip;
}

// A native of the library's table called from a script of the movie with the arguments.
ASValue callNative(plume::FlashFX& fx, const char* name, const std::vector<ASValue>& args) {
    // The arguments are pushed last to first, so the first one ends on top of the stack. That is
    // the index handed to call_method as the start of the arguments, together with their count.
    ASValue native, result;
    EXPECT_TRUE(plume::getBuiltinMember(plume::BUILTIN_OBJECT, plume::String(name), &native));
    plume::ASEnvironment env(fx.getPlayer());
    for (auto it = args.rbegin(); it != args.rend(); ++it)
        env.push(*it);
    plume::call_method(&result, native, &env, ASValue(), int(args.size()), env.stackSize() - 1, name);
    return result;
}

class FlashInputTest : public testsupport::MovieObjectTest {};

TEST_F(FlashInputTest, APressAndReleaseOnAButtonGiveItsHandlersInOrder) {
    load({button("btn_ok")});
    // A touch has no hovering before it, so the press alone has to produce the roll over and drag
    // over ahead of onPress. The release then gives onRelease followed by on_clicked.
    touch(120, 110, true);
    EXPECT_EQ(fx->getCursorState(0)->focus.get(), fx->find("btn_ok").getCharacter());
    touch(120, 110, false);
    const std::vector<std::string> expected = {"btn_ok.onRollOver()", "btn_ok.onDragOver()",
                                               "btn_ok.onPress()", "btn_ok.onRelease()",
                                               "btn_ok.on_clicked()"};
    EXPECT_EQ(calls(), expected);
}

TEST_F(FlashInputTest, SlidingOffBeforeTheReleaseGivesDragOutAndReleaseOutside) {
    load({button("btn_ok")});
    touch(120, 110, true);
    // The finger is still down here, so this is a drag off the button, and the release that
    // follows counts as outside.
    touch(300, 300, true);
    touch(300, 300, false);
    const std::vector<std::string> expected = {"btn_ok.onRollOver()", "btn_ok.onDragOver()",
                                               "btn_ok.onPress()", "btn_ok.onDragOut()",
                                               "btn_ok.onReleaseOutside()"};
    EXPECT_EQ(calls(), expected);
    EXPECT_FALSE(fx->getCursorState(0)->focus) << "the release outside clears the focus";
}

// The menus grey a button by writing its enabled member, as a script does.
TEST_F(FlashInputTest, AClipButtonWhoseEnabledMemberIsFalseTakesNoTap) {
    load({button("btn_ok")});
    plume::Character* ok = fx->find("btn_ok").getCharacter();
    ASSERT_TRUE(ok);
    const ASValue enabled(plume::String("enabled"));
    // The member is written as a script would write it and then read back both as a member and
    // through the handle, since the two have to agree.
    ok->setMember(enabled, ASValue(false));
    ASValue read;
    ASSERT_TRUE(ok->getMember(enabled, &read));
    EXPECT_FALSE(read.toBool());
    EXPECT_FALSE(fx->find("btn_ok").isEnabled());
    touch(120, 110, true);
    touch(120, 110, false);
    EXPECT_TRUE(calls().empty());
    // Enabling the button again proves that the silence above came from the member and not from a
    // missed touch.
    ok->setMember(enabled, ASValue(true));
    touch(120, 110, true);
    touch(120, 110, false);
    const std::vector<std::string> made = calls();
    EXPECT_NE(std::find(made.begin(), made.end(), "btn_ok.onRelease()"), made.end());
}

TEST_F(FlashInputTest, APressOverEmptySpaceFocusesNothingAndSendsNoEvent) {
    load({button("btn_ok")});
    touch(10, 10, true);
    touch(10, 10, false);
    EXPECT_FALSE(fx->getCursorState(0)->focus);
    EXPECT_TRUE(calls().empty());
}

// Pushed back by the focal length the button looks half its size about the stage centre (240, 160):
// it covers (170, 130) to (210, 150) as the eye sees it, not where it stands in 2D.
TEST_F(FlashInputTest, APressFindsAClipPushedBackInDepthWhereTheEyeSeesIt) {
    constexpr int kZ = 84;
    load({button("btn_ok")});
    plume::Character* ok = fx->find("btn_ok").getCharacter();
    ASSERT_TRUE(ok);
    // At a depth equal to the focal length f the scale is f / (f + f) = 1/2. The left edge then
    // moves to 240 + (100 - 240) / 2 = 170 and the top edge to 160 + (100 - 160) / 2 = 130.
    ok->setStandardMember(kZ, ASValue(fx->getRoot()->getFocalLength()));
    touch(120, 110, true);
    touch(120, 110, false);
    EXPECT_TRUE(calls().empty()) << "where it stands in 2D";
    // This point lies right of the 2D rectangle, which ends at x 180, so it can hit just the
    // projected one.
    touch(200, 145, true);
    EXPECT_EQ(fx->getCursorState(0)->focus.get(), ok);
}

TEST_F(FlashInputTest, ADisabledCursorKeepsItsPositionButMakesNoEvents) {
    load({button("btn_ok")});
    // Cursor 1 has not been enabled. Its state is stored all the same, but no handler is called.
    fx->onReceiveCursorState({120, 110, true}, 1);
    EXPECT_EQ(fx->getCursorState(1)->x, 120);
    EXPECT_TRUE(fx->getCursorState(1)->pressed);
    EXPECT_TRUE(calls().empty());
    fx->onReceiveCursorState({120, 110, true}, 9); // ignored, no crash
}

TEST_F(FlashInputTest, WithoutFlashBehaviourAReleasedAnimationDelaysTheClickedEvent) {
    load({button("btn_ok", {"idle", "released"})});
    // Clearing the flags turns off the Flash behaviour, under which on_clicked comes directly
    // after onRelease.
    fx->setFlags(0);
    touch(120, 110, true);
    touch(120, 110, false);
    std::vector<std::string> got = calls();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), "btn_ok.onRelease()");
    // The click is remembered in the cursor state until the "released" animation has ended, and
    // the updates below let it run out.
    EXPECT_TRUE(fx->getCursorState(0)->pendingClicked);
    fx->update(100);
    fx->update(100);
    got = calls();
    EXPECT_EQ(got.back(), "btn_ok.on_clicked()") << "once the animation stopped";
}

TEST_F(FlashInputTest, GetCursorStateAnswersUndefinedOutsideTheFourCursors) {
    load({button("btn_ok")});
    touch(120, 110, true);
    // The valid indices are 0 to 3. 4 is the first one past the end, and 1.5 must be refused and
    // not cut down to 1.
    for (double index : {7.0, -1.0, 4.0, 1.5})
        EXPECT_TRUE(callNative(*fx, "getCursorState", {ASValue(index)}).isUndefined()) << index;
    const ASValue state = callNative(*fx, "getCursorState", {ASValue(0)});
    ASSERT_TRUE(state.toObject());
    ASValue x, pressed;
    state.getMember(plume::String("x"), &x);
    state.getMember(plume::String("state"), &pressed);
    EXPECT_EQ(x.toNumber(), 120);
    EXPECT_TRUE(pressed.toBool());
}

TEST_F(FlashInputTest, ForcingFlashBehaviourSavesAndRestoresTheFlags) {
    load({button("btn_ok")});
    // Two flags other than the forced one are set, so the test can tell replacing from adding:
    // while forced, the flags equal INPUT_FLASH_BEHAVIOR alone, and afterwards both are back.
    fx->setFlags(RenderFX::INPUT_STICKY_FOCUS | RenderFX::INPUT_DRAG_FOCUS);
    callNative(*fx, "forceFlashInputBehavior", {ASValue(true)});
    EXPECT_EQ(fx->getFlags(), RenderFX::INPUT_FLASH_BEHAVIOR);
    callNative(*fx, "forceFlashInputBehavior", {ASValue(false)});
    EXPECT_EQ(fx->getFlags(), RenderFX::INPUT_STICKY_FOCUS | RenderFX::INPUT_DRAG_FOCUS);
}

class FindTest : public testsupport::MovieObjectTest {};

TEST_F(FindTest, ADottedPathCrossesUnnamedAndOtherClipsAndNamesCountTheirCase) {
    // The clip b lies below a with an unnamed clip and "other" in between. The path "a.b" still
    // finds it, because its parts need to be ancestors in order and not direct parents.
    load({contractClip("*.a.*.other.b"), contractClip("x")});
    const CharacterHandle found = fx->find("a.b");
    ASSERT_TRUE(found.isValid());
    EXPECT_STREQ(found.getCharacter()->getName().c_str(), "b");
    EXPECT_FALSE(fx->find("A.b").isValid());
    EXPECT_FALSE(fx->find("a.B").isValid());
    // An empty or null path gives an invalid handle, not the root.
    EXPECT_FALSE(fx->find("").isValid());
    EXPECT_FALSE(fx->find(nullptr).isValid());
    EXPECT_TRUE(fx->find("x").isValid());
}

TEST_F(FindTest, WithAParentThePathIsTriedBelowItFirst) {
    load({contractClip("left.item"), contractClip("right.item")});
    const CharacterHandle right = fx->find("right");
    const CharacterHandle item = fx->find("item", right);
    ASSERT_TRUE(item.isValid());
    EXPECT_EQ(item.getParent(), right);
    // Both items are at the same depth of the tree, so the one under the clip placed first is
    // found.
    EXPECT_EQ(fx->find("item").getParent(), fx->find("left")) << "breadth first from the root";
}

TEST_F(FindTest, FindCharactersFiltersByVisibilityKindAndName) {
    load({contractClip("panel.btn_a"), contractClip("panel.btn_b"), contractClip("panel.label")});
    // Hiding one of the two buttons makes the count for FIND_VISIBLE differ from the unfiltered
    // one.
    fx->find("btn_b").setVisible(false);
    std::vector<CharacterHandle> out;
    struct Case {
        const char* pattern;
        int filter;
        int count;
    };
    // Without FIND_EXACT_NAME a pattern matches part of a name, so "btn" finds both buttons. With
    // it "btn" finds nothing, and a null pattern leaves the choice to the filter.
    const Case cases[] = {
        {"btn", 0, 2},
        {"btn", RenderFX::FIND_VISIBLE, 1},
        {"btn_a", RenderFX::FIND_EXACT_NAME, 1},
        {"btn", RenderFX::FIND_EXACT_NAME, 0},
        {nullptr, RenderFX::FIND_NAMED | RenderFX::FIND_CLIPS, 4}, // panel and its three clips
    };
    for (const Case& c : cases)
        EXPECT_EQ(fx->findCharacters(&out, fx->getRootHandle(), c.pattern, c.filter), c.count)
            << (c.pattern ? c.pattern : "(none)") << " " << c.filter;
}

class HandleTest : public testsupport::MovieObjectTest {
protected:
    // A movie from make_swf's readable form, loaded and at its first frame.
    void loadText(const char* text) {
        std::string swf, error;
        // A failed compile ends this helper but not the test that called it, so the tests assert
        // on what they look up next.
        ASSERT_TRUE(swf::compileSwfText(text, &swf, &error)) << error;
        host.addFile("movie.swf", swf);
        fx->load("movie.swf");
        fx->update(0);
    }
};

TEST_F(HandleTest, AHandleDiesWithItsClipAndWithTheMovie) {
    load({contractClip("box")});
    // This constructor makes a new clip from "box" under the root, named "box_01", at a depth that
    // is still free.
    CharacterHandle copy(fx->find("box"), "box_01", fx->getRootHandle().getNextHighestDepth());
    ASSERT_TRUE(copy.isValid());
    EXPECT_EQ(copy.getRenderFX(), fx.get());
    plume::Character* removed = copy.getCharacter();
    // The clip is removed through its parent by depth and id. The raw pointer is read before the
    // removal and not used afterwards.
    copy.getParent().getCharacter()->removeDisplayObject(removed->getDepth(), removed->getId());
    for (int i = 0; i < 50; ++i)
        fx->update(100); // five seconds: the collector frees the removed clip
    EXPECT_FALSE(copy.isValid());
    EXPECT_TRUE(copy == nullptr);

    CharacterHandle box = fx->find("box");
    ASSERT_TRUE(box.isValid());
    // After the unload the handle is invalid but still knows its movie object, and calls through
    // it answer false or -1 and do not touch the freed clip.
    fx->unload();
    EXPECT_FALSE(box.isValid());
    EXPECT_EQ(box.getRenderFX(), fx.get());
    EXPECT_FALSE(box.gotoAndPlay("show"));
    EXPECT_EQ(box.getFrameForLabel("show"), -1);
}

TEST_F(HandleTest, SetXOnATurnedUnevenlyScaledClipKeepsItsLinearTerms) {
    load({contractClip("box")});
    CharacterHandle box = fx->find("box");
    plume::Matrix turned;
    // A quarter turn with scales 2 and 1 puts the size into b and c and leaves a and d near zero.
    // Rebuilding such a matrix from a separate scale and angle could alter these terms, so setX
    // may change nothing but tx.
    turned.setScaleRotation(2.0f, 1.0f, float(M_PI / 2));
    turned.tx = 5;
    turned.ty = 7;
    box.setMatrix(turned);
    box.setX(50);
    const plume::Matrix& now = box.getCharacter()->getMatrix();
    EXPECT_FLOAT_EQ(now.a, turned.a);
    EXPECT_FLOAT_EQ(now.b, turned.b);
    EXPECT_FLOAT_EQ(now.c, turned.c);
    EXPECT_FLOAT_EQ(now.d, turned.d);
    EXPECT_FLOAT_EQ(now.tx, 50);
    EXPECT_FLOAT_EQ(now.ty, 7);
    // A NaN stored in the matrix would spread to whatever is computed from it, so it is replaced
    // before it gets there.
    box.setPosition(plume::Point(NAN, 3));
    EXPECT_EQ(box.getPosition().x, 0) << "not finite counts as 0";
}

TEST_F(HandleTest, LabelsMoveClipsOnlyWhenTheyExist) {
    load({contractClip("panel", {"hidden", "show"})});
    CharacterHandle panel = fx->find("panel");
    // Frames count from 0, so the second label is at frame 1, and -1 marks a label that does not
    // exist.
    EXPECT_EQ(panel.getFrameForLabel("show"), 1);
    EXPECT_EQ(panel.getFrameForLabel("missing"), -1);
    EXPECT_FALSE(panel.gotoAndPlay("missing"));
    EXPECT_TRUE(panel.gotoAndStop("show"));
    // The clip was stopped at "show", so a further update must not carry it on to another frame.
    fx->update(100);
    EXPECT_EQ(panel.getCurrentFrame(), 1);
    // An alpha that is not a number becomes 0, as a position does.
    panel.setAlpha(NAN);
    EXPECT_EQ(panel.getCharacter()->getCxForm().m[3][0], 0);
}

TEST_F(HandleTest, DisablingAParentDisablesItsClips) {
    load({contractClip("panel.btn_a")});
    // The child's own setting is not touched. isEnabled also takes the parents into account, so
    // the child follows the panel both ways.
    fx->find("panel").setEnabled(false);
    EXPECT_FALSE(fx->find("btn_a").isEnabled());
    fx->find("panel").setEnabled(true);
    EXPECT_TRUE(fx->find("btn_a").isEnabled());
}

// A clip "panel" holding a field "score" bound to the root's variable "points", in font "Face" with
// square A and B.
const char kFieldMovie[] = R"(font 48 1 Face AB 512
edittext 2 1 20 0 0 200 40 FFFFFFFF - _root.points
sprite 3 1
place 1 2 0 0 name=score
showframe
endsprite
place 1 3 0 0 name=panel
showframe
)";

TEST_F(HandleTest, TextOperationsReachTextFieldsAndTheirBoundVariable) {
    loadText(kFieldMovie);
    CharacterHandle field = fx->find("panel.score");
    ASSERT_TRUE(field.isValid());
    field.setText("AB");
    EXPECT_STREQ(field.getText().c_str(), "AB");
    // The field is bound to _root.points, so setting its text has to write that variable as well.
    ASValue bound = fx->getRootHandle().getMember("points");
    plume::String buffer;
    EXPECT_STREQ(bound.toString(buffer).c_str(), "AB");
    field.setHtmlText("<b>BA</b>");
    // For HTML text the variable receives the markup itself, not the plain letters "BA".
    EXPECT_STREQ(fx->getRootHandle().getMember("points").toString(buffer).c_str(), "<b>BA</b>");
    field.preloadGlyphs();

    CharacterHandle panel = fx->find("panel");
    // On a clip the call has no effect, and it must not leave a member called "text" behind
    // either.
    panel.setText("AB");
    EXPECT_STREQ(panel.getText().c_str(), "") << "a clip has no text";
    EXPECT_FALSE(panel.getMember("text").isString());
}

// Two 2 by 1 pictures, exported as "pic" and "other".
const char kBitmapMovie[] = R"(lossless2 2 2 1 FF000000FF000000
export 2 pic
lossless2 3 2 1 FF000000FF000000
export 3 other
showframe
)";

TEST_F(HandleTest, AnExportedBitmapTakesTheNewSizeByItsNameOnly) {
    loadText(kBitmapMovie);
    plume::MovieDefImpl* movie = fx->getRoot()->getMovieDefinition();
    ASSERT_TRUE(movie);
    // Gives null both for an unknown name and for an export that is not a bitmap, so the
    // assertions below cover the two cases.
    auto bitmap = [&](const char* name) {
        plume::CharacterDef* found = movie->getExportedResource(plume::String(name));
        return found && found->is(plume::CLASS_BITMAP_CHARACTER)
                   ? static_cast<plume::BitmapCharacter*>(found)->getBitmapInfo()
                   : nullptr;
    };
    ASSERT_TRUE(bitmap("pic"));
    ASSERT_TRUE(bitmap("other"));
    // Both pictures start with the same size and data. The size of the second is noted first, to
    // show that the replacement goes by the export name and not by content.
    const int otherWidth = bitmap("other")->getWidth(), otherHeight = bitmap("other")->getHeight();
    plume::HostInterface::Size size;
    size.width = 64;
    size.height = 32;
    // The texture is null here, so the new width and height come from the size argument.
    fx->setExportedBitmapTexture("pic", nullptr, &size);
    EXPECT_EQ(bitmap("pic")->getWidth(), 64);
    EXPECT_EQ(bitmap("pic")->getHeight(), 32);
    EXPECT_EQ(bitmap("other")->getWidth(), otherWidth);
    EXPECT_EQ(bitmap("other")->getHeight(), otherHeight);
}

} // namespace

namespace {

class RootReplacementTest : public testsupport::MovieObjectTest {};

// The first movie's frame loads another into _root; the movie object then advances, draws and takes the
// input of the new root, at the viewport the old one had.
TEST_F(RootReplacementTest, AMovieLoadedIntoTheRootBecomesTheMovieObjectsRoot) {
    std::string first, next, error;
    ASSERT_TRUE(swf::compileSwfText("movie width=100 height=100\nactions\ngeturl \"next.swf\", \"_root\"\n"
                                    "endactions\nshowframe\nend\n",
                                    &first, &error))
        << error;
    ASSERT_TRUE(swf::compileSwfText("movie width=100 height=100\nsprite 1 1\nshowframe\nendsprite\n"
                                    "place 1 1 name=arrived\nshowframe\nend\n",
                                    &next, &error))
        << error;
    host.addFile("first.swf", first);
    host.addFile("next.swf", next);
    fx->load("first.swf");
    ASSERT_TRUE(fx->getRoot());
    // The viewport and scale mode are set on the first root, before the update replaces it, so
    // finding them on the new root proves that they were carried over.
    fx->setViewport(0, 0, 320, 240, plume::Root::SCALE_SHOW_ALL);
    // Kept to compare addresses and not followed after the update, since the old root may be gone
    // by then.
    const plume::Root* old = fx->getRoot();
    // No time passes, but the first frame's actions run, and the new movie is already the root
    // when the call returns.
    fx->update(0);
    plume::Root* now = fx->getRoot();
    ASSERT_TRUE(now);
    EXPECT_NE(old, now);
    EXPECT_EQ(fx->getPlayer()->getRoot(), now);
    // createMovie gives the same definition again for a path it has loaded, so equal pointers show
    // which movie the new root is playing.
    EXPECT_EQ(now->getMovieDefinition(), fx->getPlayer()->createMovie("next.swf"));
    EXPECT_EQ(now->getViewport().width, 320);
    EXPECT_EQ(now->getScaleMode(), plume::Root::SCALE_SHOW_ALL);
    EXPECT_TRUE(fx->getRootHandle().isValid());
    // A root handle fetched after the change must lead to the new root's clip, and so must
    // searches, which find "arrived" in the second movie.
    EXPECT_EQ(fx->getRootHandle().getCharacter(), now->getRootMovie());
    EXPECT_TRUE(fx->find("arrived").isValid());
}

} // namespace
