#include "engine/postfx/PostEffects.h"

#include "core/memory/GameNew.h"

namespace {

PostEffects* instance = nullptr;

} // namespace

PostEffects* PostEffects::GetInstance() {
    return instance;
}

PostEffects* PostEffects::Create(lumora::video::IVideoDriver* driver) {
    Destroy();
    instance = GAME_NEW PostEffects(driver);
    return instance;
}

void PostEffects::Destroy() {
    delete instance;
    instance = nullptr;
}
