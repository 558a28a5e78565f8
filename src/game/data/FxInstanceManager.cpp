#include "game/data/FxInstanceManager.h"

#include "core/memory/GameNew.h"

namespace {

FxInstanceManager* instance = nullptr;

} // namespace

FxInstanceManager* FxInstanceManager::GetInstance() {
    return instance;
}

FxInstanceManager* FxInstanceManager::Create() {
    if (!instance) instance = GAME_NEW FxInstanceManager();
    return instance;
}

void FxInstanceManager::Destroy() {
    delete instance;
    instance = nullptr;
}

void FxInstanceManager::Init(ManagerRegistry& managers, lumora::scene::CSceneManager* scene) {
    managers_ = &managers;
    scene_ = scene;
}

void FxInstanceManager::SpawnAt(const std::string& templateName, const lumora::core::vector3df& position) {
    spawned_.push_back({templateName, position});
}
