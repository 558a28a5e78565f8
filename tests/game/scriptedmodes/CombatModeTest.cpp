// The combat mode on the home island: the selected mission's battlefield lit, fogged and seen through
// its close camera, the slot markers on the spawn spots and their taps, and the island given back on
// leaving; a missing mission, template or camera leaves the script running.
#include "game/WorldModesFixture.h"
#include "support/game/SampleMovies.h"

#include "core/xml/XmlDocumentCache.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/data/TemplateManagers.h"
#include "game/data/battlefield/BattlefieldInstance.h"
#include "game/data/battlefield/BattlefieldTemplate.h"
#include "game/economy/CampaignProgress.h"
#include "game/scriptedmodes/combat/CombatMode.h"
#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/LightSceneNode.h"
#include "support/EncipheredFiles.h"
#include "support/LogCapture.h"
#include "support/ScriptFiles.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using lumora::core::vector2df;
using lumora::core::vector3df;
using lumora::core::vector4df;
using Spot = CombatBattlefield::Spot;

// SetUp stores the info text under the first path and loads the template from it. The second must
// equal the name the mode asks loadScene for, or the battlefield would come back as a plain marker
// box without spots or cameras.
constexpr char kInfoPath[] = "3D/battlefields/beach/info.xml";
constexpr char kModelPath[] = "3D/battlefields/beach/beach.bdae";
// The light's and the fog's components mostly differ from one another, so a swapped pair shows up
// when the tests read the values back.
constexpr char kBattlefieldInfo[] =
    R"(<battlefield><description guid="beach" name="beach" type="battlefield"/>
    <light><position x="10" y="20" z="-3"/><ambient r="0.25" g="0.5" b="0.75"/><diffuse r="1" g="0.5" b="0"/></light>
    <fog><distance start="15" end="80"/><color r="0.1" g="0.2" b="0.3" a="0.4"/><tweak r="1" g="2" b="3" a="4"/></fog>
    </battlefield>)";
// Its "init" and the Flash happenings it hears.
constexpr char kCombatScript[] = "log = \"\"\n"
                                 "function init() log = log .. \"init;\" end\n"
                                 "function update(dt) end\n"
                                 "function event(c, n, v) log = log .. n .. \";\" end\n";
constexpr float kSpotZ = 5.0f;
// The spots stand 3 units apart and the marker boxes reach 0.5 to either side: the one at 2 ends
// at 2.5 and the next begins at 4.5, so a tap on a spot meets one marker.
const float kSpotX[] = {2.0f, 5.0f, 8.0f}; // spawn spots 1 to 3

// A camera as the scene files load them.
class SceneFileCamera : public lumora::scene::CCameraSceneNode {
public:
    // The camera starts without a parent. loadScene hangs it under a named holder, and that
    // holder's name is how the tests tell the two cameras apart.
    SceneFileCamera() : CCameraSceneNode(0, vector3df(0, 10, 0), vector3df(0, 0, 0), false) {}
    // Code that looks for cameras by node type must see the type of the loaded ones here, not the
    // one the base class reports.
    uint32_t getType() const override { return lumora::scene::ESNT_DATABASE_ORIENTED_CAMERA; }
};

// The mode runs on the home island with its script and battlefield info held in memory and its
// scenes built by loadScene. A test selects a mission, enters, looks at the scene, the material
// globals or the script's log, and exits.
class CombatModeTest : public gametest::WorldModesFixture {
protected:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    void SetUp() override {
        WorldModesFixture::SetUp();
        // The source has to be in place before the template is loaded further down. A pointer to
        // the member is handed over, which is why TearDown takes it back.
        SetXmlFileSource(&xmlFiles_);
        game_->UseDriver(driver_.get());
        game_->InitFog();
        // Cloud_Control is a global material parameter of three floats. It is added before
        // ResetClouds runs, so that there is something to write to and for global() to read.
        globals().addParameter("Cloud_Control", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT3, 1,
                               255);
        game_->ResetClouds();
        // Entering moves this light and leaving puts it back. worldLight() finds it by its name in
        // the scene.
        home_->CreateWorldLight();
        setString(ConstantId::CombatScriptFile, "combat.lua");
        setString(ConstantId::BattlefieldRootName, "battlefield");
        setString(ConstantId::SelectorScene, "selector.bdae");
        setString(ConstantId::FreeSlotMarkerScene, "marker.bdae");
        // The number put into these formats is the HUD position plus one, so position 0 asks for
        // player_spawn_1. They have to agree with the names loadScene gives its nodes.
        setString(ConstantId::PlayerSpawnSpotFormat, "player_spawn_%d");
        setString(ConstantId::PlayerFightSpotFormat, "player_fight_%d");
        setString(ConstantId::EnemySpawnSpotFormat, "enemy_spawn_%d");
        setString(ConstantId::EnemyFightSpotFormat, "enemy_fight_%d");
        setFloat(ConstantId::BattlefieldHeight, 0.0f);
        scripts_.Put("combat.lua", kCombatScript);
        xmlFiles_.Put(kInfoPath, kBattlefieldInfo);
        beach_ = BattlefieldTemplate::Create("beach");
        beach_->Load(kInfoPath);
        // The key is the id a mission names as its battlefield. Only "beach" is registered, which
        // makes "desert" the missing template of the failure case.
        game_->GetManagers().GetBattlefieldManager()->templates["beach"] = beach_;
        // The mode is built last, on a game that already has its driver, constants and templates.
        // The loader captures this fixture, so the mode must be gone before the fixture is.
        mode_ = std::make_unique<CombatMode>(*game_, home_->GetCameraManager(), &home_->GetPickups(),
                                             [this](const std::string& file) { return loadScene(file); });
    }
    void TearDown() override {
        // The mode goes first because it refers to the game, the home island and the loader. The
        // shared state is emptied after it: templates, instances and parsed documents would
        // otherwise reach the next test, and the file source and driver would point at members
        // that no longer exist.
        mode_.reset();
        game_->GetManagers().GetBattlefieldManager()->templates.clear();
        game_->GetManagers().GetBattlefieldManager()->instances.clear();
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
        game_->UseDriver(nullptr);
        WorldModesFixture::TearDown();
    }

    // The battlefield's model: spawn spots 1-3 in a row, the close camera and the combat camera; the
    // markers are unit boxes.
    NodePtr loadScene(const std::string& file) {
        loadedFiles_.push_back(file);
        // Any file but the battlefield's model gets a box of side 1 around its origin, which a tap
        // can hit once it hangs on a spot.
        if (file != kModelPath)
            return new gametest::PickNode(lumora::scene::ESNT_UNKNOWN, 0,
                                          Box(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f), nullptr);
        NodePtr model = new lumora::scene::CEmptySceneNode(0);
        for (int32_t number = 1; number <= 3; ++number) {
            NodePtr spot = new lumora::scene::CEmptySceneNode(0);
            spot->setName(("player_spawn_" + std::to_string(number)).c_str());
            spot->setPosition(vector3df(kSpotX[number - 1], 0.0f, kSpotZ));
            model->addChild(spot);
        }
        // Without the close camera the model still has its spots and the combat camera, so the
        // field itself loads and just the switch of the view has nothing to use.
        for (const char* holderName : {"close_cam_combat", "cam_combat"}) {
            if (!withCloseCamera_ && std::string(holderName) == "close_cam_combat") continue;
            NodePtr holder = new lumora::scene::CEmptySceneNode(0);
            holder->setName(holderName);
            holder->addChild(new SceneFileCamera());
            model->addChild(holder);
        }
        return model;
    }
    // An encounter whose enemies fill that many slots, on the battlefield of the id, selected.
    void selectMission(int32_t fights, const std::string& battlefieldId = "beach") {
        auto mission = boost::make_shared<MissionRecord>();
        mission->id = "m1";
        mission->nodeId = "node1";
        mission->battlefieldId = battlefieldId;
        // The number of enemy ids filled in is what makes the number of fights: with 2, entries 0
        // and 1 name a monster and the rest stay empty.
        for (int32_t i = 0; i < fights; ++i)
            mission->enemyTemplateIds[size_t(i)] = "drake";
        // The mission has to be in the campaign before it can be selected by its node id.
        game_->campaign.AddEncounter(mission);
        game_->campaign.SelectMission("node1");
    }
    lumora::video::CGlobalMaterialParameterManager& globals() {
        return driver_->getGlobalMaterialParameters();
    }
    // Value has to be the type the parameter was declared with, such as vector3df for the three
    // floats of Cloud_Control. An unknown name fails the check and is printed with it.
    template <class Value> Value global(const char* name) {
        Value value;
        EXPECT_TRUE(globals().getParameter(globals().getParameterID(name), 0, value)) << name;
        return value;
    }
    // The light is looked up anew at each call. The local pointer is released on return, so the
    // reference stays valid because the scene holds the node.
    lumora::scene::CLightSceneNode& worldLight() {
        const NodePtr light = scene_->getRootSceneNode()->getSceneNodeFromName("world_light");
        EXPECT_TRUE(light);
        return static_cast<lumora::scene::CLightSceneNode&>(*light);
    }
    // The script adds to its global "log" and does not clear it, so the text read here covers the
    // whole time since that script was loaded.
    std::string scriptLog() { return mode_->GetMachine().GetScript().ReadGlobal("log").AsText(); }
    // Slots and spots are numbered differently, so the slot goes through its HUD position first:
    // the slot 0 of a single fight is at position 1, which is the spot player_spawn_2.
    lumora::scene::ISceneNode* spawnSpot(int32_t slot) {
        return mode_->GetSpot(Spot::PlayerSpawn, mode_->GetMachine().HudIndexOfSlot(slot));
    }
    int32_t tapOn(int32_t slot) {
        // No frame is drawn in the test, so the absolute positions have to be brought up to date
        // by hand before the tap's place is taken from one.
        scene_->getRootSceneNode()->refreshAbsolutePosition(true);
        const vector3df at = spawnSpot(slot)->getAbsolutePosition();
        TouchGesture touch;
        touch.type = twf::IET_TOUCHPAD_ENDED;
        // The field is seen from above: world X becomes the touch's x and world Z its y.
        touch.x = pixel(at.X);
        touch.y = pixel(at.Z);
        touch.SetKind(TouchGesture::TAP);
        return mode_->HandleInput(&touch);
    }

    gametest::EncipheredFiles xmlFiles_;
    testsupport::ScriptFiles scripts_;
    std::shared_ptr<BattlefieldTemplate> beach_;
    std::unique_ptr<CombatMode> mode_;
    std::vector<std::string> loadedFiles_;
    // loadScene reads this while the mode enters, so a test has to set it before Enter.
    bool withCloseCamera_ = true;
};

TEST_F(CombatModeTest, EnteringLightsAndFogsTheBattlefieldFromItsTemplateAndUsesItsCloseCamera) {
    selectMission(3);
    mode_->Enter();
    ASSERT_NE(mode_->GetBattlefield(), nullptr);
    const NodePtr& field = mode_->GetBattlefield()->GetSceneNodeRef();
    EXPECT_EQ(field->getParent(), scene_->getRootSceneNode());
    EXPECT_STREQ(field->getName(), "battlefield");
    // The numbers here and below are those of the info text, so they prove the way from the file
    // through the template into the material globals and the light.
    EXPECT_EQ(global<vector2df>("Fog_StartEnd"), vector2df(15, 80));
    EXPECT_EQ(global<vector4df>("Fog_Color"), vector4df(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(global<vector4df>("Fog_Tweak"), vector4df(1, 2, 3, 4));
    EXPECT_EQ(global<vector3df>("Cloud_Control"), vector3df(0, 0, 0));
    EXPECT_EQ(worldLight().getPosition(), vector3df(10, 20, -3));
    EXPECT_EQ(worldLight().getLightData().DiffuseColor.g, 0.5f);
    auto* camera = scene_->getActiveCamera();
    ASSERT_NE(camera, nullptr);
    // The view goes through the camera of the close holder, while the mode keeps the one under
    // cam_combat apart for later use.
    EXPECT_STREQ(camera->getParent()->getName(), "close_cam_combat");
    EXPECT_EQ(camera->getZFar(), 1000.0f);
    EXPECT_STREQ(mode_->GetCombatCameraNode()->getParent()->getName(), "cam_combat");
    EXPECT_EQ(scriptLog(), "init;");
}

TEST_F(CombatModeTest, LeavingGivesTheIslandBackItsCloudsFogAndLight) {
    // The position is noted before entering, because Enter moves the light to the battlefield's
    // (10, 20, -3).
    const vector3df islandLight = worldLight().getPosition();
    selectMission(3);
    mode_->Enter();
    // This pointer keeps the node alive after the mode lets go of it, so its missing parent can
    // still be checked.
    const NodePtr field = mode_->GetBattlefield()->GetSceneNodeRef();
    const boost::intrusive_ptr<MonsterInstance> enemy = addMonster(drake_, vector3df(1, 0, 1));
    // The enemy is known both to the monster manager and to the machine, and leaving has to take
    // it out of both.
    mode_->GetMachine().GetEnemies()[0] = enemy;
    mode_->Exit();
    EXPECT_EQ(game_->GetManagers().GetMonsterManager()->FindInstance(enemy->GetName()), nullptr)
        << "the battle's monsters leave the field";
    EXPECT_EQ(mode_->GetMachine().GetEnemies()[0], nullptr);
    EXPECT_EQ(global<vector3df>("Cloud_Control"), vector3df(1, 1, 100));
    EXPECT_EQ(global<vector2df>("Fog_StartEnd"), vector2df(0, 0));
    EXPECT_EQ(global<vector4df>("Fog_Color"), vector4df(0, 0, 0, 0));
    EXPECT_EQ(global<vector4df>("Fog_Tweak"), vector4df(0, 0, 0, 0));
    EXPECT_EQ(worldLight().getPosition(), islandLight);
    EXPECT_EQ(field->getParent(), nullptr);
    EXPECT_EQ(mode_->GetBattlefield(), nullptr);
    EXPECT_TRUE(game_->GetManagers().GetBattlefieldManager()->instances.empty());
    EXPECT_EQ(mode_->GetSelector(), nullptr);
    // The list would hold 21 twice if it had been sent twice, so this also proves that it was sent
    // once.
    EXPECT_EQ(requirementsAmong({21}), std::vector<int32_t>{21});
}

// Without what the battlefield needs the mode logs, skips it and still runs the script, so that the
// player can leave; leaving then works as ever.
TEST_F(CombatModeTest, AMissingMissionTemplateOrCloseCameraIsLoggedAndTheScriptStillRuns) {
    struct Case {
        const char* name;
        int32_t fights; // 0: no mission selected
        const char* battlefieldId;
        bool closeCamera;
        const char* logged;
        bool battlefield;
    };
    // The last column tells the cases apart: without a mission or a template there is no
    // battlefield at all, while a missing camera leaves the battlefield in place and just the view
    // unchanged.
    const Case cases[] = {{"no mission", 0, "beach", true, "a selected mission", false},
                          {"no template", 2, "desert", true, "the battlefield desert", false},
                          {"no close camera", 2, "beach", false, "a close camera", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new campaign drops the mission selected by the case before. Without it the later cases
        // would add a second mission for the same node.
        game_->campaign = CampaignProgress();
        if (c.fights > 0) selectMission(c.fights, c.battlefieldId);
        withCloseCamera_ = c.closeCamera;
        lumora::scene::CCameraSceneNode* before = scene_->getActiveCamera();
        // The capture begins anew with each case, so a message logged by an earlier one cannot
        // satisfy the check.
        testsupport::LogCapture log;
        mode_->Enter();
        EXPECT_TRUE(
            log.contains(twf::kStandardError, std::string("Error: combat without ") + c.logged + "\n"));
        EXPECT_EQ(mode_->GetBattlefield() != nullptr, c.battlefield);
        EXPECT_EQ(scene_->getActiveCamera(), before);
        EXPECT_EQ(scriptLog(), "init;");
        // The button's happening still reaches the script, whose log grows from "init;" to
        // "init;StartFightClicked;". That is the way out for the player.
        mode_->OnStartFightClicked(0);
        EXPECT_EQ(scriptLog(), "init;StartFightClicked;");
        mode_->Exit();
        // The clouds come back in the cases without a battlefield too, so giving them back does
        // not depend on one having been loaded.
        EXPECT_EQ(global<vector3df>("Cloud_Control"), vector3df(1, 1, 100));
    }
}

TEST_F(CombatModeTest, TheSpotsOfASlotAreNumberedByItsHudPositionFromOne) {
    // Each row lists the spots in slot order. Two fights take positions 1 and 2, and with counting
    // from one these become spots 2 and 3.
    const std::map<int32_t, std::vector<std::string>> cases = {
        {1, {"player_spawn_2"}},
        {2, {"player_spawn_2", "player_spawn_3"}},
        {3, {"player_spawn_1", "player_spawn_2", "player_spawn_3"}}};
    for (const auto& [fights, names] : cases) {
        game_->campaign = CampaignProgress();
        selectMission(fights);
        mode_->Enter();
        for (int32_t slot = 0; slot < fights; ++slot) {
            ASSERT_NE(spawnSpot(slot), nullptr) << fights << " " << slot;
            EXPECT_STREQ(spawnSpot(slot)->getName(), names[size_t(slot)].c_str()) << fights;
        }
        // The model holds player spawn spots and no enemy ones. Asking for a spot that is not
        // there answers null.
        EXPECT_EQ(mode_->GetSpot(Spot::EnemyFight, 0), nullptr) << "the field has no enemy spots";
        mode_->Exit();
    }
}

TEST_F(CombatModeTest, TappingAFreeSlotMarkerSelectsItsSlotWithASoundAndTheSelectorNone) {
    selectMission(3);
    mode_->Enter();
    // On entering, slot 0 is selected and carries the selector. The two free slot markers take the
    // other slots in rising order.
    EXPECT_EQ(mode_->GetSelector()->getParent(), spawnSpot(0));
    EXPECT_EQ(mode_->GetFreeSlotMarker(0)->getParent(), spawnSpot(1));
    EXPECT_EQ(mode_->GetFreeSlotMarker(1)->getParent(), spawnSpot(2));
    EXPECT_EQ(mode_->GetSelector()->getID(), CombatMode::kPickSlotMarker);

    // Spot 3 is at x = 8, and with three fights slot 2 stands there under the second free marker.
    EXPECT_EQ(tapOn(2), 0) << "a tap is never consumed";
    EXPECT_EQ(mode_->GetSelectedSlot(), 2);
    EXPECT_EQ(mode_->GetSelector()->getParent(), spawnSpot(2));
    // The markers are dealt out again after the move: the first takes slot 0, which the selector
    // has just left, and the second moves from slot 2 to slot 1.
    EXPECT_EQ(mode_->GetFreeSlotMarker(0)->getParent(), spawnSpot(0));
    EXPECT_EQ(mode_->GetFreeSlotMarker(1)->getParent(), spawnSpot(1));
    EXPECT_EQ(soundsAmong({"EVT_MOVE_SELECTOR"}), std::vector<std::string>{"EVT_MOVE_SELECTOR"});

    // The same place now carries the selector and no free marker, so the tap changes nothing and
    // the sound count stays at 1.
    tapOn(2);
    EXPECT_EQ(mode_->GetSelectedSlot(), 2);
    EXPECT_EQ(soundsAmong({"EVT_MOVE_SELECTOR"}).size(), 1u) << "the selected slot's selector plays nothing";
    mode_->Exit();
}

TEST_F(CombatModeTest, FilledSlotsGetNoMarkerAndTheSelectionJumpsToTheFirstEmptyOne) {
    selectMission(3);
    mode_->Enter();
    mode_->SetSlotFilled(0, true);
    // Slot 0 is filled, so the selector goes to slot 1 and the first free marker to slot 2. Slot 2
    // is the one other free slot behind the result of 1, and the second marker has no place left
    // and is hidden.
    EXPECT_EQ(mode_->RefreshSlotMarkers(3), 1);
    EXPECT_EQ(mode_->GetSelectedSlot(), 1);
    EXPECT_EQ(mode_->GetSelector()->getParent(), spawnSpot(1));
    EXPECT_TRUE(mode_->GetSelector()->isEffectivelyVisible());
    EXPECT_FALSE(mode_->GetFreeSlotMarker(1)->isEffectivelyVisible());

    // The selection stood at slot 1 and is found at slot 2 below, although the refresh is called
    // after both slots are filled. Filling slot 1 therefore moves it on by itself, and filling
    // slot 2 leaves it no empty slot to go to.
    mode_->SetSlotFilled(1, true);
    mode_->SetSlotFilled(2, true);
    EXPECT_EQ(mode_->RefreshSlotMarkers(3), 0);
    EXPECT_EQ(mode_->GetSelectedSlot(), 2) << "with every slot filled the selection stays";
    EXPECT_FALSE(mode_->GetSelector()->isEffectivelyVisible());
    EXPECT_FALSE(mode_->GetFreeSlotMarker(0)->isEffectivelyVisible());
    EXPECT_FALSE(mode_->GetFreeSlotMarker(1)->isEffectivelyVisible());
    mode_->Exit();
}

// The slot cards on the sample HUD's monster cards.
class CombatModeCardTest : public CombatModeTest {
protected:
    void SetUp() override {
        CombatModeTest::SetUp();
        // The sample movies are built on the game that the base class has set up, and they have to
        // be there before the mode enters and asks for its cards.
        movies_ = std::make_unique<gametest::SampleMovies>(*game_);
    }
    void TearDown() override {
        // The order is the reverse of SetUp: the mode goes first, while the movies its cards
        // belong to still exist.
        CombatModeTest::TearDown();
        movies_.reset();
    }

    std::unique_ptr<gametest::SampleMovies> movies_;
};

// Every card loads the sample's slot icon picture, named beside the shipped game's movies; a filled
// slot's card shows it.
TEST_F(CombatModeCardTest, AFilledSlotsCardShowsTheSampleSlotIcon) {
    constexpr char kShippedMoviesFolder[] = "data/menus/";
    // The constant holds a path relative to the movies' folder, so the same text serves for the
    // check on disk and for the search among the requested textures.
    const std::string icon = ConstantsTable::GetInstance().Get(ConstantId::SlotCardIcon).GetString();
    ASSERT_FALSE(icon.empty());
    EXPECT_TRUE(
        std::filesystem::is_regular_file(environment_.bundlePath() + "/" + kShippedMoviesFolder + icon))
        << icon;
    selectMission(1);
    mode_->Enter();
    const std::vector<std::string>& asked = movies_->Host().textureRequests;
    // The picture is asked for on entering, before any slot is filled. Showing the card later
    // needs no new request.
    EXPECT_NE(std::find(asked.begin(), asked.end(), icon), asked.end()) << icon;
    SwfAnim* card = mode_->GetSlotCard(0);
    ASSERT_NE(card, nullptr);
    // An empty slot's card exists but stays hidden until ShowSlotMarker gives it a monster copy.
    EXPECT_FALSE(card->IsVisible());
    mode_->ShowSlotMarker(0, "copy1");
    EXPECT_TRUE(card->IsVisible());
    // The icon is looked up inside this card's own clip, so the check concerns this card and no
    // other part of the HUD.
    EXPECT_TRUE(game_->GetHud()->GetMovie()->find("icon", card->GetClip()).isVisible());
    mode_->Exit();
}

} // namespace
