/*
 * Builds a small animation in memory for tests. Chained setters keep the key bytes, scales, biases
 * and static values in the fixture's own vectors, and accessor() then points the records at them.
 * The setters belong before accessor(): a vector replaced later leaves its record pointing at old
 * storage until accessor() runs again. What accessor() returns refers to the fixture's members, so
 * the fixture has to outlive it.
 */
#pragma once

#include "lumora/animation/AnimationRecords.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace animtest {

using namespace lumora::collada;

// One in-memory animation with one sampler: key times in buffer 0, key values in buffer 1 packed
// without gaps. The records point into the fixture, so it stays where it was made.
class AnimationFixture {
public:
    AnimationFixture() = default;
    // Declaring the copy deleted also leaves the class without an implicit move, so the records
    // cannot be carried off from the members they point at.
    AnimationFixture(const AnimationFixture&) = delete;
    AnimationFixture& operator=(const AnimationFixture&) = delete;

    // T has to be the type that timeType stands for; the keys are stored as raw bytes and nothing
    // compares the two.
    template <class T> AnimationFixture& times(int32_t timeType, const std::vector<T>& keys) {
        sampler_.TimeType = timeType;
        timeBytes_ = bytesOf(keys);
        return *this;
    }
    // Keys of `components` values each, stored as T.
    template <class T> AnimationFixture& keys(const std::vector<T>& values, int components) {
        valueBytes_ = bytesOf(values);
        // The stride is in bytes from one key to the next: three floats per key give 12, four
        // 16-bit values give 8.
        sampler_.KeyStride = static_cast<uint16_t>(sizeof(T) * static_cast<size_t>(components));
        return *this;
    }
    AnimationFixture& quantized(int32_t keyType, std::vector<float> scale, std::vector<float> bias) {
        quantization_.KeyType = keyType;
        scale_ = std::move(scale);
        bias_ = std::move(bias);
        // The flag, not the vectors, decides whether the animation gets a quantization record.
        hasQuantization_ = true;
        return *this;
    }
    AnimationFixture& staticFloats(std::vector<float> values) {
        staticFloats_ = std::move(values);
        hasStatic_ = true;
        return *this;
    }
    AnimationFixture& interpolation(int32_t value) {
        sampler_.Interpolation = value;
        return *this;
    }
    AnimationFixture& cache(bool enabled) {
        cookie_.CacheEnabled = enabled;
        return *this;
    }

    SAnimationAccessor accessor() {
        // Buffer sizes count bytes, not keys: three 32-bit times make 12.
        buffers_[0] = SAnimationBuffer{static_cast<uint32_t>(timeBytes_.size()), timeBytes_.data()};
        buffers_[1] = SAnimationBuffer{static_cast<uint32_t>(valueBytes_.size()), valueBytes_.data()};
        data_ = SAnimationData{2, buffers_};
        sampler_.InputBuffer = 0;
        sampler_.OutputBuffer = 1;
        quantization_.Scale = scale_.data();
        quantization_.Bias = bias_.data();
        staticValue_.Value = staticFloats_.data();
        staticValue_.ValueSize = static_cast<uint32_t>(staticFloats_.size() * sizeof(float));
        animation_.Samplers = &sampler_;
        animation_.SamplerCount = 1;
        animation_.Targets = &channel_;
        // A null pointer tells the reader that the part is absent, so the record is attached only
        // once its setter has run, even though its fields are filled each time.
        animation_.StaticValue = hasStatic_ ? &staticValue_ : nullptr;
        animation_.Quantization = hasQuantization_ ? &quantization_ : nullptr;
        return SAnimationAccessor{&animation_, &data_, &cookie_};
    }
    const SAnimationBuffer& timeBuffer() {
        // Run for its side effect of filling the buffers; the accessor it returns is dropped.
        accessor();
        return buffers_[0];
    }
    // All accessors made from this fixture share this one cookie, so what is stored in it through
    // one is seen by the next.
    SAnimationAccessorCookie& cookie() { return cookie_; }
    SAnimation& animation() { return animation_; }

private:
    template <class T> static std::vector<uint8_t> bytesOf(const std::vector<T>& values) {
        std::vector<uint8_t> bytes(values.size() * sizeof(T));
        // An empty vector may have a null data pointer, which memcpy does not allow even for zero
        // bytes.
        if (!values.empty()) std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }

    std::vector<uint8_t> timeBytes_;
    std::vector<uint8_t> valueBytes_;
    std::vector<float> scale_;
    std::vector<float> bias_;
    std::vector<float> staticFloats_;
    bool hasQuantization_ = false;
    bool hasStatic_ = false;
    SAnimationBuffer buffers_[2];
    SAnimationData data_;
    SAnimationSampler sampler_;
    SChannel channel_;
    SAnimationStaticValue staticValue_;
    SAnimationQuantization quantization_;
    SAnimation animation_;
    SAnimationAccessorCookie cookie_;
};

} // namespace animtest
