#include "engine/postfx/PostEffects.h"

#include "core/memory/GameNew.h"

namespace {

PostEffects* instance = nullptr;

} // namespace

PostEffects* PostEffects::GetInstance() {
    return instance;
}

PostEffects* PostEffects::Create(lumora::video::IVideoDriver* driver) {
    return Install(GAME_NEW PostEffects(driver));
}

PostEffects* PostEffects::Install(PostEffects* replacement) {
    Destroy();
    instance = replacement;
    return instance;
}

void PostEffects::Destroy() {
    delete instance;
    instance = nullptr;
}
