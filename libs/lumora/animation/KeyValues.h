#pragma once

#include "lumora/animation/AnimationRecords.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace lumora {
namespace collada {
namespace animation_track {

// The first byte of key `key` of sampler 0, checked to hold `bytes` bytes; null when it lies outside
// its buffer (or the accessor names no buffer).
inline const uint8_t* keyValueAddress(const SAnimationAccessor& accessor, int32_t key, uint32_t bytes) {
    const SAnimation* animation = accessor.Animation;
    const SAnimationData* data = accessor.Data;
    if (!animation || !data || animation->SamplerCount < 1 || key < 0) return nullptr;
    const SAnimationSampler& sampler = animation->Samplers[0];
    if (sampler.OutputBuffer >= data->BufferCount) return nullptr;
    const SAnimationBuffer& buffer = data->Buffers[sampler.OutputBuffer];
    const uint64_t offset = sampler.ValueOffset + static_cast<uint64_t>(key) * sampler.KeyStride;
    if (!buffer.Data || offset + bytes > buffer.ByteSize) return nullptr;
    return static_cast<const uint8_t*>(buffer.Data) + offset;
}

// Decodes N components of a key: float keys as stored, 16-bit and 8-bit keys as key * Scale[i] +
// Bias[i]. False when the key lies outside its buffer.
template <class Key, int N> bool readKey(const SAnimationAccessor& accessor, int32_t key, float* out) {
    const uint8_t* address = keyValueAddress(accessor, key, N * sizeof(Key));
    if (!address) return false;
    for (int i = 0; i < N; ++i) {
        Key stored;
        std::memcpy(&stored, address + i * sizeof(Key), sizeof(Key));
        out[i] = static_cast<float>(stored);
    }
    if (std::is_same<Key, float>::value) return true;
    const SAnimationQuantization* quantization = accessor.Animation->Quantization;
    if (!quantization || !quantization->Scale || !quantization->Bias) return true;
    for (int i = 0; i < N; ++i)
        out[i] = out[i] * quantization->Scale[i] + quantization->Bias[i];
    return true;
}

// The per-animation constant as `count` floats; false when the animation has none that large.
inline bool readStaticFloats(const SAnimationAccessor& accessor, float* out, uint32_t count) {
    const SAnimationStaticValue* value = accessor.Animation ? accessor.Animation->StaticValue : nullptr;
    if (!value || !value->Value || value->ValueSize < count * sizeof(float)) return false;
    std::memcpy(out, value->Value, count * sizeof(float));
    return true;
}

} // namespace animation_track
} // namespace collada
} // namespace lumora
