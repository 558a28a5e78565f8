// The tags over monsters: the fighter's kept at the template's height with its bar hidden every frame,
// the behaviours' tag at its offset with its bar showing the progress; both tagged with the monster's
// id, their texts blank, a young monster tagged from the ground.
#include "game/GameSceneFixture.h"
#include "support/game/ContractHud.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/monsters/widgets/CombatMonsterWidget.h"
#include "game/monsters/widgets/FloatingMonsterWidget.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/EncipheredFiles.h"
#include "support/MovieObjectFixture.h"

#include <gtest/gtest.h>

namespace {

using lumora::core::vector3df;
using testsupport::contractClip;
using testsupport::contractField;

constexpr char kHudFile[] = "hud.swf";
constexpr char kTemplatePath[] = "data/3D/monsters/fighter/info.xml";
constexpr float kTagHeight = 1.75f;
constexpr int kBarFrames = 160;

class MonsterWidgetsTest : public gametest::GameSceneFixture {
protected:
    // Order matters: the movie's name and its contents must be known before the Hud is made, and
    // plume needs its host before any movie is opened. The template is loaded last, from a text
    // written here.
    void SetUp() override {
        GameSceneFixture::SetUp();
        ConstantsTable::GetInstance().GetMutable(ConstantId::HudMovie)->SetString(kHudFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        const std::string anim = "swfanim_container.swfanim_monsterinfo";
        // The movie holds just the clips and fields a tag works with. The blue bar gets 160 frames
        // so that a progress above 100 percent still has a frame to stand on.
        host_.addFile(kHudFile, testsupport::contractMovie({
                                    contractClip(anim),
                                    gametest::framed(contractClip(anim + ".blue_health"), kBarFrames),
                                    contractClip(anim + ".red_health"),
                                    contractClip(anim + ".bg"),
                                    contractClip(anim + ".icon"),
                                    contractField(anim + ".tf"),
                                    contractField(anim + ".tf2"),
                                }));
        game_->hud = new Hud();
        camera_ = new lumora::scene::CCameraSceneNode(0, vector3df(0.0f, 5.0f, -20.0f), vector3df(), false);
        // No frame is drawn in these tests, so the camera's transformation is computed by hand
        // before points are projected through it.
        camera_->updateAbsoluteTransformation();
        scene_->setActiveCamera(camera_);
        // The tag's height travels in careModeHorizontalOffset. 1.75 is exact in a float and is
        // written as 1.750000, so it reads back equal to kTagHeight.
        files_.Put(kTemplatePath, std::string("<character><description guid=\"fighter\" name=\"fighter\" "
                                              "type=\"character\"/><UI careModeHorizontalOffset=\"") +
                                      std::to_string(kTagHeight) + "\"/></character>");
        template_ = std::make_shared<MonsterTemplate>("fighter");
        template_->Load(kTemplatePath);
    }
    // Goes backwards through the set-up: the monster with its widget, the camera, the base
    // fixture, and plume after them so that it outlives what the base releases.
    void TearDown() override {
        monster_.reset();
        scene_->setActiveCamera(nullptr);
        GameSceneFixture::TearDown();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    // A monster of the level standing at the position, wearing the widget.
    template <typename Widget> Widget& tagged(uint32_t level, const vector3df& at, Widget* widget) {
        // The fixture keeps one monster, so a second call replaces the first; do not use a widget
        // reference from an earlier call after it.
        monster_ = new MonsterInstance(template_);
        monster_->SetName("fighter#1");
        monster_->SetEvolutionLevel(level);
        boost::intrusive_ptr<lumora::scene::ISceneNode> node = new lumora::scene::CEmptySceneNode(0);
        monster_->SetSceneNode(node); // takes the monster's transform
        // The position is set after SetSceneNode, which would overwrite it, and the absolute
        // transformation is then brought up to date by hand, as no scene update runs here.
        node->setPosition(at);
        node->updateAbsoluteTransformation();
        // The widget is attached last, when the monster's name, level and node are already in
        // place.
        monster_->SetWidget(widget);
        return *widget;
    }
    // Where a clip placed over the world point stands in the movie.
    plume::Point placedAt(const vector3df& point) {
        // The point passes through whole screen pixels before it becomes movie coordinates. The
        // tests compare positions exactly, so the expected point has to lose its fractions in the
        // same way as the widget's.
        lumora::core::vector2di screen;
        game_->WorldToScreen(screen, point);
        plume::Point placed{float(screen.X), float(screen.Y)};
        game_->GetHud()->GetMovie()->getRoot()->screenToMovie(&placed);
        return placed;
    }
    // Searches from the tag's own clip, so the short names "tf" or "blue_health" are enough.
    plume::CharacterHandle part(const SwfAnim& anim, const char* name) {
        return game_->GetHud()->GetMovie()->find(name, anim.GetClip());
    }

    // Plume is given this object's address in SetUp, so it must live until the shutdown in
    // TearDown.
    testsupport::PlumeRecordingHost host_;
    gametest::InstalledEncipheredFiles files_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera_;
    std::shared_ptr<MonsterTemplate> template_;
    MonsterInstancePtr monster_;
};

TEST_F(MonsterWidgetsTest, TheTagFloatsAtTheTemplatesHeightAboveAnAdult) {
    ASSERT_EQ(template_->GetCareModeHorizontalOffset(), kTagHeight);
    CombatMonsterWidget& widget = tagged(2, vector3df(2.0f, 3.0f, 4.0f), new CombatMonsterWidget(false));
    ASSERT_TRUE(widget.GetAnim());
    widget.Update(0.0f);
    const plume::Point at = widget.GetAnim()->GetClip().getPosition();
    // The height is added to the monster's own: 3 + 1.75 = 4.75.
    const plume::Point expected = placedAt(vector3df(2.0f, 3.0f + kTagHeight, 4.0f));
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
    EXPECT_TRUE(widget.GetAnim()->IsVisible());
    EXPECT_EQ(widget.GetAnim()->GetClip().getMember("id").toString(), std::string("fighter#1"));
}

TEST_F(MonsterWidgetsTest, AYoungMonsterIsTaggedFromTheGround) {
    CombatMonsterWidget& widget = tagged(1, vector3df(2.0f, 3.0f, 4.0f), new CombatMonsterWidget(true));
    widget.Update(0.0f);
    const plume::Point at = widget.GetAnim()->GetClip().getPosition();
    // At level 1 the monster's height of 3 is left out, so the tag stands at 1.75 and not at 4.75;
    // x and z still follow the monster.
    const plume::Point expected = placedAt(vector3df(2.0f, kTagHeight, 4.0f));
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
}

TEST_F(MonsterWidgetsTest, TheBarIsHiddenAgainAndTheTextsBlankedEveryFrame) {
    CombatMonsterWidget& widget = tagged(2, vector3df(), new CombatMonsterWidget(true));
    SwfAnim& anim = *widget.GetAnim();
    // The bar is shown and a text written first, so that the checks below prove the work of Update
    // and not the state the tag started in.
    widget.SetBarVisible(true);
    ASSERT_TRUE(anim.IsBarVisible());
    part(anim, "tf").setText("old");
    widget.Update(0.0f);
    EXPECT_FALSE(anim.IsBarVisible());
    EXPECT_EQ(std::string(part(anim, "tf").getText().c_str()), "");
    // Holds as soon as one of the two health clips is hidden.
    EXPECT_FALSE(part(anim, "blue_health").isVisible() && part(anim, "red_health").isVisible());
}

TEST_F(MonsterWidgetsTest, TheBehavioursTagShowsTheProgressInWholePercentUnclamped) {
    FloatingMonsterWidget& widget = tagged(2, vector3df(), new FloatingMonsterWidget());
    ASSERT_TRUE(widget.GetAnim());
    const plume::CharacterHandle bar = part(*widget.GetAnim(), "blue_health");
    struct Case {
        float progress;
        int frame;
    };
    // Below one percent the bar keeps the frame it had.
    const Case cases[] = {{0.42f, 42}, {0.005f, 42}, {1.0f, 100}, {1.5f, 150}};
    // The cases share one widget and depend on their order: 0.42 sets frame 42, and 0.005 is half
    // a percent, which cuts to 0 and must leave that frame alone. 1.5 then runs past 100 to frame
    // 150.
    for (const Case& c : cases) {
        widget.SetProgress(c.progress);
        widget.Update(0.0f);
        EXPECT_EQ(bar.getCurrentFrame(), c.frame) << c.progress;
    }
}

TEST_F(MonsterWidgetsTest, TheBehavioursTagFloatsAtItsOffsetAndAYoungMonstersFromTheGround) {
    const vector3df offset(0.0f, 2.5f, 0.5f);
    struct Case {
        uint32_t level;
        vector3df point;
    };
    // The offset is added on all axes for the adult: 3 + 2.5 = 5.5 and 4 + 0.5 = 4.5. The young
    // monster loses just its own height, so y is 2.5 while z stays 4.5.
    const Case cases[] = {{2, vector3df(2.0f, 5.5f, 4.5f)}, {1, vector3df(2.0f, 2.5f, 4.5f)}};
    for (const Case& c : cases) {
        FloatingMonsterWidget& widget =
            tagged(c.level, vector3df(2.0f, 3.0f, 4.0f), new FloatingMonsterWidget());
        widget.SetOffset(offset);
        part(*widget.GetAnim(), "tf2").setText("old");
        widget.Update(0.0f);
        const plume::Point at = widget.GetAnim()->GetClip().getPosition();
        const plume::Point expected = placedAt(c.point);
        EXPECT_EQ(at.x, expected.x) << c.level;
        EXPECT_EQ(at.y, expected.y) << c.level;
        EXPECT_EQ(std::string(part(*widget.GetAnim(), "tf2").getText().c_str()), "");
        EXPECT_TRUE(widget.GetAnim()->IsVisible());
    }
}

} // namespace
