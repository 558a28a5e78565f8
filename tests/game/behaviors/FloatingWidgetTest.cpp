// A floating widget's clip from the HUD's pool: forwarded to while it is held, given back hidden, and
// its icon's alpha pulsing while the pulse is on.
#include "game/GameSceneFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/FloatingWidget.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MonsterInfoWidget.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/behaviors/ShopItemsWidget.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/MovieObjectFixture.h"

#include <gtest/gtest.h>

namespace {

using testsupport::contractClip;

// The name goes both into the HudMovie constant and to the host as a file, so the Hud finds its
// movie by it.
constexpr char kHudFile[] = "hud.swf";
// Matches the clip that SetUp declares under swfanim_container. A name the movie lacks yields no
// clip at all, as the test without a clip shows.
constexpr char kTemplate[] = "swfanim_monsterinfo";
constexpr float kAlphaSlack = 1e-4f;

// Lets a test switch the inherited pulseEnabled flag from outside the widget.
class PulsingWidget : public FloatingWidget {
public:
    void SetPulse(bool on) { pulseEnabled = on; }
};

class FloatingWidgetTest : public gametest::GameSceneFixture {
protected:
    // The Hud is made last, once the movie's name, the plume player with its host and the movie's
    // file are all in place for it.
    void SetUp() override {
        GameSceneFixture::SetUp();
        ConstantsTable& constants = ConstantsTable::GetInstance();
        constants.GetMutable(ConstantId::HudMovie)->SetString(kHudFile);
        // With these three values the alpha swings between 0.5 and 1.0 around a middle of 0.75,
        // the figures the frame-by-frame test expects.
        constants.GetMutable(ConstantId::WidgetPulseFrequency)->SetFloat(1.0f);
        constants.GetMutable(ConstantId::WidgetPulseAlphaLow)->SetFloat(0.5f);
        constants.GetMutable(ConstantId::WidgetPulseAlphaHigh)->SetFloat(1.0f);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        host_.addFile(kHudFile,
                      testsupport::contractMovie(
                          {contractClip("swfanim_container.swfanim_monsterinfo"),
                           contractClip("swfanim_container.swfanim_monsterinfo.icon"),
                           testsupport::contractField("swfanim_container.swfanim_monsterinfo.tf"),
                           testsupport::contractField("swfanim_container.swfanim_monsterinfo.tf2")}));
        game_->hud = new Hud();
    }
    // The base fixture goes first, so that whatever it releases of the HUD's movie still has a
    // running player beneath it.
    void TearDown() override {
        GameSceneFixture::TearDown();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    // The widget's clip with its icon shown.
    SwfAnim& ShowIcon(PulsingWidget& widget) {
        // The icon must be bound by name before it can be shown. The reference returned belongs to
        // the pool's clip, not to the widget.
        widget.AcquireAnim(kTemplate);
        EXPECT_TRUE(widget.GetAnim());
        widget.GetAnim()->BindIcon("icon");
        widget.GetAnim()->SetIconVisible(true);
        return *widget.GetAnim();
    }
    // Row 3 of the colour transform is alpha and column 0 its multiplier, so 1.0 means the icon is
    // drawn at its own opacity.
    float IconAlpha(const SwfAnim& anim) const {
        return game_->GetHud()->GetMovie()->find("icon", anim.GetClip()).getCharacter()->getCxForm().m[3][0];
    }

    testsupport::PlumeRecordingHost host_;
};

// The expected values fit 0.75 + 0.25 * sin(pi * t): each whole second crosses the middle, 0.5 s
// is the peak and 1.5 s the trough. A full swing at frequency 1 therefore takes two seconds, not
// one.
TEST(WidgetPulseTest, TheAlphaReturnsToItsMiddleEverySecondAndSpansLowToHigh) {
    for (const float second : {1.0f, 2.0f, 3.0f})
        EXPECT_NEAR(WidgetPulseAlpha(second, 1.0f, 0.5f, 1.0f), 0.75f, kAlphaSlack) << second;
    EXPECT_NEAR(WidgetPulseAlpha(0.5f, 1.0f, 0.5f, 1.0f), 1.0f, kAlphaSlack);
    EXPECT_NEAR(WidgetPulseAlpha(1.5f, 1.0f, 0.5f, 1.0f), 0.5f, kAlphaSlack);
}

TEST_F(FloatingWidgetTest, ThePulseSetsTheIconsAlphaFrameByFrame) {
    PulsingWidget widget;
    SwfAnim& anim = ShowIcon(widget);
    widget.SetPulse(true);
    // The widget adds up the time of its updates. After three whole seconds and the half below it
    // stands at 3.5 s, which is a trough like 1.5 s.
    for (int second = 1; second <= 3; ++second) {
        widget.Update(1.0f);
        EXPECT_NEAR(IconAlpha(anim), 0.75f, kAlphaSlack) << second;
    }
    widget.Update(0.5f);
    EXPECT_NEAR(IconAlpha(anim), 0.5f, kAlphaSlack) << "at three and a half seconds";
    // Switching the pulse off must not leave the icon at the last dimmed value: the next update
    // puts the alpha back to 1.
    widget.SetPulse(false);
    widget.Update(0.25f);
    EXPECT_FLOAT_EQ(IconAlpha(anim), 1.0f);
}

TEST_F(FloatingWidgetTest, TheClipShowsAndHidesWithTheWidgetAndGoesBackHidden) {
    // Declared outside the block because the clip is looked at after the widget's destructor has
    // run; the pool keeps the clip alive.
    SwfAnim* held = nullptr;
    {
        PulsingWidget widget;
        held = &ShowIcon(widget);
        EXPECT_FALSE(held->IsVisible()) << "acquired hidden";
        widget.SetVisible(true);
        EXPECT_TRUE(held->IsVisible());
    }
    EXPECT_FALSE(held->IsVisible());
    EXPECT_TRUE(held->IsFree()) << "back in the pool";
}

TEST_F(FloatingWidgetTest, WithoutAClipEveryOperationDoesNothing) {
    PulsingWidget widget;
    // The movie has no clip of this name, so GetAnim stays null and each call below has to cope
    // with that. Even the bar set visible reads back as hidden.
    widget.AcquireAnim("swfanim_missing");
    EXPECT_EQ(widget.GetAnim(), nullptr);
    widget.SetVisible(true);
    widget.SetScale(50);
    widget.SetBarVisible(true);
    widget.Update(1.0f);
    EXPECT_FALSE(widget.IsBarVisible());
    WorldWidget plain;
    plain.SetVisible(false);
    EXPECT_EQ(plain.GetObject(), nullptr);
}

TEST_F(FloatingWidgetTest, TheBellsWidgetSitsAboveItsNodeOnTheScreenAndDetachingHidesIt) {
    constexpr float kHeight = 3.0f;
    ConstantsTable::GetInstance().GetMutable(ConstantId::MonsterWidgetHeight)->SetFloat(kHeight);
    using lumora::core::vector3df;
    // The camera looks along +z from the origin and the bell stands 20 units ahead. No frame is
    // drawn here, so the transformations and the view are updated by hand before WorldToScreen
    // relies on them.
    const boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera =
        new lumora::scene::CCameraSceneNode(0, vector3df(0, 0, 0), vector3df(0, 0, 100), false);
    scene_->getRootSceneNode()->addChild(camera);
    scene_->setActiveCamera(camera);
    camera->updateAbsoluteTransformation();
    camera->updateView();
    const boost::intrusive_ptr<lumora::scene::ISceneNode> bell = new lumora::scene::CEmptySceneNode(0);
    bell->setPosition(vector3df(2, 0, 20));
    bell->updateAbsoluteTransformation();

    MonsterInfoWidget widget;
    widget.SetNode(bell);
    widget.Setup();
    ASSERT_TRUE(widget.GetAnim());
    const plume::CharacterHandle clip = widget.GetAnim()->GetClip();
    EXPECT_EQ(clip.getMember(plume::String("type")).toNumber(), MonsterInfoWidget::kBellWidgetType);
    widget.Attach(nullptr);
    EXPECT_TRUE(widget.GetAnim()->IsVisible()) << "attaching shows it";
    // No time passes, yet the update is needed: it moves the clip to the node's place on the
    // screen.
    widget.Update(0.0f);

    lumora::core::vector2di above, at;
    game_->WorldToScreen(above, vector3df(2, kHeight, 20));
    game_->WorldToScreen(at, vector3df(2, 0, 20));
    // If both points fell on the same row, the position check below could not tell whether the
    // widget's height had been applied.
    ASSERT_NE(above.Y, at.Y) << "the height shows on the screen";
    plume::Point expected{float(above.X), float(above.Y)};
    // Converts the point in place from screen pixels to the movie's coordinates, in which the
    // clip's position is given.
    game_->GetHud()->GetMovie()->getRoot()->screenToMovie(&expected);
    EXPECT_EQ(clip.getPosition().x, expected.x);
    EXPECT_EQ(clip.getPosition().y, expected.y);

    widget.Detach();
    EXPECT_FALSE(widget.GetAnim()->IsVisible());
}

TEST_F(FloatingWidgetTest, TheCoinMakersWidgetCountsDownInItsClipAndDetachingHidesIt) {
    ShopItemsWidget widget;
    ASSERT_TRUE(widget.GetAnim()) << "its clip comes at construction";
    const plume::CharacterHandle clip = widget.GetAnim()->GetClip();
    EXPECT_FALSE(widget.IsVisible());
    widget.SetTarget(nullptr);
    EXPECT_TRUE(widget.IsVisible()) << "attaching shows it";
    EXPECT_EQ(clip.getMember(plume::String("type")).toNumber(), ShopItemsWidget::kItemWidgetType);
    // 3725.5 s is 3600 + 2 * 60 + 5.5, shown as 01:02:05 with the fraction dropped. Six seconds
    // later 3719.5 s remain, which gives 01:01:59.
    widget.ShowTimeLeft(3725.5f);
    const plume::CharacterHandle time = game_->GetHud()->GetMovie()->find("tf2", clip);
    EXPECT_STREQ(time.getText().c_str(), "01:02:05");
    widget.Update(6.0f);
    EXPECT_STREQ(time.getText().c_str(), "01:01:59");
    widget.ShowReady();
    // An update after ShowReady must not write the countdown back into the text field.
    widget.Update(6.0f);
    EXPECT_STREQ(time.getText().c_str(), "") << "the ready look shows no time";
    widget.Detach();
    EXPECT_FALSE(widget.IsVisible());
}

} // namespace
