#pragma once

#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector3d.h"

#include <cstdint>
#include <functional>
#include <string>

class AchievementAccess;
class CampaignMissions;
class CharacterUpdater;
class DialogQueue;
class ElementTable;
class ColladaSceneLoader;
class FriendGifts;
class FriendMail;
class FriendManager;
class GameAudio;
class GameMode;
class GameplayState;
class GoalProgress;
struct GameOptions;
class GestureManager;
class HelpPopupBlocker;
class Hud;
class InGameAppStore;
class InputReceiver;
struct LandExpansionPrices;
class LocalizationService;
class LotteryBell;
class LotteryDraws;
class ManagerRegistry;
class MissionSelection;
class MenuManager;
class MonsterNotifications;
class MonsterProps;
class NameCensor;
class PackManager;
class SaveArchive;
class ScriptApi;
class Shop;
class ShopAccess;
class SocialConnection;
class TutorialProgress;
struct TutorialSwitches;
class UiQueries;
class UsageTimers;
class WorldEffects;
namespace game::player {
class PlayerProfile;
}
namespace lumora::scene {
class CSceneManager;
}

// The few services of the running game that its parts call back: the Game implements it, so that
// the engine's and the game's code reach the Game's members without knowing the Game.
class GameServices {
public:
    // The running game's services; null while no Game is the application.
    static GameServices* Get();

    virtual GameMode* GetGameMode() const = 0;
    // The same state as the folders below the modes see it; null without one.
    virtual GameplayState* GetGameplayState() const = 0;
    virtual Hud* GetHud() const = 0;
    virtual MenuManager* GetMenuManager() const = 0;
    // The HUD's and the menus' modal dialogs, one on screen at a time.
    virtual DialogQueue& GetDialogQueue() = 0;
    // What the folders below the screens ask of them.
    virtual UiQueries& GetUiQueries() = 0;
    virtual game::player::PlayerProfile* GetPlayerProfile() const = 0;
    virtual Shop* GetShop() const = 0;
    // What the goals and the tutorial read and change of the shop's listing.
    virtual ShopAccess& GetShopAccess() = 0;
    virtual GameAudio* GetGameAudio() const = 0;
    // The play-time counters saved with the game.
    virtual UsageTimers& GetUsageTimers() = 0;
    virtual FriendManager* GetFriendManager() const = 0;
    virtual GestureManager* GetGestureManager() const = 0;
    virtual LocalizationService* GetLocalizationService() const = 0;
    virtual ColladaSceneLoader& GetSceneLoader() = 0;
    virtual lumora::scene::CSceneManager* GetSceneManager() const = 0;
    virtual ManagerRegistry& GetManagers() = 0;
    virtual CharacterUpdater& GetCharacterUpdater() = 0;
    virtual PackManager& GetPackManager() = 0;
    virtual GameOptions& GetOptions() = 0;
    // The elements' bonus multipliers against each other.
    virtual ElementTable& GetElementTable() = 0;
    // The gift lottery's bell on the home island and its draws.
    virtual LotteryBell& GetLotteryBell() = 0;
    virtual LotteryDraws& GetLotteryDraws() = 0;
    // The campaign's missions and the player's way through them; the selected one for the fights.
    virtual CampaignMissions& GetCampaign() = 0;
    virtual MissionSelection& GetMissionSelection() = 0;
    // The player's inbox of friends' messages and gifts.
    virtual FriendMail& GetFriendMail() = 0;
    // The log-ins on the social providers, for the whole life of the Game.
    virtual SocialConnection& GetSocialConnection() = 0;
    // The gifts friends send each other, and the land expansion steps' prices.
    virtual const FriendGifts& GetFriendGifts() const = 0;
    virtual const LandExpansionPrices& GetLandPrices() const = 0;
    // The playing effects.
    virtual WorldEffects& GetEffects() = 0;
    // The monsters' stands and carriers.
    virtual MonsterProps& GetMonsterProps() = 0;
    // The monsters' notifications; null while notifications are disabled.
    virtual MonsterNotifications* GetMonsterNotifications() = 0;
    // The words a monster's name may not hold.
    virtual const NameCensor& GetNameCensor() const = 0;
    // The new player's tutorial.
    virtual TutorialProgress& GetTutorial() = 0;
    // The home island's switches the tutorial turns off and on.
    virtual TutorialSwitches& GetTutorialSwitches() = 0;
    // The goal chains.
    virtual GoalProgress& GetGoals() = 0;
    // Takes the input while a goal task's help pop-up is open.
    virtual HelpPopupBlocker& GetHelpPopupBlocker() = 0;
    // The input layer a close-up's stroke pushes until the finger lifts.
    virtual InputReceiver& GetStrokeGuard() = 0;
    // The achievements, in record order.
    virtual AchievementAccess& GetAchievements() = 0;
    virtual bool IsRunningOnIPad() = 0;
    // The gameplay state's kind (0 before one is loaded) and the developer's time scale.
    virtual int32_t GetGameStateKind() const = 0;
    virtual float GetTimeScale() const = 0;
    virtual void SetTimeScale(float scale) = 0;
    // The gameplay state and the player's profile advance by that much game time at once.
    virtual void SkipTime(float seconds) = 0;

    // Loading, saving and the islands the game modes load. Loaded: the start-up sequence has run.
    virtual bool IsLoaded() const = 0;
    virtual void SkipLoadingStep() = 0;
    virtual bool HasSaveGame() const = 0;
    // A save game whose island read, in the save or its backup: otherwise the new game's island is
    // laid out.
    virtual bool HasSavedIsland() const = 0;
    virtual void LockSave() = 0;
    virtual bool UnlockSave() = 0;
    virtual void SaveGame(bool now, bool upload) = 0;
    // The player's island, name and picture for friends; each callback learns whether it was sent.
    using UploadCallback = std::function<void(bool sent)>;
    virtual void UploadIsland(const UploadCallback& callback) = 0;
    virtual void UploadPlayerName(const UploadCallback& callback) = 0;
    virtual void UploadAvatar(const UploadCallback& callback) = 0;
    virtual void LoadGame() = 0;
    // Tells the player about the content pack: its download running, ready to install, or offered.
    virtual void RequestPack(const std::string& name) = 0;
    // False when the friend's island is damaged: the visit then holds none of its instances.
    virtual bool LoadVisitedIsland(SaveArchive& archive) = 0;
    // The gameplay state of the kind, built at the start of the next frame.
    virtual void RequestGameStateChange(int32_t kind, bool flag) = 0;
    // At the end of the frame: a restart, the development save of items and buildings at the next start,
    // the local saved data erased.
    virtual void RequestReset() = 0;
    virtual void RequestReloadItemsBuildings() = 0;
    virtual void RequestWipe() = 0;
    // The API context of the gameplay states' scripts.
    virtual ScriptApi& GetScriptApi() = 0;

    // Asks the platform for permission to send push notifications unless the player was asked; the
    // prompt's end sends requirement 83.
    virtual void ShowPushNotificationPrompt() = 0;

    // The application shell's promotion link and monster-name field.
    virtual void BuildPromotionLink(std::string& result, const std::string& linkTemplate,
                                    const std::string& category, const std::string& promotedGame) = 0;
    virtual void StartEditingMonsterName(const std::string& name) = 0;
    // The maker's promotion browser over the game's view, in a language of its own numbering.
    virtual void OpenPromotionBrowser(int32_t languageIndex) = 0;
    // The application shell's ads while a menu of the options shows.
    virtual void StartAds() = 0;
    virtual void EndAds() = 0;
    // The options menu's ad banner, hidden as the menu closes.
    virtual void HideAdBanner() = 0;
    // The menus' ad banner shown (it waits for the network), and hidden and shown again for a new
    // language.
    virtual void ShowAdBanner() = 0;
    virtual void RestartAdBanner() = 0;
    // The cash shop's purchase client, its free-cash offer of the ads redirector and the platform's
    // rewarded offers.
    virtual InGameAppStore& GetAppStore() = 0;
    virtual bool HasFreeCash() = 0;
    virtual void ShowFreeCashOffers() = 0;
    virtual void EndEditingMonsterName() = 0;

    // The platform's one-button alert; an empty button text shows the localized "OK".
    virtual void ShowNativeAlert(const std::string& message, const std::string& button) = 0;
    // The same under a title (none when empty), with the localized "OK".
    virtual void ShowTitledAlert(const std::string& message, const std::string& title) = 0;
    // The length of the last frame in milliseconds, from the application's frame timer.
    virtual uint64_t GetFrameTime() = 0;

    // Counts the open full-screen menus; while one is open the world's sounds are faded out.
    virtual void SetFullScreenMenuOpen(bool open) = 0;

    // The screen pixel at which the active camera sees a world position.
    virtual void WorldToScreen(lumora::core::vector2di& out, const lumora::core::vector3df& position) = 0;

    // The island's fog (none) and clouds, after a mode that changed them.
    virtual void ResetFog() = 0;
    virtual void ResetClouds() = 0;

protected:
    ~GameServices() = default;
};
