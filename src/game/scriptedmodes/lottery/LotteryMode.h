#pragma once

#include "game/data/ModeId.h"
#include "game/modes/InteractionMode.h"
#include "game/scriptedmodes/lottery/LotteryStateMachine.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

class CharacterUpdater;
class GameSceneManager;
class GameServices;
class ManagerRegistry;

// The lottery as an interaction mode of the home island: its camera scene shows the lottery spot,
// the items and monsters standing on the lottery area are hidden while it lasts, and the lottery
// script runs. Touches of the bell ring it.
class LotteryMode : public InteractionMode {
public:
    explicit LotteryMode(GameServices& game);
    ~LotteryMode() override;

    int32_t GetId() const override { return kLotteryMode; }
    void Enter() override;
    void Exit() override;
    void Update(float seconds) override;
    // Never consumes the record.
    bool HandleInput(twf::CoreEvent* event) override;
    void RingBell() { machine.RingBell(); }

    LotteryStateMachine& GetMachine() { return machine; }
    const std::vector<LotteryStateMachine::NodePtr>& GetHiddenNodes() const { return hiddenNodes; }

private:
    void HideLotteryArea();
    // The scene node of the item or the monster whose model holds the node; none for others.
    LotteryStateMachine::NodePtr OwnerOf(const LotteryStateMachine::NodePtr& hit) const;

    GameServices* game;
    ManagerRegistry* managers;
    CharacterUpdater* characters;
    boost::intrusive_ptr<GameSceneManager> sceneManager;
    LotteryStateMachine machine;
    std::vector<LotteryStateMachine::NodePtr> hiddenNodes;
};
