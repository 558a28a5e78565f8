#include "engine/postfx/PostEffects.h"

namespace {

PostEffects* instance = nullptr;

} // namespace

PostEffects* PostEffects::GetInstance() {
    return instance;
}

PostEffects* PostEffects::Create(lumora::video::IVideoDriver* driver) {
    Destroy();
    instance = new PostEffects(driver);
    return instance;
}

void PostEffects::Destroy() {
    delete instance;
    instance = nullptr;
}
