// The game script API's language, camera, state, monster, gameplay, sound and shop functions.
#include "core/localization/LocalizationService.h"
#include "core/services/GameServices.h"
#include "engine/camera/CameraManager.h"
#include "engine/camera/GameCamera.h"
#include "engine/ui/ScriptEvent.h"
#include "engine/ui/UiFlags.h"
#include "game/economy/PlayerProfile.h"
#include "game/modes/GameMode.h"
#include "game/modes/PickupObjectManager.h"
#include "game/modes/SceneNodes.h"
#include "game/monsters/MonsterInstance.h"
#include "game/scripting/GameScriptApiGroups.h"
#include "game/scripting/LuaScript.h"
#include "game/scripting/ScriptApi.h"
#include "game/scripting/ScriptLists.h"
#include "game/tutorial/TutorialActions.h"
#include "game/ui/GameGlueHelpers.h"
#include "game/uilink/UiCommands.h"
#include "lumora/scene/ISceneNode.h"

namespace {

// May be null, so each function here that needs the game tests it and falls back to doing nothing
// or to answering 0 or false.
GameServices* Game() {
    return GameServices::Get();
}

GameMode* CurrentMode() {
    GameServices* game = Game();
    return game ? game->GetGameMode() : nullptr;
}

// Null as soon as the game, its mode or the camera manager is absent. The pointer is borrowed:
// callers fetch it anew at each call and do not keep it.
CameraManager* CurrentCameras() {
    GameMode* mode = CurrentMode();
    return mode ? mode->GetCameraManager().get() : nullptr;
}

// The one function that reaches the Game through the script's API context.
void ChangeLanguage(ScriptArgs& args, ScriptResult&, void* context) {
    const int32_t language = LocalizationService::GetLanguageIndexByName(args.GetText(0));
    // The context is the LuaScript that RegisterGameScriptApi passed, and its apiContext must
    // point to a ScriptApi. Neither cast is checked, so a script given another type of context
    // must not get this API.
    auto* api = static_cast<ScriptApi*>(static_cast<LuaScript*>(context)->apiContext);
    GameServices* game = api ? api->GetGame() : nullptr;
    // Without a ScriptApi, a game or its localization the call ends here and the language stays as
    // it is.
    if (LocalizationService* texts = game ? game->GetLocalizationService() : nullptr)
        texts->LoadLanguage(language);
}

constexpr ScriptApiEntry kLanguageEntries[] = {
    {"Configuration_ChangeLanguage", ChangeLanguage},
};

void DisableZoom(ScriptArgs&, ScriptResult&, void*) {
    SetZoomAllowed(false);
}

void EnableZoom(ScriptArgs&, ScriptResult&, void*) {
    SetZoomAllowed(true);
}

// Panning is switched through the tutorial's camera control, zoom through a flag of its own, so a
// script that wants both off has to call both functions.
void DisablePanning(ScriptArgs&, ScriptResult&, void*) {
    tutorial::SetCameraControlEnabled(false);
}

void EnablePanning(ScriptArgs&, ScriptResult&, void*) {
    tutorial::SetCameraControlEnabled(true);
}

void IsInAnimatedSequence(ScriptArgs&, ScriptResult& result, void*) {
    const CameraManager* cameras = CurrentCameras();
    // Without cameras the answer is false, so a script that waits for a sequence to end is not
    // held up.
    result.AddBool(cameras && cameras->IsInAnimatedSequence());
}

// The world camera follows a new empty node at the point; the script API keeps it.
void SetTargetPosition(ScriptArgs& args, ScriptResult&, void* context) {
    const lumora::core::vector3df point(args.Get(0).AsNumber(), args.Get(1).AsNumber(),
                                        args.Get(2).AsNumber());
    auto* api = static_cast<ScriptApi*>(static_cast<LuaScript*>(context)->apiContext);
    CameraManager* cameras = CurrentCameras();
    GameCamera* camera = cameras ? cameras->GetGameCamera() : nullptr;
    // Tested before the node is made, so a call that cannot be carried out leaves the former
    // target both in the script API and on the camera.
    if (!api || !camera) return;
    boost::intrusive_ptr<lumora::scene::ISceneNode> target = MakeEmptyNode();
    // The node gets its place before the camera is given it; otherwise the camera could start
    // towards the node's initial position.
    target->setPosition(point);
    api->SetCameraTarget(target);
    camera->SetTarget(target);
}

// Without a camera the value is dropped, not kept for a camera that comes later.
void SetZoom(ScriptArgs& args, ScriptResult&, void*) {
    CameraManager* cameras = CurrentCameras();
    if (GameCamera* camera = cameras ? cameras->GetGameCamera() : nullptr)
        camera->SetZoom(args.Get(0).AsNumber());
}

void PauseSimulation(ScriptArgs& args, ScriptResult&, void*) {
    SetSimulationPaused(args.Get(0).AsBool());
}

// The gameplay state hands itself over to the named file in the next frame, not during this call.
void ChangeScript(ScriptArgs& args, ScriptResult&, void*) {
    engine::swf::ScriptEvent(engine::swf::ScriptEvent::kChangeScript, args.GetText(0).c_str()).Post();
}

// Simulation_Pause and State_ChangeScript stand in the same run as the camera functions because
// they follow them in the registration order.
constexpr ScriptApiEntry kCameraAndStateEntries[] = {
    {"Camera_DisableZoom", DisableZoom},
    {"Camera_EnableZoom", EnableZoom},
    {"Camera_DisablePanning", DisablePanning},
    {"Camera_EnablePanning", EnablePanning},
    {"Camera_IsInAnimatedSequence", IsInAnimatedSequence},
    {"Camera_SetTargetPosition", SetTargetPosition},
    {"Camera_SetZoom", SetZoom},
    {"Simulation_Pause", PauseSimulation},
    {"State_ChangeScript", ChangeScript},
};

// Monsters made by scripts have the plain spawn kind; the angle is read from exactly five arguments.
constexpr int32_t kScriptSpawnKind = 0;
constexpr size_t kArgumentsWithAngle = 5;

// Spawns the monster, looks it up again by its id and places it in a habitat. The script gets the
// id, which it can pass to the other Monster_ functions.
void CreateMonster(ScriptArgs& args, ScriptResult& result, void*) {
    const std::string templateId = args.GetText(0);
    const int32_t evolutions = args.Get(1).AsInt();
    const float x = args.Get(2).AsNumber();
    const float z = args.Get(3).AsNumber();
    // With four arguments the angle is 0, and with six as well; only a count of five makes the
    // fifth one count.
    const float angle = args.Count() == kArgumentsWithAngle ? args.Get(4).AsNumber() : 0.0f;
    std::string id;
    // The script gives x and z only; the height is fixed at 0.
    SpawnMonster(id, templateId, evolutions, x, 0.0f, z, angle, kScriptSpawnKind);
    // The spawn leaves an id, not a pointer, hence the search. The intrusive pointer holds a
    // reference while the monster is being placed.
    const boost::intrusive_ptr<MonsterInstance> monster = FindMonster(id);
    GameMode* mode = CurrentMode();
    // Without a monster or a mode only the placing is left out; the id is returned either way.
    if (monster && mode) mode->PlaceMonsterInHabitat(monster.get());
    result.AddString(id.c_str());
}

void FindFirstAvailable(ScriptArgs&, ScriptResult& result, void*) {
    result.AddString("12345678-1234-1234-1234-123456789012");
}

void AddNeed(ScriptArgs& args, ScriptResult&, void*) {
    AddMonsterNeed(args.GetText(0), args.GetText(1));
}

void SetInteractive(ScriptArgs& args, ScriptResult&, void*) {
    SetMonsterInteractive(args.GetText(0), args.Get(1).AsBool());
}

void ClearAllBehaviours(ScriptArgs& args, ScriptResult&, void*) {
    ClearMonsterBehaviours(args.GetText(0));
}

constexpr ScriptApiEntry kMonsterEntries[] = {
    {"Monster_Create", CreateMonster},
    {"Monster_FindFirstAvailable", FindFirstAvailable},
    {"Monster_AddNeed", AddNeed},
    {"Monster_SetInteractive", SetInteractive},
    {"Monster_ClearAllBehaviours", ClearAllBehaviours},
};

void AllowAutomaticRewardCollection(ScriptArgs& args, ScriptResult&, void*) {
    SetAutoRewardCollectionAllowed(args.Get(0).AsBool());
}

void GetUnclaimedRewardCount(ScriptArgs&, ScriptResult& result, void*) {
    GameMode* mode = CurrentMode();
    // Answers 0 without a mode, so the script can compare the result without testing for nil.
    result.AddInt(mode ? int32_t(mode->GetPickups().GetWaitingCount()) : 0);
}

void AllowAccelerateNeeds(ScriptArgs& args, ScriptResult&, void*) {
    SetNeedAccelerationAllowed(args.Get(0).AsBool());
}

// Soft and hard balances, then two places that are always 0.
void GetPlayerResources(ScriptArgs&, ScriptResult& result, void*) {
    GameServices* game = Game();
    const game::player::PlayerProfile* profile = game ? game->GetPlayerProfile() : nullptr;
    // Four numbers are returned even without a profile, all of them 0 then, so a script that
    // assigns four variables finds no nil among them.
    result.AddInt(profile ? profile->softAccount.GetBalance() : 0);
    result.AddInt(profile ? profile->hardAccount.GetBalance() : 0);
    result.AddInt(0);
    result.AddInt(0);
}

void GetLevel(ScriptArgs&, ScriptResult& result, void*) {
    result.AddInt(GetPlayerLevel());
}

// The flag goes to the tutorial's switch for interaction with the world, so a change to that
// switch also changes what this call allows.
void AllowMonstersToBeMoved(ScriptArgs& args, ScriptResult&, void*) {
    tutorial::SetWorldInteractionEnabled(args.Get(0).AsBool());
}

void GetTotalMonsterCount(ScriptArgs&, ScriptResult& result, void*) {
    result.AddInt(GetMonsterCount());
}

void AllowPlayerLevelUp(ScriptArgs& args, ScriptResult&, void*) {
    SetPlayerLevelUpAllowed(args.Get(0).AsBool());
}

// Posts a UI command, whereas SetZoom acts on the camera directly.
void ForceUnzoom(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ReturnToCareMode{});
}

void PlaySound(ScriptArgs& args, ScriptResult&, void*) {
    PlaySoundEvent(args.GetText(0));
}

// The sound's name comes first, then its x, y and z as arguments two to four.
void PlaySound3D(ScriptArgs& args, ScriptResult&, void*) {
    const std::string name = args.GetText(0);
    PlaySoundEvent3D(name, args.Get(1).AsNumber(), args.Get(2).AsNumber(), args.Get(3).AsNumber());
}

// In the shop's commands a set flag means locked and a cleared one unlocked, for all items here
// and for a single one in LockProduct and UnlockProduct.
void LockAllProducts(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ShopSetAllItemFlags{});
}

// Posts the command for the level flags, which is separate from the one for the item flags; no
// argument is read.
void UnlockAllProductsFromLevel(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ClearShopLevelFlags{});
}

void UnlockAllProducts(ScriptArgs&, ScriptResult&, void*) {
    PostCommand(uicommand::ShopClearAllItemFlags{});
}

void LockProduct(ScriptArgs& args, ScriptResult&, void*) {
    PostCommand(uicommand::ShopSetItemFlag{args.GetText(0)});
}

void UnlockProduct(ScriptArgs& args, ScriptResult&, void*) {
    PostCommand(uicommand::ShopClearItemFlag{args.GetText(0)});
}

// The argument names a category here, not a product as in UnlockProduct.
void UnlockAllProductsInCategory(ScriptArgs& args, ScriptResult&, void*) {
    PostCommand(uicommand::UnlockShopCategory{args.GetText(0)});
}

// Sounds and the shop share this run with the gameplay functions, since they follow them in the
// registration order. The script's name can differ from the function's: Gameplay_GetPlayerLevel is
// GetLevel.
constexpr ScriptApiEntry kGameplayEntries[] = {
    {"Gameplay_AllowAutomaticRewardCollection", AllowAutomaticRewardCollection},
    {"Gameplay_GetUnclaimedRewardCount", GetUnclaimedRewardCount},
    {"Gameplay_AllowAccelerateNeeds", AllowAccelerateNeeds},
    {"Gameplay_GetPlayerResources", GetPlayerResources},
    {"Gameplay_GetPlayerLevel", GetLevel},
    {"Gameplay_AllowMonstersToBeMoved", AllowMonstersToBeMoved},
    {"Gameplay_GetTotalMonsterCount", GetTotalMonsterCount},
    {"Gameplay_AllowPlayerLevelUp", AllowPlayerLevelUp},
    {"Gameplay_ForceUnzoom", ForceUnzoom},
    {"Sound_Play", PlaySound},
    {"Sound_Play3D", PlaySound3D},
    {"Store_LockAllProducts", LockAllProducts},
    {"Store_UnlockAllProductsFromLevel", UnlockAllProductsFromLevel},
    {"Store_UnlockAllProducts", UnlockAllProducts},
    {"Store_LockProduct", LockProduct},
    {"Store_UnlockProduct", UnlockProduct},
    {"Store_UnlockAllProductsInCategory", UnlockAllProductsInCategory},
};

} // namespace

// Each group must keep external linkage, which it has through the extern declarations in the
// header, because RegisterGameScriptApi reads it from another source. The tables are constant
// expressions, so the groups are ready before any code runs.
const ScriptApiGroup kLanguageApi = MakeGroup(kLanguageEntries);
const ScriptApiGroup kCameraAndStateApi = MakeGroup(kCameraAndStateEntries);
const ScriptApiGroup kMonsterApi = MakeGroup(kMonsterEntries);
const ScriptApiGroup kGameplayApi = MakeGroup(kGameplayEntries);
