#include "game/data/FxInstanceManager.h"

namespace {

FxInstanceManager* instance = nullptr;

} // namespace

FxInstanceManager* FxInstanceManager::GetInstance() {
    return instance;
}

FxInstanceManager* FxInstanceManager::Create() {
    if (!instance) instance = new FxInstanceManager();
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
