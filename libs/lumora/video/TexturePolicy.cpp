/*
 * Keeps the full image data of textures within a byte budget by recording which textures are
 * counted and choosing victims when a load needs room. makeRoom reserves nothing: it only lowers
 * the count, and addTexture makes its own fit test under the lock, so it can still refuse
 * afterwards. The lists and the used total change together under the budget's lock. Victims chosen
 * off the frame thread wait in a second list until unloadEvicted takes them.
 */
#include "lumora/video/TexturePolicy.h"

#include "lumora/device/DeviceStub.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/TextureManager.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Thread.h"

#include <algorithm>

namespace lumora {
namespace video {

// The record must come from new and belong to this policy alone, because the destructor deletes
// it. It must not be null, since the methods use it unchecked.
CTexturePolicy::CTexturePolicy(STextureMemoryBudget* budget) : budget_(budget) {}

CTexturePolicy::CTexturePolicy(uint32_t budgetBytes, CTextureManager* owner)
    : CTexturePolicy(new STextureMemoryBudget(budgetBytes, owner)) {}

CTexturePolicy::~CTexturePolicy() {
    delete budget_;
}

// Without an owner the stamp is 0. Textures stamped here then have age 0 - 0 = 0, which counts as
// recent, so makeRoom does not release them.
uint32_t CTexturePolicy::getCurrentFrame() const {
    return budget_->owner ? budget_->owner->getUseStamp() : 0;
}

// The caller holds the lock.
ptrdiff_t CTexturePolicy::findResident(ITexture* texture) const {
    const auto& resident = budget_->resident;
    const auto found =
        std::find_if(resident.begin(), resident.end(), [texture](const STextureMemoryBudget::SEntry& entry) {
            return entry.texture == texture;
        });
    return found == resident.end() ? -1 : found - resident.begin();
}

// Lookup, budget test and append form one step: two loading tasks must not both pass the test.
bool CTexturePolicy::addTexture(ITexture* texture) {
    if (!texture) return false;
    const uint32_t bytes = texture->getFullDataSize();
    twf::ScopedWriteLock hold(budget_->lock);
    // Subtracting from the budget avoids the 32-bit overflow that used + bytes could hit. With a
    // budget of 100 and 70 used, 30 bytes fit and 31 do not.
    if (findResident(texture) >= 0 || budget_->budget - budget_->used < bytes) return false;
    texture->setLastUseStamp(getCurrentFrame());
    // The size is stored so that the same amount is subtracted later, whatever the texture reports
    // by then.
    budget_->resident.push_back({texture, bytes});
    budget_->used += bytes;
    return true;
}

void CTexturePolicy::eraseResident(size_t index) {
    // Subtract before erasing: afterwards the index names the next entry or none.
    budget_->used -= budget_->resident[index].bytes;
    budget_->resident.erase(budget_->resident.begin() + static_cast<std::ptrdiff_t>(index));
}

// The texture manager takes the data out; the texture stays.
void CTexturePolicy::unload(ITexture* texture) {
    // A texture that cannot be reloaded keeps its data, even though it is no longer counted.
    if (budget_->owner && texture->isReloadable()) budget_->owner->evictTexture(texture);
}

bool CTexturePolicy::removeTexture(ITexture* texture) {
    if (!texture) return false;
    twf::ScopedWriteLock hold(budget_->lock);
    const ptrdiff_t index = findResident(texture);
    if (index < 0) return false;
    eraseResident(static_cast<size_t>(index));
    unload(texture);
    return true;
}

void CTexturePolicy::forgetTexture(ITexture* texture) {
    twf::ScopedWriteLock hold(budget_->lock);
    const ptrdiff_t index = findResident(texture);
    if (index >= 0) eraseResident(static_cast<size_t>(index));
    // The waiting list holds bare pointers too; one left behind would make unloadEvicted call into
    // a destroyed texture.
    auto& evicted = budget_->evicted;
    evicted.erase(std::remove(evicted.begin(), evicted.end(), texture), evicted.end());
}

void CTexturePolicy::touchTexture(ITexture* texture) {
    if (texture) texture->setLastUseStamp(getCurrentFrame());
}

bool CTexturePolicy::makeRoom(uint32_t bytes) {
    const bool frameThread = twf::Thread::isMainThread();
    bool deferred = false;
    bool made = true;
    {
        twf::ScopedWriteLock hold(budget_->lock);
        auto& resident = budget_->resident;
        // Signed 64-bit, so a request that fits gives a negative number and skips the loop. 30
        // bytes with 80 of 100 used need 10 more.
        int64_t needed = int64_t(bytes) + budget_->used - budget_->budget;
        const uint32_t now = getCurrentFrame();
        while (needed > 0) {
            if (resident.empty()) {
                made = false;
                break;
            }
            // The smallest; the earliest of equal sizes.
            size_t victim = 0;
            for (size_t i = 1; i < resident.size(); ++i)
                if (resident[i].bytes < resident[victim].bytes) victim = i;
            ITexture* texture = resident[victim].texture;
            // The unsigned difference stays right when the stamp wraps: 1 - 0xFFFFFFFF is 2, still
            // recent. A recent smallest texture ends the search, and victims already taken stay
            // released.
            if (now - texture->getLastUseStamp() < kRecentFrames) {
                made = false;
                break;
            }
            const uint32_t freed = resident[victim].bytes;
            eraseResident(victim);
            if (frameThread) {
                unload(texture);
            } else {
                budget_->evicted.push_back(texture);
                deferred = true;
            }
            needed -= freed;
        }
    }
    // Pushed without the lock: with no frame thread to take it, the task runs at once.
    if (deferred) {
        // The task holds a reference, so the policy outlives the wait in the queue.
        const boost::intrusive_ptr<CTexturePolicy> self(this);
        twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(
            twf::makeTask([self] { self->unloadEvicted(); }, true));
    }
    return made;
}

void CTexturePolicy::unloadEvicted() {
    twf::ScopedWriteLock hold(budget_->lock);
    std::vector<ITexture*> evicted;
    evicted.swap(budget_->evicted);
    // One made resident again meanwhile keeps its data.
    for (ITexture* texture : evicted)
        if (findResident(texture) < 0) unload(texture);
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
