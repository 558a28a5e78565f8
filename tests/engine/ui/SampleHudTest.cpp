// The shipped HUD movie, compiled from its readable source: the game's calls reach its text fields.
#include "support/game/ConstantsScope.h"

#include "engine/ui/FloatingTextContainer.h"
#include "engine/ui/Hud.h"
#include "plume/fx/FlashFX.h"
#include "plume/player/Init.h"
#include "plume/player/Player.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/text/EditTextCharacter.h"
#include "support/MovieObjectFixture.h"
#include "support/SampleMenus.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using gametest::ConstantsScope;

constexpr char kHudFile[] = "hud.swf";
constexpr char kProportionalFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr char kMonospacedFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

float width(const plume::Rect& rect) {
    return rect.xMax - rect.xMin;
}

class SampleHudTest : public ::testing::Test {
protected:
    SampleHudTest() {
        app_.setWindowMetrics(1024, 768, 1.0f);
        constants_.setString(ConstantId::HudMovie, kHudFile);
        plume::InitializationParameters params;
        params.host = &host_;
        plume::init(params);
        host_.addFile(kHudFile, testsupport::sampleMenuMovie("hud.txt"));
        hud_ = std::make_unique<Hud>();
    }
    ~SampleHudTest() override {
        hud_.reset();
        plume::shutdown();
        plume::buildStandardMembers(); // other suites read the table without building it
    }
    std::string text(const char* path) const {
        plume::FlashFX* fx = hud_->GetMovie();
        return fx ? fx->find(path).getText().c_str() : std::string("no movie");
    }

    testsupport::TestApp app_;
    ConstantsScope constants_{ConstantId::ResourcePath};
    testsupport::PlumeRecordingHost host_;
    std::unique_ptr<Hud> hud_;
};

TEST_F(SampleHudTest, TheTopBarsRefreshFillsTheBalanceAndLevelFields) {
    hud_->RefreshTopBar(12, 345, 6789, 40, 7);
    EXPECT_EQ(text("TopBar.tf_hard"), "12");
    EXPECT_EQ(text("TopBar.tf_friend"), "345");
    EXPECT_EQ(text("TopBar.tf_soft"), "6789");
    // The level shows on the experience button's star.
    EXPECT_EQ(text("TopBar.btn_xp.tf"), "7");
}

TEST_F(SampleHudTest, TheMonsterInfoHasItsNameAndLevelFields) {
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    for (const char* path :
         {"swfanim_container.swfanim_monsterinfo.tf", "swfanim_container.swfanim_monsterinfo.tf2"}) {
        plume::CharacterHandle field = fx->find(path);
        field.setText("Moss");
        EXPECT_EQ(std::string(field.getText().c_str()), "Moss") << path;
    }
}

TEST_F(SampleHudTest, AFloatingTextShowsItsComposedText) {
    hud_->GetFloatingTexts().Spawn(FloatingTextKind::SoftCurrency, {0, 0, 0}, 25);
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    std::vector<plume::CharacterHandle> fields;
    fx->findCharacters(&fields, fx->getRootHandle(), "txtfeedback", plume::RenderFX::FIND_EXACT_NAME);
    bool shown = false;
    for (const plume::CharacterHandle& field : fields)
        shown = shown || std::string(field.getText().c_str()).find("+25 ") != std::string::npos;
    EXPECT_TRUE(shown) << fields.size() << " feedback fields";
}

TEST_F(SampleHudTest, TheCombatMenuMonsterPanelAndBottomBarHaveTheClipsTheGlueAddresses) {
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    for (const char* path :
         {"combatMenu", "combatMenu.btn_heal.highlight", "combatMenu.btn_pause", "btn_pause",
          "btn_attack.price.label", "btn_shield.remaining.label", "btn_heal.freeUse.count",
          "monster2.revive.label", "opponent0", "opponentStats1", "monster_info.visitorBar.gaugeVisitor",
          "monster_info.visitorBar.skip.tf_time", "monster_info.customizeName.tf_name",
          "monster_info.btn_quit.highlight", "monster_info.monsterBar.btn_xp", "BottomBar.btn_menu",
          "BottomBar.goal", "monster_info.monsterBar.miniShop"})
        EXPECT_TRUE(fx->find(path).isValid()) << path;
    plume::CharacterHandle gauge = fx->find("monster_info.visitorBar.gaugeVisitor");
    gauge.gotoFrameAndStop(100);
    EXPECT_EQ(gauge.getCurrentFrame(), 100);
    EXPECT_GE(fx->find("monster_info.monsterBar.btn_xp").getFrameForLabel("activated"), 0);
}

TEST_F(SampleHudTest, TheCombatMenuAnswersTheMethodsTheGameCalls) {
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    const plume::CharacterHandle menu = fx->find("combatMenu");
    for (const char* method :
         {"updateMonsterHealth", "updateOpponentHealth", "updateHealAll", "updatePowerAll", "updateShieldAll",
          "expandAction", "collapseAction", "onPause", "onPlay"})
        EXPECT_NE(menu.getMember(method).toObject(), nullptr) << method;
}

// The mail icon as the social glue drives it: hidden until mail waits, shown with its count on the
// badge, hidden again; a tap on it opens the inbox.
TEST_F(SampleHudTest, TheMailIconShowsItsCountWhileMailWaits) {
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    ASSERT_TRUE(fx->find("mail").isValid());
    EXPECT_FALSE(hud_->IsClipVisible("mail"));
    hud_->SetClipVisible("mail", true);
    hud_->CallMethod("mail", "show", {});
    hud_->SetFieldText("mail.notif.tf_number", "3");
    EXPECT_TRUE(hud_->IsClipVisible("mail"));
    EXPECT_EQ(text("mail.notif.tf_number"), "3");
    EXPECT_NE(fx->find("mail").getMember("onRelease").toObject(), nullptr);
    hud_->SetClipVisible("mail", false);
    hud_->CallMethod("mail", "hide", {});
    EXPECT_FALSE(hud_->IsClipVisible("mail"));
}

// Every frame the bottom bar shows its seven entries while its menu button shows in the care view:
// another mode hides them all, and the care view brings them back.
TEST_F(SampleHudTest, TheBottomBarsEntriesFollowTheModeEveryFrame) {
    constexpr int32_t kFrameMs = 40; // past one frame of the movie's 30 a second
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    hud_->Update(kFrameMs); // the bar's first frame defines its methods
    const plume::CharacterHandle bar = fx->find("BottomBar.bottomBar");
    ASSERT_TRUE(bar.isValid());
    const struct {
        const char* mode;
        bool shown;
    } steps[] = {{"Edit", false}, {"Care", true}, {"Map", false}, {"Care", true}};
    for (const auto& step : steps) {
        const plume::ASValue mode(step.mode);
        bar.invokeMethod("changeMode", &mode, 1);
        fx->find("BottomBar.bottomBar.btn_menu").setVisible(true); // as the game shows it with its care view
        hud_->Update(kFrameMs);
        for (const char* entry : {"tarnwick", "bag", "edit", "shop", "story", "friends", "options"})
            EXPECT_EQ(fx->find((std::string("BottomBar.bottomBar.btn_") + entry).c_str()).isVisible(),
                      step.shown)
                << step.mode << ": " << entry;
    }
}

// A language change maps the device font to another file: the fields already showing text are laid
// out again on the new face, and none keeps glyphs of the face the flush closed.
TEST_F(SampleHudTest, AGlyphFlushLaysTheShownTextsOutAgainOnTheNewFace) {
    host_.addFont("Latin", kProportionalFont, false);
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    plume::CharacterHandle soft = fx->find("TopBar.tf_soft");
    soft.setText("iiii");
    auto* field = static_cast<plume::EditTextCharacter*>(soft.getCharacter());
    ASSERT_TRUE(field);
    field->formatText();
    const float proportionalWidth = width(field->textExtents());
    ASSERT_GT(proportionalWidth, 0.0f);

    host_.addFont("Latin", kMonospacedFont, false);
    plume::flushGlyphCaches(fx->getPlayer()->getContext());
    EXPECT_GT(width(field->textExtents()), proportionalWidth);
    EXPECT_FALSE(field->records().empty());
}

// The battle's outcome hides the combat menu: the power-ups, the pause and every fight's card go with
// it, and none stays over the map or takes a tap there.
TEST_F(SampleHudTest, ThePowerupsThePauseAndTheFightsCardsGoWithTheCombatMenu) {
    constexpr int32_t kFrameMs = 40; // past one frame of the movie's 30 a second
    const char* const followers[] = {"btn_attack", "btn_shield", "btn_heal",  "btn_pause", "monster0",
                                     "monster1",   "monster2",   "opponent0", "opponent1", "opponent2"};
    hud_->Update(kFrameMs);
    for (const char* clip : followers)
        hud_->SetClipVisible(clip, true);
    hud_->SetClipVisible("combatMenu", true);
    hud_->Update(kFrameMs);
    for (const char* clip : followers)
        EXPECT_TRUE(hud_->IsClipVisible(clip)) << clip << " shows with the menu";
    hud_->SetClipVisible("combatMenu", false);
    hud_->Update(kFrameMs);
    for (const char* clip : followers)
        EXPECT_FALSE(hud_->IsClipVisible(clip)) << clip << " stays after the menu";
}

// A battle's monster tag binds its side's bar, the enemy's red one, and hides it: the tag shows no bar
// at all, the blue one of the island's tags included.
TEST_F(SampleHudTest, ABattlesEnemyTagShowsNoBar) {
    plume::FlashFX* fx = hud_->GetMovie();
    ASSERT_TRUE(fx);
    SwfAnim* tag = hud_->GetAnims().Acquire("swfanim_monsterinfo", fx, 1);
    ASSERT_TRUE(tag);
    tag->BindBar("red_health", "bg");
    tag->SetBarVisible(false);
    tag->SetVisible(true);
    for (const char* bar : {"red_health", "blue_health", "bg"}) {
        const plume::CharacterHandle part = fx->find(bar, tag->GetClip());
        EXPECT_TRUE(part.isValid()) << bar;
        EXPECT_FALSE(part.isVisible()) << bar;
    }
}

} // namespace
