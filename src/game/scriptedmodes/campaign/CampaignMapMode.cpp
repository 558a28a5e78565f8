/*
 * Builds the campaign map over the home island on entry and takes it down on leaving. Entry loads
 * the scenes, installs a camera, puts markers on the mission nodes, swaps light and fog, then
 * hands the nodes to the script machine, which Update drives. Marker taps and the previous and
 * next commands share one selection path, which tells the campaign data first and the machine
 * second. The marker scan fills the list of revealed spots that the neighbour lookup reads. Enter
 * and Exit must be paired, since the island's saved look is held only between them.
 */
#include "game/scriptedmodes/campaign/CampaignMapMode.h"

#include "core/audio/GameAudio.h"
#include "core/constants/ConstantsTable.h"
#include "core/input/GestureManager.h"
#include "core/input/TouchGesture.h"
#include "core/localization/CurrentLanguage.h"
#include "core/memory/GameNew.h"
#include "core/services/GameServices.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "game/data/CharacterUpdater.h"
#include "game/data/ScenePicking.h"
#include "game/economy/CampaignMissions.h"
#include "game/scriptedmodes/campaign/CampaignMapCamera.h"
#include "game/scriptedmodes/campaign/CampaignMapHud.h"
#include "game/uilink/UiCommands.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/EmptySceneNode.h"
#include "lumora/scene/ISceneNodeAnimator.h"
#include "lumora/scene/ITimelineController.h"
#include "lumora/scene/LightSceneNode.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/app/App.h"
#include "twf/log/Log.h"

#include <algorithm>

namespace {

using lumora::core::vector3df;
using lumora::video::SColorf;

constexpr int32_t kReceiverPriority = 200;
constexpr float kFieldOfView = 0.6f;
constexpr int32_t kLanguageOverlay9 = 9;
constexpr int32_t kLanguageOverlay6 = 6;
constexpr int32_t kLanguageOverlay8 = 8;
const vector3df kMapLightPosition(-300.0f, 100.0f, 250.0f);
// Only the ambient and diffuse colours and the position are replaced; the light's other data stays
// the island's.
const SColorf kMapLightAmbient(0.851f, 0.922f, 0.996f, 1.0f);
const SColorf kMapLightDiffuse(0.412f, 0.196f, 0.0f, 1.0f);
const lumora::core::vector3df kNoClouds(0.0f, 0.0f, 0.0f);
// The island's clouds and its fog switched off, as the world has them.
const lumora::core::vector3df kWorldClouds(1.0f, 1.0f, 100.0f);
const lumora::core::vector2df kNoFogStartEnd(0.0f, 0.0f);
// Serves as both colour and tweak when the fog is switched off.
const lumora::core::vector4df kNoFog(0.0f, 0.0f, 0.0f, 0.0f);
const lumora::core::vector2df kMapFogStartEnd(25.0f, 50.0f);
const lumora::core::vector4df kMapFogColour(1.0f, 0.933f, 0.557f, 1.0f);
const lumora::core::vector4df kMapFogTweak(0.51f, 0.427f, 0.294f, 0.55f);
// The node inside a marker scene that carries the pick id, so a tap is tested against this box.
constexpr char kBoxNodeName[] = "bbox";

// Returns a string by value, so a c_str() taken from the result is valid only to the end of the
// full expression. Keep the string in a variable if the pointer is needed longer.
std::string Text(ConstantId id) {
    return ConstantsTable::GetInstance().Get(id).GetString();
}

// A missing asset is only a warning: callers log it and go on with the rest of the map.
void LogMissing(const char* what, const std::string& name) {
    twf::logf(twf::kStandardError, twf::LogSeverity::Warning, "Campaign map: no %s \"%s\"\n", what,
              name.c_str());
}

// Picks the overlay that is hung under the paths scene; a language without a case of its own gets
// the common one.
ConstantId LanguageOverlay() {
    switch (GetCurrentLanguage()) {
    case kLanguageOverlay9:
        return ConstantId::MapPathsOverlayLanguage9;
    case kLanguageOverlay6:
        return ConstantId::MapPathsOverlayLanguage6;
    case kLanguageOverlay8:
        return ConstantId::MapPathsOverlayLanguage8;
    default:
        return ConstantId::MapPathsOverlay;
    }
}

template <class Value>
void SetShaderGlobal(lumora::video::IVideoDriver& driver, const char* name, const Value& value) {
    // The id is looked up by name on each call, so nothing has to be cached or refreshed when the
    // driver changes.
    lumora::video::CGlobalMaterialParameterManager& globals = driver.getGlobalMaterialParameters();
    globals.setParameter(globals.getParameterID(name), 0, value);
}

// Looks at the first animator only; a node without animators or without a timeline is left as it
// is.
void PlayFirstClip(const lumora::scene::ISceneNode& node, const char* clip) {
    if (node.getAnimators().empty()) return;
    lumora::scene::ITimelineController* timeline = node.getAnimators().front()->getTimelineController().get();
    if (timeline) timeline->setCurrentClipByName(clip);
}

void SetCloudsAndFog(lumora::scene::CSceneManager* scene, const lumora::core::vector3df& clouds,
                     const lumora::core::vector2df& fogStartEnd, const lumora::core::vector4df& fogColour,
                     const lumora::core::vector4df& fogTweak) {
    lumora::video::IVideoDriver* driver = scene ? scene->getVideoDriver() : nullptr;
    // Without a scene or driver there is nowhere to set the globals, and the map goes on without
    // its fog.
    if (!driver) return;
    SetShaderGlobal(*driver, "Cloud_Control", clouds);
    SetShaderGlobal(*driver, "Fog_StartEnd", fogStartEnd);
    SetShaderGlobal(*driver, "Fog_Color", fogColour);
    SetShaderGlobal(*driver, "Fog_Tweak", fogTweak);
}

} // namespace

// The island's camera and light as they were before the map took them over.
struct CampaignMapMode::WorldLook {
    // Held by reference count, so the island's camera outlives the time in which the scene manager
    // has another one active.
    boost::intrusive_ptr<lumora::scene::CCameraSceneNode> camera;
    // Stays null until ApplyMapLook has found the light and saved its values, which tells
    // RestoreWorldLook whether there is anything to put back.
    boost::intrusive_ptr<lumora::scene::CLightSceneNode> light;
    vector3df lightPosition;
    SColorf lightAmbient;
    SColorf lightDiffuse;
};

CampaignMapMode::CampaignMapMode(GameServices& game) : game(game), machine(game.GetCampaign()) {
    // The mode listens for its whole lifetime, not just during a visit. Outside a visit the
    // commands do nothing, because Exit empties revealedSpots and NeighbourSpot then finds no
    // neighbour.
    if (twf::App* app = twf::App::getInstance())
        app->getEventManager().addEventReceiver(this, kReceiverPriority, {});
}

CampaignMapMode::~CampaignMapMode() {
    // Takes the raw pointer out of the event manager before the object goes; the app itself may
    // already be gone.
    if (twf::App* app = twf::App::getInstance()) app->getEventManager().removeEventReceiver(this);
}

// Null before Enter and again after Exit.
CampaignMapCamera* CampaignMapMode::GetCamera() const {
    return camera.get();
}

CampaignMapMode::NodePtr CampaignMapMode::LoadScene(const std::string& path,
                                                    lumora::scene::ISceneNode* parent) {
    NodePtr scene;
    // An empty path is not passed to the loader and ends in the same warning as a file that fails.
    if (!path.empty())
        scene =
            sceneSource ? sceneSource(path) : NodePtr(LoadColladaScene(game.GetSceneLoader(), path.c_str()));
    if (!scene) {
        LogMissing("scene", path);
        return nullptr;
    }
    scene->setPosition(vector3df(0.0f, ConstantFloat(ConstantId::BattlefieldHeight), 0.0f));
    scene->refreshAbsolutePosition(true);
    // A null parent leaves the scene loose, for a caller that wants to place it before attaching
    // it.
    if (parent) parent->addChild(scene);
    return scene;
}

// The order matters. The map scene comes first because the camera bounds and the mission nodes are
// looked up in it; AddCamera comes before ApplyMapLook because it creates the worldLook that the
// light is saved into; the machine comes last because it is given the finished nodes.
void CampaignMapMode::Enter() {
    panningEnabled = true;
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    lumora::scene::ISceneNode* root = scene ? scene->getRootSceneNode() : nullptr;
    mapScene = LoadScene(Text(ConstantId::MapScene), root);
    pathsScene = LoadScene(Text(ConstantId::MapPathsScene), root);
    if (pathsScene) LoadScene(Text(LanguageOverlay()), pathsScene.get());
    pinScene = LoadScene(Text(ConstantId::MapPinScene), root);
    AddCamera();
    ScanMissionNodes();
    if (root) {
        // The island's world is hidden, not removed, so Exit can show it again by the same name.
        if (NodePtr world = root->getSceneNodeFromName(Text(ConstantId::BattlefieldWorldNodeName).c_str()))
            world->setVisible(false);
    }
    backdrop = LoadScene(Text(ConstantId::MapBackdropScene), root);
    // The backdrop gives up the height set by LoadScene and takes the map's absolute position, so
    // the two line up.
    if (backdrop && mapScene) backdrop->setPosition(mapScene->getAbsolutePosition());
    ApplyMapLook();
    PostCommand(uicommand::ResetMenuButton{true});
    PostCommand(uicommand::HideGoalButton{});
    PostCommand(uicommand::CloseGoalPanel{false});
    PostCommand(uicommand::HideTarnwickButton{});
    machine.Setup(this, mapScene, pathsScene, pinScene, cameraTarget);
    machine.Init(Text(ConstantId::MapScriptFile));
    // A step of no time runs the machine once within Enter, before the first frame's Update.
    machine.Update(0.0f);
    if (GameAudio* audio = game.GetGameAudio()) audio->GetMusicPlayer().Play("EVT_MUSIC_CARE");
}

void CampaignMapMode::AddCamera() {
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    lumora::scene::ISceneNode* root = scene ? scene->getRootSceneNode() : nullptr;
    const vector3df position(0.0f, ConstantFloat(ConstantId::BattlefieldHeight), 0.0f);
    // The camera looks at this empty node; the machine moves the view by moving the node.
    cameraTarget = new lumora::scene::CEmptySceneNode(0);
    cameraTarget->setPosition(position);
    camera = GAME_NEW CampaignMapCamera();
    // Without a root the camera and target exist but are not attached, and worldLook stays null,
    // which ApplyMapLook and RestoreWorldLook both check.
    if (!root) return;
    root->addChild(cameraTarget);
    root->addChild(camera);
    worldLook = std::make_unique<WorldLook>();
    // The active camera has to be read before the next line replaces it.
    worldLook->camera = scene->getActiveCamera();
    scene->setActiveCamera(camera);
    camera->setFovy(kFieldOfView);
    const NodePtr low =
        mapScene ? mapScene->getSceneNodeFromName(Text(ConstantId::WorldBoundsFirstNode).c_str()) : nullptr;
    const NodePtr high =
        mapScene ? mapScene->getSceneNodeFromName(Text(ConstantId::WorldBoundsSecondNode).c_str()) : nullptr;
    if (low && high) {
        const vector3df lowAt = low->getAbsolutePosition();
        const vector3df highAt = high->getAbsolutePosition();
        // X goes from the first node to the second, Z from the second to the first. With either
        // node missing, no bounds are set here.
        camera->SetBounds(lowAt.X, highAt.X, highAt.Z, lowAt.Z);
    }
    camera->setEventForwarding(true);
    camera->SetTarget(cameraTarget);
}

// Goes through the missions in campaign order, so revealedSpots has that order too. With A
// unlocked, B current and C locked it becomes A, B: GetCurrentSpot then gives B and GetLastSpot
// gives A. C gets a marker but no entry in the list.
void CampaignMapMode::ScanMissionNodes() {
    const CampaignMissions& progress = game.GetCampaign();
    for (const CampaignMissions::MissionPtr& mission : progress.GetMissions()) {
        const NodePtr node = mapScene ? mapScene->getSceneNodeFromName(mission->nodeId.c_str()) : nullptr;
        if (!node) {
            LogMissing("mission node", mission->nodeId);
            continue;
        }
        const bool current = progress.IsCurrentMission(mission->id);
        const bool unlocked = progress.IsMissionUnlocked(mission->id);
        bool newlyRevealed = false;
        // Recorded before the marker is loaded, so a spot counts as revealed even if its marker
        // scene fails. The search keeps a node that two missions share from being listed twice.
        if ((current || unlocked) &&
            std::find(revealedSpots.begin(), revealedSpots.end(), mission->nodeId) == revealedSpots.end()) {
            revealedSpots.push_back(mission->nodeId);
            newlyRevealed = true;
        }
        // A locked mission's node that already has something on it keeps that and gets no second
        // marker.
        if (!current && !unlocked && !node->getChildren().empty()) continue;
        const NodePtr marker = LoadScene(Text(ConstantId::MapMarkerScene), nullptr);
        if (!marker) continue;
        // LoadScene has put the marker at battlefield height; as a child of the mission node it
        // must sit at the node's origin, or that height would be added to the node's own.
        marker->setPosition(vector3df());
        // The current mission's marker replaces whatever was on the node.
        if (current) node->removeAll();
        // Current wins over unlocked when a mission is both.
        PlayFirstClip(*marker, current ? "current" : unlocked ? "unlocked" : "locked");
        // Only these markers get the pick id, so taps do not find the box of a locked mission.
        if (current || unlocked) {
            if (NodePtr box = marker->getSceneNodeFromName(kBoxNodeName))
                box->setID(kMarkerPickId);
            else
                LogMissing("marker node", kBoxNodeName);
        }
        if (current && newlyRevealed) newSpotRevealed = true;
        node->addChild(marker);
        // Needed after attaching, since the absolute position depends on the new parent.
        marker->refreshAbsolutePosition(true);
    }
}

void CampaignMapMode::ApplyMapLook() {
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    if (!scene) return;
    SetCloudsAndFog(scene, kNoClouds, kMapFogStartEnd, kMapFogColour, kMapFogTweak);
    lumora::scene::ISceneNode* root = scene->getRootSceneNode();
    const NodePtr found =
        root ? root->getSceneNodeFromName(Text(ConstantId::WorldLightNodeName).c_str()) : nullptr;
    auto* light = dynamic_cast<lumora::scene::CLightSceneNode*>(found.get());
    // Clouds and fog are already changed at this point; only the light is skipped.
    if (!light || !worldLook) {
        LogMissing("light", Text(ConstantId::WorldLightNodeName));
        return;
    }
    worldLook->light = light;
    // The old values are saved before the lines below overwrite them.
    worldLook->lightPosition = light->getPosition();
    worldLook->lightAmbient = light->getLightData().AmbientColor;
    worldLook->lightDiffuse = light->getLightData().DiffuseColor;
    light->setPosition(kMapLightPosition);
    light->getLightData().AmbientColor = kMapLightAmbient;
    light->getLightData().DiffuseColor = kMapLightDiffuse;
}

void CampaignMapMode::RestoreWorldLook() {
    // Clouds and fog go back to fixed values, not saved ones, and do so even when worldLook is
    // null.
    SetCloudsAndFog(game.GetSceneManager(), kWorldClouds, kNoFogStartEnd, kNoFog, kNoFog);
    if (!worldLook) return;
    if (lumora::scene::CLightSceneNode* light = worldLook->light.get()) {
        light->setPosition(worldLook->lightPosition);
        light->getLightData().AmbientColor = worldLook->lightAmbient;
        light->getLightData().DiffuseColor = worldLook->lightDiffuse;
    }
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    // The island's camera returns only if the map's is still active, so a camera that something
    // else has installed since is left in place.
    if (scene && scene->getActiveCamera() == camera.get()) scene->setActiveCamera(worldLook->camera);
    worldLook.reset();
}

// The look is restored while camera is still set, because RestoreWorldLook compares it with the
// active one. The nodes leave the scene before the mode's own references are dropped.
void CampaignMapMode::Exit() {
    if (GestureManager* gestures = game.GetGestureManager()) gestures->RemoveReceiver(camera.get());
    RestoreWorldLook();
    // A move that is still under way holds its node; both go with the visit.
    for (const NodePtr& node : {cameraTarget, pinScene})
        if (node) node->removeAnimators();
    for (const NodePtr& node : {cameraTarget, NodePtr(camera)})
        if (node) node->remove();
    cameraTarget.reset();
    camera.reset();
    if (mapScene) {
        // Detaches the map's children as well, and with them the mission nodes' markers.
        mapScene->removeAll();
        mapScene->remove();
    }
    for (const NodePtr& node : {pathsScene, pinScene, backdrop})
        if (node) node->remove();
    mapScene.reset();
    pathsScene.reset();
    pinScene.reset();
    backdrop.reset();
    lumora::scene::CSceneManager* scene = game.GetSceneManager();
    lumora::scene::ISceneNode* root = scene ? scene->getRootSceneNode() : nullptr;
    if (root)
        if (NodePtr world = root->getSceneNodeFromName(Text(ConstantId::BattlefieldWorldNodeName).c_str()))
            world->setVisible(true);
    newSpotRevealed = false;
    CloseCombatSummary();
    // Kept across visits: it is what the next visit can compare the campaign's progress with.
    rememberedMission = game.GetCampaign().GetUnlockedMission();
    revealedSpots.clear();
    selectedId.clear();
    dummyId.clear();
    machine.Teardown();
}

void CampaignMapMode::Update(float dt) {
    // The camera takes whole units: 16.7 becomes 16. A negative step is raised to 0 first, since
    // converting a negative float to an unsigned type is undefined.
    if (camera) camera->Update(uint64_t(std::max(dt, 0.0f)));
    machine.Update(dt);
    game.GetCharacterUpdater().Update(dt);
}

// Unlike SelectMissionFromMap, this stores the id for GetSelectedId and does not notify the
// machine.
void CampaignMapMode::SelectMission(const std::string& nodeId) {
    game.GetCampaign().SelectMission(nodeId);
    selectedId = nodeId;
}

void CampaignMapMode::SelectMissionFromMap(const std::string& nodeId, bool playSound) {
    game.GetCampaign().SelectMission(nodeId);
    // The card shows the mission selected before, so it is closed before the machine reacts to the
    // new one.
    CloseCombatSummary();
    machine.OnMissionSelected(playSound);
}

std::string CampaignMapMode::GetCurrentSpot() const {
    return revealedSpots.empty() ? std::string() : revealedSpots.back();
}

std::string CampaignMapMode::GetLastSpot() const {
    // With fewer than two spots the last one is the current one, which callers can take as no path
    // to show.
    if (revealedSpots.size() < 2) return GetCurrentSpot();
    return revealedSpots[revealedSpots.size() - 2];
}

bool CampaignMapMode::HandleInput(twf::CoreEvent* event) {
    if (!inputEnabled || !event) return false;
    const bool touch = event->type == twf::IET_TOUCHPAD_BEGAN || event->type == twf::IET_TOUCHPAD_MOVED ||
                       event->type == twf::IET_TOUCHPAD_ENDED;
    // The cast to TouchGesture relies on the type test above.
    if (touch && static_cast<const TouchGesture*>(event)->kind == TouchGesture::TAP) {
        const auto* gesture = static_cast<const TouchGesture*>(event);
        lumora::scene::CSceneManager* scene = game.GetSceneManager();
        lumora::scene::CSceneCollider* collider = scene ? scene->getSceneCollisionManager() : nullptr;
        const NodePtr hit =
            collider ? PickSceneNodeAt(*collider, gesture->x, gesture->y, kMarkerPickId) : nullptr;
        // Climbs from the picked box to the marker and on to the mission node, whose name is the
        // mission's node id. The box therefore has to be a direct child of the marker's root.
        lumora::scene::ISceneNode* marker = hit ? hit->getParent() : nullptr;
        lumora::scene::ISceneNode* missionNode = marker ? marker->getParent() : nullptr;
        if (missionNode) SelectMissionFromMap(missionNode->getName(), true);
        // A tap is taken even when it hits no marker.
        return true;
    }
    if (event->type != twf::IET_TOUCHPAD_MOVED || !panningEnabled || !camera) return false;
    // A drag dismisses the card and the selection effect before the camera gets the event.
    CloseCombatSummary();
    machine.StopSelectionFx();
    if (GestureManager* gestures = game.GetGestureManager()) gestures->PushInputLayer(camera.get());
    return camera->OnInput(event) != 0;
}

// Wraps at both ends: with A, B, C revealed, next from C gives A and previous from A gives C. If
// the selected mission is not in the list, previous gives the last spot and next gives nothing.
std::string CampaignMapMode::NeighbourSpot(bool next) const {
    const CampaignMissions::MissionPtr selected = game.GetCampaign().GetSelectedMission();
    if (revealedSpots.size() < 2 || !selected) return std::string();
    const auto found = std::find(revealedSpots.begin(), revealedSpots.end(), selected->nodeId);
    if (found == revealedSpots.end()) return next ? std::string() : revealedSpots.back();
    if (next) return found + 1 == revealedSpots.end() ? revealedSpots.front() : *(found + 1);
    return found == revealedSpots.begin() ? revealedSpots.back() : *(found - 1);
}

bool CampaignMapMode::onEvent(twf::CoreEvent& event) {
    twf::App* app = twf::App::getInstance();
    // The type is compared before the cast below, which is valid only for this event class.
    if (!app || event.type != engine::swf::FlashScriptCommandEvent::GetType(app->getEventManager()))
        return false;
    const auto& command = static_cast<const engine::swf::FlashScriptCommandEvent&>(event);
    if (command.GetCommand() != "Campaign") return false;
    const std::string argument = command.GetArgument();
    if (argument != "NextMission" && argument != "PreviousMission") return false;
    const std::string id = NeighbourSpot(argument == "NextMission");
    if (!id.empty()) SelectMissionFromMap(id, false);
    // Returns false even after acting on the command, as on the other paths.
    return false;
}
