#include "lumora/video/TexturePolicy.h"

#include "lumora/video/ITexture.h"
#include "lumora/video/TextureManager.h"

#include <algorithm>

namespace lumora {
namespace video {

CTexturePolicy::CTexturePolicy(uint32_t budgetBytes, CTextureManager* owner)
    : budget_(new STextureMemoryBudget(budgetBytes, owner)) {}

CTexturePolicy::~CTexturePolicy() {
    delete budget_;
}

uint32_t CTexturePolicy::getCurrentFrame() const {
    return budget_->owner ? budget_->owner->getUseStamp() : 0;
}

bool CTexturePolicy::isResident(ITexture* texture) {
    twf::ScopedReadLock hold(budget_->lock);
    const auto& resident = budget_->resident;
    return std::any_of(
        resident.begin(), resident.end(),
        [texture](const STextureMemoryBudget::SEntry& entry) { return entry.texture == texture; });
}

bool CTexturePolicy::addTexture(ITexture* texture) {
    if (!texture || isResident(texture)) return false;
    const uint32_t bytes = texture->getFullDataSize();
    twf::ScopedWriteLock hold(budget_->lock);
    if (budget_->budget - budget_->used < bytes) return false;
    texture->setLastUseStamp(getCurrentFrame());
    budget_->resident.push_back({texture, bytes});
    budget_->used += bytes;
    return true;
}

void CTexturePolicy::eraseResident(size_t index) {
    budget_->used -= budget_->resident[index].bytes;
    budget_->resident.erase(budget_->resident.begin() + static_cast<std::ptrdiff_t>(index));
}

// The texture manager takes the data out; the texture stays.
void CTexturePolicy::unload(ITexture* texture) {
    if (budget_->owner && texture->isReloadable()) budget_->owner->evictTexture(texture);
}

bool CTexturePolicy::removeTexture(ITexture* texture) {
    if (!texture || !isResident(texture)) return false;
    unload(texture);
    twf::ScopedWriteLock hold(budget_->lock);
    auto& resident = budget_->resident;
    for (size_t i = 0; i < resident.size(); ++i)
        if (resident[i].texture == texture) {
            eraseResident(i);
            return true;
        }
    return false;
}

void CTexturePolicy::forgetTexture(ITexture* texture) {
    twf::ScopedWriteLock hold(budget_->lock);
    auto& resident = budget_->resident;
    for (size_t i = 0; i < resident.size(); ++i)
        if (resident[i].texture == texture) {
            eraseResident(i);
            return;
        }
}

void CTexturePolicy::touchTexture(ITexture* texture) {
    if (texture) texture->setLastUseStamp(getCurrentFrame());
}

bool CTexturePolicy::makeRoom(uint32_t bytes) {
    twf::ScopedWriteLock hold(budget_->lock);
    auto& resident = budget_->resident;
    int64_t needed = int64_t(bytes) + budget_->used - budget_->budget;
    const uint32_t now = getCurrentFrame();
    while (needed > 0) {
        if (resident.empty()) return false;
        // The smallest; the earliest of equal sizes.
        size_t victim = 0;
        for (size_t i = 1; i < resident.size(); ++i)
            if (resident[i].bytes < resident[victim].bytes) victim = i;
        ITexture* texture = resident[victim].texture;
        if (now - texture->getLastUseStamp() < kRecentFrames) return false;
        const uint32_t freed = resident[victim].bytes;
        eraseResident(victim);
        unload(texture);
        needed -= freed;
    }
    return true;
}

uint32_t CTexturePolicy::getUsedBytes() {
    twf::ScopedReadLock hold(budget_->lock);
    return budget_->used;
}

size_t CTexturePolicy::getResidentCount() {
    twf::ScopedReadLock hold(budget_->lock);
    return budget_->resident.size();
}

} // namespace video
} // namespace lumora
