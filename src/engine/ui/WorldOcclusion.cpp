#include "engine/ui/WorldOcclusion.h"

#include "lumora/video/IVideoDriver.h"
#include "plume/render/FrameOccluders.h"
#include "plume/render/RenderHandler.h"

#include <algorithm>

namespace {

constexpr size_t kPointFloats = 2;

plume::FrameOccluders* recorder() {
    plume::RenderHandler* handler = plume::getRenderHandler();
    return handler ? handler->getFrameOccluders() : nullptr;
}

} // namespace

bool WorldOcclusion::DrawBeforeWorld(lumora::video::IVideoDriver& driver) {
    if (!repeated_ || last_.empty()) return false;
    driver.drawDepthOccluders(last_.data(), uint32_t(last_.size() / kPointFloats));
    return true;
}

void WorldOcclusion::BeginInterface() {
    if (plume::FrameOccluders* occluders = recorder()) occluders->begin();
}

bool WorldOcclusion::EndInterface(bool drewBefore) {
    plume::FrameOccluders* occluders = recorder();
    if (!occluders) {
        Forget();
        return false;
    }
    occluders->end();
    const plume::array<float>& now = occluders->points();
    repeated_ = size_t(now.size()) == last_.size() && std::equal(now.begin(), now.end(), last_.begin());
    if (!repeated_) last_.assign(now.begin(), now.end());
    return drewBefore && !repeated_;
}

void WorldOcclusion::Forget() {
    last_.clear();
    repeated_ = false;
}
