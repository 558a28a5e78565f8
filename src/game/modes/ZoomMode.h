#pragma once

#include "core/events/EventDispatcher.h"
#include "core/events/ListenerSet.h"
#include "game/data/ModeId.h"
#include "game/modes/MemberTimer.h"
#include "game/modes/MonsterCloseUpController.h"
#include "game/modes/WorldInteractionMode.h"

class MonsterEvent;

// The close-up of one monster (mode 2): the camera orbits it, the monster info panel shows, and its
// close-up controller takes the touches as the top input layer while the mode lasts. On a visited
// island only the close-up itself runs: the island's other monsters stand still.
class ZoomMode : public WorldInteractionMode {
public:
    using MonsterPtr = boost::intrusive_ptr<MonsterInstance>;
    using Listeners = ListenerSet<ZoomMode*>;
    static constexpr float kRefreshSeconds = 2.0f;
    // The render layers of the zoomed monster while shown apart, and back among the rest.
    static constexpr int32_t kCloseUpLayer = 10;
    static constexpr int32_t kSceneLayer = 3;

    // The home island's close-up, or a visit's: a visit's shows the visitor bar, leaves the island's
    // animations and the monster's timers alone, and only a neighbour visit shows the care bar.
    enum class Island { Home, NeighbourVisit, RandomVisit };

    ZoomMode(GameServices& game, std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
             InputReceiver* touchFollow, Island island = Island::Home);
    ~ZoomMode() override;
    int32_t GetId() const override { return kZoomMode; }

    // The target must be set before; without one the visit shows nothing.
    void Enter() override;
    void Exit() override;
    void Update(float seconds) override;
    // The input goes to the layer Enter pushed.
    bool HandleInput(twf::CoreEvent*) override { return false; }

    void SetCloseUpTarget(const MonsterPtr& monster) { closeUp_.SetTarget(monster.get()); }
    const MonsterPtr& GetMonster() const { return closeUp_.GetMonsterRef(); }
    MonsterCloseUpController& GetCloseUpController() { return closeUp_; }
    // Told when the mode is entered, and when it is left.
    Listeners& GetZoomListeners() { return zoomListeners_; }
    Listeners& GetUnzoomListeners() { return unzoomListeners_; }
    const MemberTimer<ZoomMode>& GetRefreshTimer() const { return refreshTimer_; }

    // The panel refreshed while the monster's timer runs.
    void RefreshMonsterInfo(float seconds);
    bool OnMonsterChanged(MonsterEvent* event);

private:
    void SetUpCloseUpCamera(MonsterInstance& monster);
    // While on, the scene draws render layer 10 apart from the rest.
    void SetCloseUpRendering(bool on) const;
    // The care bar of the monster's need, when it has one.
    static bool PrepareCareBar(MonsterInstance& monster);
    void ScheduleNeedNotification(MonsterInstance& monster);
    void SetRenderLayer(MonsterInstance& monster, int32_t layer, int64_t firstKindLevel,
                        int64_t secondKindLevel);

    bool IsVisit() const { return island_ != Island::Home; }
    void ExitHome(const MonsterPtr& monster);

    Island island_;
    InputReceiver* touchFollow_;
    MonsterCloseUpController closeUp_;
    bool entered_ = false; // Enter had a monster to show
    bool refreshAtZero_ = false;
    MemberTimer<ZoomMode> refreshTimer_;
    GameEventListenerPtr monsterListener_;
    NodePtr anchor_;
    Listeners zoomListeners_;
    Listeners unzoomListeners_;
};

// A visit's close-up of one of the visited island's monsters.
class VisitZoomMode : public ZoomMode {
public:
    VisitZoomMode(GameServices& game, std::shared_ptr<CameraManager> cameras, PickupObjectManager* pickups,
                  InputReceiver* touchFollow, bool randomVisit)
        : ZoomMode(game, std::move(cameras), pickups, touchFollow,
                   randomVisit ? Island::RandomVisit : Island::NeighbourVisit) {}
};
