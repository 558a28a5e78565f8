#include "game/goals/GoalManager.h"

GoalManager& GoalManager::GetInstance() {
    static GoalManager manager;
    return manager;
}
