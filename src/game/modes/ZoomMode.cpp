#include "game/modes/ZoomMode.h"

#include "game/monsters/MonsterInstance.h"

ZoomMode::ZoomMode(std::shared_ptr<CameraManager> cameras) : CameraInputMode(std::move(cameras)) {}

ZoomMode::~ZoomMode() = default;

void ZoomMode::SetMonster(boost::intrusive_ptr<MonsterInstance> monster) {
    monster_ = std::move(monster);
}
