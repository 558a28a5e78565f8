#include "lumora/collada/AnimationStreamingManager.h"

namespace lumora {
namespace collada {
namespace {

CAnimationStreamingManager* instance = nullptr;

} // namespace

CAnimationStreamingManager::CAnimationStreamingManager(CDeviceStub* device) : device_(device) {
    instance = this;
}

CAnimationStreamingManager::~CAnimationStreamingManager() {
    if (instance == this) instance = nullptr;
}

CAnimationStreamingManager* CAnimationStreamingManager::getInstance() {
    return instance;
}

} // namespace collada
} // namespace lumora
