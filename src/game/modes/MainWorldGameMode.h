#pragma once

#include "core/services/GameStateKind.h"
#include "game/data/HomeIslandControls.h"
#include "game/modes/EditModeController.h"
#include "game/modes/GameMode.h"
#include "game/modes/LoadStepList.h"
#include "game/modes/MoveMonsterController.h"

#include <memory>
#include <vector>

class CampaignMapMode;
class CareMode;
class CombatMode;
class EditMode;
class GameScript;
class LotteryMode;
class MonsterEvent;
class MonsterInstance;
class SaveArchive;
class ZoomMode;

// What the care mode fills in before it opens the land purchase prompt.
struct PendingLandPurchase {
    int32_t softPrice = 0;
    int32_t friendPrice = 0;
    int32_t tileX = 0;
    int32_t tileZ = 0;
    LandTileMap* tiles = nullptr;
};

// The player's home island. It loads one step a frame, then runs the island and the active one of
// its six interaction modes, which get every input record after the development keys.
class MainWorldGameMode : public GameMode, public HomeIslandControls {
public:
    using Step = LoadStepList<MainWorldGameMode>::Step;

    // While the game's start-up runs, its loading screen shows and the world steps alone are
    // listed; a later switch home shows its own loading screen around them.
    explicit MainWorldGameMode(GameServices& game);
    ~MainWorldGameMode() override;
    int32_t GetKind() const override { return kHomeIslandState; }
    HomeIslandControls* GetHomeIslandControls() override { return this; }
    const HomeIslandControls* GetHomeIslandControls() const override { return this; }

    // One call of the current step, then the loading screen's progress once the start-up is over.
    void LoadStep() override;
    bool IsLoaded() const override { return steps_.IsFinished(); }
    void Update(float seconds) override;
    bool OnEvent(twf::CoreEvent& event) override;
    // The development keys, then the active mode's input handling, whose answer is the answer.
    int32_t OnInput(twf::CoreEvent* record) override;

    void BuildLoadSteps();
    void BuildFullLoadSteps();
    int32_t GetStepCount() const { return steps_.GetCount(); }
    int32_t GetStepIndex() const { return steps_.GetIndex(); }
    int32_t GetStepsDone() const { return steps_.GetDone(); }
    int32_t GetStepsTotal() const { return steps_.GetTotal(); }

    // 1 care, 2 zoom, 3 edit, 4 combat, 5 campaign map, 7 lottery; other ids change nothing. The
    // ambience follows the mode (the edit mode keeps it), also when the mode is already active.
    void ChangeMode(uint32_t id) override;
    uint32_t GetCurrentModeId() const override { return currentModeId_; }
    CareMode* GetCareMode() const override { return careMode_.get(); }
    ZoomMode* GetZoomMode() const override { return zoomMode_.get(); }
    EditMode* GetEditMode() const { return editMode_.get(); }
    CombatMode* GetCombatMode() const override { return combatMode_.get(); }
    CampaignMapMode* GetCampaignMapMode() const override { return campaignMapMode_.get(); }
    LotteryMode* GetLotteryMode() const override { return lotteryMode_.get(); }
    void SelectCampaignMission(const std::string& nodeId) override;
    void SetCampaignMarkerNode(const std::string& nodeId) override;
    void SetCareIconsShown(bool shown) override;
    void StartTutorialCombat() override;
    void ResumeCombatTutorial() override;
    EditModeController& GetEditController() override { return editController_; }
    MoveMonsterController& GetMoveController() { return moveController_; }
    // The HUD's edit look enters the edit mode, its care look the care mode; a mode already active stays.
    void OnEditModeSwitch(bool edit) override;
    // The island's script: loaded by its loading step, run every frame, told of the monsters' events
    // while the tutorial runs.
    GameScript& GetScript() { return *script_; }

    // The close-up of the monster: the zoom mode's target, then the zoom mode.
    void ZoomOnMonster(const boost::intrusive_ptr<MonsterInstance>& monster) override;
    ListenerSet<ZoomMode*>* GetZoomExitListeners() override;

    // The bought or bag item (action 1 bought) put down with the edit controller, or a monster
    // template's egg on the first free nest (payment 1 bought, 0 from the bag).
    void PlaceNewItem(const std::string& templateId, int32_t action) override;
    bool PlaceNewMonster(const std::string& templateId, int32_t payment);
    bool HasNoFreeNest() const override;
    // The care icon's tap: in the care mode it zooms on the monster (unless zooming on taps is off); in
    // the combat mode an interactive monster's touch listeners hear it, in the zoom mode only the
    // zoomed monster's.
    void OnMonsterTapped(MonsterInstance* monster) override;
    MonsterInstance* GetZoomedMonster() const override;

    // The switches of the tutorial and the script, kept for the modes they reach.
    bool IsLotteryEnabled() const override { return lotteryEnabled_; }
    void SetIslandLotteryEnabled(bool enabled) override;
    void SetZoomModeEnabled(bool enabled) override;
    void SetIslandLandPurchaseEnabled(bool enabled) override;
    // Whether monsters may be carried in the care and the edit mode.
    void SetWorldInteractionEnabled(bool enabled) override;
    void SetItemEditingEnabled(bool enabled) override;
    void SetProductionEnabled(bool enabled) override { productionEnabled_ = enabled; }
    bool IsProductionEnabled() const { return productionEnabled_; }
    // Set by the HUD's social-home button before it asks for the home island: the island's next frame
    // after loading starts the log-in for the neighbours menu instead of its updates.
    static void SetReopenNeighboursMenu(bool reopen);
    static bool IsReopeningNeighboursMenu();
    // Off unless the development setting is on; the combat mode's keys follow.
    void SetDevelopmentKeysEnabled(bool enabled);
    PendingLandPurchase& GetPendingLandPurchase() { return pendingLandPurchase_; }

    // The bought land tiles in stream 1 of the player's save (the stream is selected here).
    LandTileMap& GetLandTiles() override { return GameMode::GetLandTiles(); }
    void SaveLandTiles(SaveArchive& archive) const override;
    void LoadLandTiles(SaveArchive& archive) override;
    // Credits every reward still lying in the world, before the game saves.
    void RemovePickups() override;

    // After the loaded island's first frame, the screen points of its tile covers and signs and of its
    // items are logged at trace level, so that a picture of the island can be checked against its scene.
    void DrawScene() override;
    // Where the land tiles, items, monsters and the lottery bell's touch box lie on the screen, logged
    // (after the first drawn frame once by itself, and whenever a desktop run asks).
    void LogScreenPoints() const override;

    // The loading steps, in list order; each is done at its first call.
    bool DisableInputStep();
    bool ShowLoadingScreenStep();
    bool SubscribeWorldEvents();
    bool CreateModes();
    bool LoadSaveStep();
    bool RefreshLandTiles();
    bool LoadLayouts();
    bool CreateLotteryBell();
    bool InitScriptStep();
    bool InitInstances();
    // The state's layer of input, with the menus' and the HUD's receivers; tracking is on again.
    bool PushInputLayer();
    bool StartGoalsOrTutorial();
    bool PauseStaticParts();

private:
    void AppendStep(Step step) { steps_.Append(step); }
    void AppendWorldSteps();
    // The action of a development key; the gift, fight and mission keys only while the keys are on.
    void RunDevelopmentKey(int32_t key);
    void OnMoneyPurchase(int32_t value);
    void OfferRating();
    void OnRatingAnswer(int32_t answer);
    void CloseLandPurchase();
    void OnMonsterEvent(MonsterEvent* event);
    void OnMonsterAdded(MonsterEvent* event);
    InteractionMode* ModeOf(uint32_t id) const;

    uint32_t currentModeId_ = 0;
    bool zoomEnabled_ = true;
    bool productionEnabled_ = true;
    bool lotteryEnabled_ = true;
    bool developmentKeys_;
    // Whether the first rating answer of this state came below level 6; later answers count as not.
    bool ratingLevelTaken_ = false;
    LoadStepList<MainWorldGameMode> steps_;
    std::unique_ptr<CareMode> careMode_;
    std::unique_ptr<ZoomMode> zoomMode_;
    std::unique_ptr<EditMode> editMode_;
    std::unique_ptr<CombatMode> combatMode_;
    std::unique_ptr<CampaignMapMode> campaignMapMode_;
    std::unique_ptr<LotteryMode> lotteryMode_;
    EventSubscriptions worldSubscriptions_;
    EditModeController editController_;
    MoveMonsterController moveController_;
    PendingLandPurchase pendingLandPurchase_;
    std::unique_ptr<GameScript> script_;
    std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>> bellScenes_;
    bool tilePointsLogged_ = false;
};
