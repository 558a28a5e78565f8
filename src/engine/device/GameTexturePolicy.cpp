/*
 * Keeps a running total of texture memory and uses it, with a texture's name, to decide how many
 * levels the texture loses. The upload and release hooks are static functions, so they reach the
 * live policy through one atomic pointer that the constructor sets and the destructor clears. The
 * hooks move the total and the loading queries read it, all under one mutex.
 */
#include "engine/device/GameTexturePolicy.h"

#include "engine/device/TexturePolicySelector.h"
#include "lumora/video/ITexture.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<GameTexturePolicy*> currentPolicy{nullptr};

constexpr uint32_t kLevelsToReduce = 2;

} // namespace

GameTexturePolicy::GameTexturePolicy(uint32_t budgetBytes, lumora::video::CTextureManager* manager)
    : CTexturePolicy(budgetBytes, manager) {
    currentPolicy = this;
}

GameTexturePolicy::~GameTexturePolicy() {
    GameTexturePolicy* self = this;
    // Clears the pointer only while it still names this object, so a policy made in the meantime
    // stays in place.
    currentPolicy.compare_exchange_strong(self, nullptr);
}

GameTexturePolicy* GameTexturePolicy::GetInstance() {
    return currentPolicy;
}

void GameTexturePolicy::OnTextureCreated(lumora::video::ITexture* texture) {
    if (GameTexturePolicy* policy = currentPolicy) policy->Count(texture);
}

void GameTexturePolicy::OnTextureDestroyed(lumora::video::ITexture* texture) {
    if (GameTexturePolicy* policy = currentPolicy) policy->Uncount(texture);
}

void GameTexturePolicy::Count(lumora::video::ITexture* texture) {
    const uint32_t bytes = texture->getTextureMemory();
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t& share = counted_[texture];
    // The map gives a new texture a share of 0. A texture counted at 4 MiB and uploaded again at 1
    // MiB moves the total by -3 MiB, which is why the difference is taken in signed 64 bits.
    textureMemory_ += int64_t{bytes} - share;
    share = bytes;
}

void GameTexturePolicy::Uncount(lumora::video::ITexture* texture) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = counted_.find(texture);
    if (found != counted_.end()) {
        textureMemory_ -= found->second;
        counted_.erase(found);
    }
    // The maps are keyed by address, so a level left behind would pass to a later texture created
    // at the same address.
    levelCache_.erase(texture);
}

void GameTexturePolicy::forgetTexture(lumora::video::ITexture* texture) {
    CTexturePolicy::forgetTexture(texture);
    // The release hook may have uncounted the texture already; the second call then finds no share
    // and leaves the total alone.
    Uncount(texture);
}

int64_t GameTexturePolicy::GetTextureMemory() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return textureMemory_;
}

int32_t GameTexturePolicy::LevelOf(lumora::video::ITexture* texture, bool store) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = levelCache_.find(texture);
    if (found != levelCache_.end()) return found->second;
    const int32_t level = TexturePolicySelector::GetLevel(texture->getName(), textureMemory_);
    // Once stored, a level no longer follows the memory total, so a texture keeps its first
    // decision until it is uncounted.
    if (store) levelCache_.emplace(texture, level);
    return level;
}

bool GameTexturePolicy::loadReducedOnly(lumora::video::ITexture* texture) {
    if (texture->getLevelCount() < kLevelsToReduce) return false;
    return LevelOf(texture, true) > 0;
}

int32_t GameTexturePolicy::getReducedLevelCount(lumora::video::ITexture* texture) {
    // The subtraction is done in 64 bits: 10 levels at level 2 leave 8, and 1 level at level 2
    // gives -1, raised to 1.
    const int64_t levels = int64_t{texture->getLevelCount()} - LevelOf(texture, false);
    return static_cast<int32_t>(std::max<int64_t>(levels, 1));
}
