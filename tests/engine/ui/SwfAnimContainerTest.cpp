/*
 * Checks how world clips are pooled: the container turns a template name into SwfAnim objects,
 * first on the template clip itself, then on duplicates of it, and hands a released one out again.
 * The fixture loads a small movie with the template and its parts, and Take acquires an anim and
 * binds its bar. The tests then change the anim and look the same clip up through the movie, so
 * they compare the object's view with what the movie holds.
 */
#include "engine/ui/SwfAnimContainer.h"
#include "support/MovieObjectFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ContractClip;

constexpr char kTemplate[] = "swfanim_monsterinfo";

// The HUD's world clip template with its bar and icon.
class SwfAnimTest : public testsupport::MovieObjectTest {
protected:
    SwfAnimTest() {
        load({testsupport::contractClip("swfanim_container.swfanim_monsterinfo"),
              testsupport::contractClip("swfanim_container.swfanim_monsterinfo.blue_health",
                                        {"empty", "half", "full"}),
              testsupport::contractClip("swfanim_container.swfanim_monsterinfo.bg"),
              testsupport::contractClip("swfanim_container.swfanim_monsterinfo.icon"),
              testsupport::contractClip("swfanim_container.swfanim_monsterinfo.icon_holder")});
    }
    // Binds the bar on every acquisition, a reused anim included. A null from Acquire is passed
    // on, for the caller to assert.
    SwfAnim* Take() {
        SwfAnim* anim = anims.Acquire(kTemplate, fx.get(), 1);
        if (anim) anim->BindBar("blue_health", "bg");
        return anim;
    }

    SwfAnimContainer anims;
};

TEST_F(SwfAnimTest, TheFirstAnimIsTheTemplateAndTheSecondADuplicate) {
    SwfAnim* first = Take();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetClip(), fx->find(kTemplate));
    SwfAnim* second = Take();
    ASSERT_TRUE(second);
    // A duplicate is named after its template with a numbered suffix, so the second anim stands on
    // _01.
    EXPECT_EQ(second->GetClip(), fx->find("swfanim_monsterinfo_01"));
    EXPECT_EQ(anims.Acquire("swfanim_missing", fx.get(), 1), nullptr);
}

TEST_F(SwfAnimTest, AReleasedAnimIsHandedOutBeforeANewOne) {
    Take();
    SwfAnim* second = Take();
    Take();
    anims.Release(second);
    EXPECT_TRUE(second->IsFree());
    // Three anims occupy the template, _01 and _02. With the second one free, the fourth Take must
    // return that same object; a new duplicate would have been _03.
    EXPECT_EQ(Take(), second);
    EXPECT_FALSE(fx->find("swfanim_monsterinfo_03").isValid()) << "nothing new was made";
}

// The first round leaves a bar frame, a shown bar and a scale of 40 behind, the second an icon
// binding. Only after both releases is the state read.
TEST_F(SwfAnimTest, AnAcquiredAnimIsHiddenWithItsBarAtTheFirstFrameAndFullScale) {
    SwfAnim* anim = Take();
    anim->SetBarFrame(2);
    anim->SetBarVisible(true);
    anim->SetScale(40);
    anims.Release(anim);
    anim = Take();
    anim->BindIcon("icon");
    anims.Release(anim);
    anim = Take();
    EXPECT_FALSE(anim->IsVisible());
    EXPECT_FALSE(anim->IsBarVisible());
    EXPECT_FALSE(anim->IsIconVisible());
    EXPECT_EQ(fx->find("blue_health", anim->GetClip()).getCurrentFrame(), 0);
    // _xscale is a percentage, so 100 is full size.
    EXPECT_EQ(anim->GetClip().getMember(plume::String("_xscale")).toNumber(), 100);
}

TEST_F(SwfAnimTest, WhileHiddenOnlyTheWantedVisibilityIsKept) {
    SwfAnim* anim = Take();
    anim->SetHidden(true);
    // The wish to be visible is stored while hidden and takes effect when the hiding ends, without
    // a second SetVisible.
    anim->SetVisible(true);
    EXPECT_FALSE(anim->IsVisible());
    anim->SetHidden(false);
    EXPECT_TRUE(anim->IsVisible());
}

TEST_F(SwfAnimTest, AScreenPositionIsTheClipsTranslationUnderAnIdentityStage) {
    SwfAnim* anim = Take();
    anim->SetScreenPosition(123, 45);
    EXPECT_EQ(anim->GetClip().getPosition().x, 123);
    EXPECT_EQ(anim->GetClip().getPosition().y, 45);
}

TEST_F(SwfAnimTest, AnIconPictureReplacesTheHolderAndTheIconIsCentredOnIt) {
    ContractClip picture;
    picture.path = "picture";
    picture.width = 40;
    picture.height = 20;
    host.addFile("icon.swf", testsupport::contractMovie({picture}));
    SwfAnim* anim = Take();
    anim->BindIcon("icon");
    anim->SetIconImage("icon.swf");
    EXPECT_EQ(fx->find("icon", anim->GetClip()).getPosition().x, 0) << "no holder, nothing loaded";

    anim->BindIcon("icon", "icon_holder");
    // Kept from before the load, because the picture takes the holder's place as another character
    // under the same name.
    const plume::Character* before = fx->find("icon_holder", anim->GetClip()).getCharacter();
    anim->SetIconImage("icon.swf");
    const plume::CharacterHandle holder = fx->find("icon_holder", anim->GetClip());
    ASSERT_TRUE(holder.isValid());
    EXPECT_NE(holder.getCharacter(), before) << "the picture stands in the holder's place";
    const plume::Rect bound = holder.getBound();
    const float width = bound.xMax - bound.xMin, height = bound.yMax - bound.yMin;
    ASSERT_GT(height, 0);
    EXPECT_FLOAT_EQ(width / height, 2.0f) << "the picture's 40 by 20";
    const plume::Point icon = fx->find("icon", anim->GetClip()).getPosition();
    // Half the picture's size to the left and up: bounds of 40 by 20 would put the icon at -20,
    // -10.
    EXPECT_FLOAT_EQ(icon.x, -width / 2);
    EXPECT_FLOAT_EQ(icon.y, -height / 2);
}

} // namespace
