#pragma once

#include "core/services/GameStateKind.h"
#include "game/modes/GameMode.h"
#include "game/modes/LoadStepList.h"

#include <memory>

class GameScript;
class VisitIslandMode;
class VisitZoomMode;

// A look at another player's island. It loads one step a frame: the world, its cameras and grid, the
// island view and the close-up, then the visited island from the friend's archive with the tiles its
// owner bought open, its monsters without behaviours and its coin makers without production. A visit never
// writes the visited island into the player's save.
class VisitGameMode : public GameMode {
public:
    explicit VisitGameMode(GameServices& game);
    // The state's modes and input layer go, and the island's instances, effects and props with them.
    ~VisitGameMode() override;

    // One call of the current step, then the loading screen's progress.
    void LoadStep() override;
    bool IsLoaded() const override { return steps_.IsFinished(); }
    // Until loaded, a frame runs one loading step and nothing else.
    void Update(float seconds) override;
    // A script's request to change the script replaces the visit's.
    bool OnEvent(twf::CoreEvent& event) override;
    // Key 68 first returns to the island view; every record then goes to the active mode.
    int32_t OnInput(twf::CoreEvent* record) override;

    int32_t GetStepCount() const { return steps_.GetCount(); }
    int32_t GetStepIndex() const { return steps_.GetIndex(); }
    int32_t GetStepsDone() const { return steps_.GetDone(); }
    int32_t GetStepsTotal() const { return steps_.GetTotal(); }

    // 1 the island view, 2 the close-up; other ids change nothing. The ambience follows the close-up
    // layers, also when the mode is already active.
    void ChangeMode(uint32_t id);
    uint32_t GetCurrentModeId() const { return currentModeId_; }
    // The close-up of the visited monster.
    void ZoomOnMonster(const boost::intrusive_ptr<MonsterInstance>& monster);
    VisitIslandMode* GetIslandView() const { return islandView_.get(); }
    VisitZoomMode* GetZoomView() const { return zoomView_.get(); }
    GameScript& GetScript() { return *script_; }

    // The island could not be read: the visit loads no further and the home island comes back.
    bool HasGivenUp() const { return givenUp_; }

    // The loading steps, in list order; each is done at its first call but the visited island's,
    // which a damaged island never finishes.
    bool ShowLoadingScreenStep();
    bool CreateModes();
    bool ReadVisitedIsland();
    bool OpenLandTiles();
    bool LoadLayouts();
    bool InitScriptStep();
    // The island looks alive but does nothing: no behaviours, no production.
    bool NeutraliseIsland();
    bool PushInputLayer();

protected:
    // The requirement event of the visit, once its input layer is on.
    virtual void SendVisitEvent() = 0;
    virtual bool IsRandomVisit() const = 0;

private:
    // Nothing is saved on the way: the state keeps its save lock until the home island replaces it.
    void GiveUp();
    InteractionMode* ModeOf(uint32_t id) const;

    LoadStepList<VisitGameMode> steps_;
    std::unique_ptr<GameScript> script_;
    std::unique_ptr<VisitIslandMode> islandView_;
    std::unique_ptr<VisitZoomMode> zoomView_;
    uint32_t currentModeId_ = 0;
    bool givenUp_ = false;
};

// A visit to a built-in neighbour's island.
class NeighbourVisitGameMode : public VisitGameMode {
public:
    // The loading screen's download panel shows, empty, from the start.
    explicit NeighbourVisitGameMode(GameServices& game);
    int32_t GetKind() const override { return kNeighbourVisitState; }

protected:
    // Kind 76 with the built-in neighbour's name; another friend sends nothing.
    void SendVisitEvent() override;
    bool IsRandomVisit() const override { return false; }
};

// A visit to another player's island.
class RandomVisitGameMode : public VisitGameMode {
public:
    explicit RandomVisitGameMode(GameServices& game);
    int32_t GetKind() const override { return kRandomVisitState; }

protected:
    // Kind 77 when the visited player is not a neighbour.
    void SendVisitEvent() override;
    bool IsRandomVisit() const override { return true; }
};
