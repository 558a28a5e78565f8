#include "lumora/collada/AnimationFilter.h"

#include <algorithm>

namespace lumora {
namespace collada {
namespace detail {

void CAnimationFilterBase::enableAll() {
    if (bitCount_ <= 0) return;
    const uint32_t words = getWordCount();
    std::fill(words_, words_ + words, ~0u);
    const uint32_t used = static_cast<uint32_t>(bitCount_) % kWordBits;
    if (used != 0) words_[words - 1] = (1u << used) - 1u;
}

void CAnimationFilterBase::disableTrack(int32_t index) {
    if (index >= 0 && index < bitCount_) words_[index / kWordBits] &= ~(1u << (index % kWordBits));
}

bool CAnimationFilterBase::isEnabled(int32_t index) const {
    return index >= 0 && index < bitCount_ && (words_[index / kWordBits] >> (index % kWordBits) & 1u) != 0;
}

bool CAnimationFilterBase::isEmpty() const {
    return std::all_of(words_, words_ + getWordCount(), [](uint32_t word) { return word == 0; });
}

void CAnimationFilterBase::invert() {
    for (uint32_t i = 0; i < getWordCount(); ++i)
        words_[i] = ~words_[i];
}

void CAnimationFilterBase::intersect(const CAnimationFilterBase& other) {
    const uint32_t words = std::min(getWordCount(), other.getWordCount());
    for (uint32_t i = 0; i < words; ++i)
        words_[i] &= other.words_[i];
}

void CAnimationFilterBase::assign(const CAnimationFilterBase& other) {
    const uint32_t words = std::min(getWordCount(), other.getWordCount());
    std::copy(other.words_, other.words_ + words, words_);
}

} // namespace detail
} // namespace collada
} // namespace lumora
