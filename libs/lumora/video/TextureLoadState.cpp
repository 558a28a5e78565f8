// ITexture, part: what loading from files reads and writes: the source, the load marks, the policy,
// and uploading and releasing the data.
#include "lumora/video/ITexture.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/TextureState.h"

#include <cstring>
#include <new>

namespace lumora {
namespace video {

int32_t ITexture::getSourceOffset() const {
    return state_->sourceOffset;
}

int32_t ITexture::getSourceSize() const {
    return state_->sourceSize;
}

bool ITexture::isReloadable() const {
    return !state_->sourcePath.empty();
}

bool ITexture::hasData() const {
    return state_->clientData || (state_->flags & ETF_BOUND);
}

bool ITexture::needsUpload() const {
    return (state_->dirty & ETD_TEXEL_DATA) != 0;
}

bool ITexture::upload(uint32_t flags) {
    // A deferred texture has only its header's description so far, so its data is read before
    // there is anything to bind.
    if (hasLoadMark(ETLM_DEFERRED)) {
        CTextureManager* manager = getTextureManager();
        if (!manager || !manager->loadDeferredTexture(this)) return false;
    }
    if (!bind(flags, 0)) return false;
    // Client data goes only after the bind has succeeded, and the level-0-only setting is passed
    // on unchanged.
    if (flags & ETBF_RELEASE_CLIENT_DATA)
        setData(nullptr, true, (state_->flags & ETF_CLIENT_LEVEL_0_ONLY) != 0);
    if (flags & ETBF_STAMP_USE) setLoadMarks(ETLM_RESIDENT, 0);
    return true;
}

// Without data nothing happens, not even to the marks, which is why evictTexture clears them
// itself.
void ITexture::releaseData(uint32_t flags) {
    if (!hasData()) return;
    unbind(flags, 0);
    if (flags & ETBF_STAMP_USE) setLoadMarks(0, ETLM_RESIDENT);
}

bool ITexture::hasLoadMark(uint8_t mark) const {
    return (state_->loadMarks.load() & mark) != 0;
}

void ITexture::setLoadMarks(uint8_t set, uint8_t clear) {
    uint8_t marks = state_->loadMarks.load();
    // A failed exchange puts the current marks into the local value, so a change made by another
    // thread is kept. Clearing comes before setting: marks 0101 with set 0010 and clear 0001
    // become 0110.
    while (!state_->loadMarks.compare_exchange_weak(marks, static_cast<uint8_t>((marks & ~clear) | set))) {
    }
}

bool ITexture::trySetLoadMark(uint8_t mark) {
    // True only when no bit of the mark was set before, so of several threads racing for one bit a
    // single one wins.
    return (state_->loadMarks.fetch_or(mark) & mark) == 0;
}

bool ITexture::takeOwnCopyOfData() {
    if (!state_->clientData || (state_->flags & ETF_OWNS_CLIENT_DATA)) return true;
    const uint32_t size = getDataSize();
    uint8_t* copy = new (std::nothrow) uint8_t[size];
    // If memory runs out, the borrowed pointer stays in place and the caller has to deal with it.
    if (!copy) return false;
    std::memcpy(copy, state_->clientData, size);
    setData(copy, true, (state_->flags & ETF_CLIENT_LEVEL_0_ONLY) != 0);
    return true;
}

CTexturePolicy* ITexture::getPolicy() const {
    return state_->policy.get();
}

void ITexture::setPolicy(const boost::intrusive_ptr<CTexturePolicy>& policy) {
    if (state_->policy == policy) return;
    // The old policy is told first, since replacing the pointer may drop the last reference to it.
    if (state_->policy) state_->policy->forgetTexture(this);
    state_->policy = policy;
}

} // namespace video
} // namespace lumora
