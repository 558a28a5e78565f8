#pragma once

#include "game/behaviors/Behaviour.h"
#include "game/behaviors/MonsterAIControllers.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/scene/EmptySceneNode.h"

#include <memory>

namespace benchcommon {

constexpr float kNeedInterval = 60.0f;
constexpr float kNeedSeconds = 1.0e9f; // the need runs for the whole benchmark

// An adult whose controller has started its first need, running for the whole benchmark.
inline MonsterInstancePtr AdultWithARunningNeed(const std::shared_ptr<MonsterTemplate>& monsterTemplate) {
    MonsterInstancePtr monster(new MonsterInstance(monsterTemplate));
    monster->SetSceneNode(new lumora::scene::CEmptySceneNode(0));
    monster->SetEvolutionLevel(MonsterTemplate::ADULT_1);
    const auto controller = AdultAIControllerBehaviour::Create();
    monster->AddBehaviour(controller);
    controller->ClearCountdown();
    monster->Update(0.0f); // the controller gives the first need
    if (auto* need = dynamic_cast<Behaviour*>(controller->GetCurrent().get())) {
        need->SetDuration(kNeedSeconds);
        need->ResetTimer();
        need->SetState(Behaviour::InProgress);
    }
    return monster;
}

} // namespace benchcommon
