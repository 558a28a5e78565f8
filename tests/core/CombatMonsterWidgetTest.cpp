// The tag over a fighter: its clip tagged with the monster's id, kept over the monster's head at the
// template's height, its bar hidden every frame and its texts blank.
#include "GameSceneFixture.h"

#include "core/constants/ConstantsTable.h"
#include "engine/ui/Hud.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "game/ui/widgets/CombatMonsterWidget.h"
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

// The HUD constant and the host's file must carry the same name, or the Hud would find no movie to
// load.
constexpr char kHudFile[] = "hud.swf";
constexpr char kTemplatePath[] = "data/3D/monsters/fighter/info.xml";
// 1.75 has an exact binary form, so it survives being written into the XML as text and read back,
// and the tests can compare it with EXPECT_EQ.
constexpr float kTagHeight = 1.75f;

class CombatMonsterWidgetTest : public gametest::GameSceneFixture {
protected:
    // The order matters: the constant naming the movie, plume with its host, and the movie file
    // are all in place before the Hud is made. The camera must be active before a test projects a
    // world point.
    void SetUp() override {
        GameSceneFixture::SetUp();
        ConstantsTable::GetInstance().GetMutable(ConstantId::HudMovie)->SetString(kHudFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        const std::string anim = "swfanim_container.swfanim_monsterinfo";
        host_.addFile(kHudFile, testsupport::contractMovie({
                                    contractClip(anim),
                                    contractClip(anim + ".blue_health"),
                                    contractClip(anim + ".red_health"),
                                    contractClip(anim + ".bg"),
                                    contractClip(anim + ".icon"),
                                    contractField(anim + ".tf"),
                                    contractField(anim + ".tf2"),
                                }));
        game_->hud = new Hud();
        camera_ = new lumora::scene::CCameraSceneNode(0, vector3df(0.0f, 5.0f, -20.0f), vector3df(), false);
        camera_->updateAbsoluteTransformation();
        scene_->setActiveCamera(camera_);
        // Despite its name, the attribute serves as a height here: the tests add it to y.
        files_.Put(kTemplatePath, std::string("<character><description guid=\"fighter\" name=\"fighter\" "
                                              "type=\"character\"/><UI careModeHorizontalOffset=\"") +
                                      std::to_string(kTagHeight) + "\"/></character>");
        template_ = std::make_shared<MonsterTemplate>("fighter");
        template_->Load(kTemplatePath);
    }
    // The monster goes first, because its widget works on a clip of the Game's HUD. plume is shut
    // down only after the base teardown.
    void TearDown() override {
        monster_.reset();
        scene_->setActiveCamera(nullptr);
        GameSceneFixture::TearDown();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    // A monster of the level standing at the position, wearing a fighter's tag.
    CombatMonsterWidget& tagged(uint32_t level, const vector3df& at, bool enemy) {
        // The monster is kept in the fixture so that it outlives this call. A second call replaces
        // it, so a reference returned earlier must not be used after that.
        monster_ = new MonsterInstance(template_);
        monster_->SetName("fighter#1");
        monster_->SetEvolutionLevel(level);
        boost::intrusive_ptr<lumora::scene::ISceneNode> node = new lumora::scene::CEmptySceneNode(0);
        monster_->SetSceneNode(node); // takes the monster's transform
        // The position is set after the node is attached, since attaching overwrites the node's
        // transform. The absolute transformation is then refreshed by hand, as these tests don't
        // run a frame of the scene.
        node->setPosition(at);
        node->updateAbsoluteTransformation();
        monster_->SetWidget(new CombatMonsterWidget(enemy));
        return static_cast<CombatMonsterWidget&>(*monster_->GetWidget());
    }
    // Where a clip placed over the world point stands in the movie.
    plume::Point placedAt(const vector3df& point) {
        // The point goes through the camera to whole pixels and from there to movie units. The
        // tests compare positions exactly, so the widget has to arrive at the same rounded pixel.
        lumora::core::vector2di screen;
        game_->WorldToScreen(screen, point);
        plume::Point placed{float(screen.X), float(screen.Y)};
        game_->GetHud()->GetMovie()->getRoot()->screenToMovie(&placed);
        return placed;
    }
    plume::CharacterHandle part(const SwfAnim& anim, const char* name) {
        // The search starts at the tag's own clip, so the short name "tf" is enough and the full
        // path isn't needed.
        return game_->GetHud()->GetMovie()->find(name, anim.GetClip());
    }

    testsupport::PlumeRecordingHost host_;
    gametest::InstalledEncipheredFiles files_;
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera_;
    std::shared_ptr<MonsterTemplate> template_;
    MonsterInstancePtr monster_;
};

TEST_F(CombatMonsterWidgetTest, TheTagFloatsAtTheTemplatesHeightAboveAnAdult) {
    // Stops here if the template's XML wasn't read, before a wrong height could pass for a
    // placement error.
    ASSERT_EQ(template_->GetCareModeHorizontalOffset(), kTagHeight);
    CombatMonsterWidget& widget = tagged(2, vector3df(2.0f, 3.0f, 4.0f), false);
    ASSERT_TRUE(widget.GetAnim());
    widget.Update(0.0f);
    const plume::Point at = widget.GetAnim()->GetClip().getPosition();
    // At level 2 the height is added to the monster's own: 3 + 1.75 = 4.75.
    const plume::Point expected = placedAt(vector3df(2.0f, 3.0f + kTagHeight, 4.0f));
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
    EXPECT_TRUE(widget.GetAnim()->IsVisible());
    EXPECT_EQ(widget.GetAnim()->GetClip().getMember("id").toString(), std::string("fighter#1"));
}

TEST_F(CombatMonsterWidgetTest, AYoungMonsterIsTaggedFromTheGround) {
    CombatMonsterWidget& widget = tagged(1, vector3df(2.0f, 3.0f, 4.0f), true);
    widget.Update(0.0f);
    const plume::Point at = widget.GetAnim()->GetClip().getPosition();
    // At level 1 the monster's y of 3 is left out and the tag sits at 1.75 over the ground, while
    // x and z still follow the monster.
    const plume::Point expected = placedAt(vector3df(2.0f, kTagHeight, 4.0f));
    EXPECT_EQ(at.x, expected.x);
    EXPECT_EQ(at.y, expected.y);
}

TEST_F(CombatMonsterWidgetTest, TheBarIsHiddenAgainAndTheTextsBlankedEveryFrame) {
    CombatMonsterWidget& widget = tagged(2, vector3df(), true);
    SwfAnim& anim = *widget.GetAnim();
    // The bar is shown and a text written by hand first, so the checks prove that Update undoes
    // both and not that they merely began that way.
    widget.SetBarVisible(true);
    ASSERT_TRUE(anim.IsBarVisible());
    part(anim, "tf").setText("old");
    widget.Update(0.0f);
    EXPECT_FALSE(anim.IsBarVisible());
    EXPECT_EQ(std::string(part(anim, "tf").getText().c_str()), "");
    // At most one of the two health bars may be visible; the check also holds when neither is.
    EXPECT_FALSE(part(anim, "blue_health").isVisible() && part(anim, "red_health").isVisible());
}

} // namespace
