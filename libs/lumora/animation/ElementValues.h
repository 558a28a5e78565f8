#pragma once

#include "lumora/animation/ApplyValue.h"
#include "lumora/animation/KeyValues.h"
#include "lumora/animation/ValueHelpers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace lumora {
namespace collada {
namespace animation_track {

// The low 8 bits of a float truncated toward zero (1.2 * 255 gives 50); values outside the integer
// range are clamped first, NaN gives 0.
inline uint8_t truncatedByte(float value) {
    constexpr float kLowest = -2147483648.0f;
    constexpr float kHighest = 2147483520.0f; // the largest float below 2^31
    if (!(value == value)) return 0;
    const int32_t whole = static_cast<int32_t>(std::min(std::max(value, kLowest), kHighest));
    return static_cast<uint8_t>(static_cast<uint32_t>(whole) & 0xFFu);
}

// N elements of one type: floats, or bytes that blend and interpolate in float and truncate back.
template <class T, int N> struct SElements {
    T v[N];

    static T fromFloat(float value) { return value; }
};

template <> inline uint8_t SElements<uint8_t, 3>::fromFloat(float value) {
    return truncatedByte(value);
}
template <> inline uint8_t SElements<uint8_t, 4>::fromFloat(float value) {
    return truncatedByte(value);
}

template <class T, int N> struct SValueOps<SElements<T, N>> {
    using Value = SElements<T, N>;

    static Value blend(const Value* values, const float* weights, int32_t count) {
        Value out{};
        if (count == 0) return out;
        if (count == 1) return values[0];
        for (int e = 0; e < N; ++e) {
            float sum = 0.0f;
            for (int32_t i = 0; i < count; ++i)
                sum += weights[i] * static_cast<float>(values[i].v[e]);
            out.v[e] = Value::fromFloat(sum);
        }
        return out;
    }
    static Value additive(const Value* values, const float* weights, int32_t count) {
        return blend(values, weights, count);
    }
    // Bytes wrap modulo 256.
    static void delta(const Value* values, int32_t count, Value& out) {
        for (int e = 0; e < N; ++e) {
            T d = static_cast<T>(values[0].v[e] - values[1].v[e]);
            if (count == 4) d = static_cast<T>(d + static_cast<T>(values[2].v[e] - values[3].v[e]));
            out.v[e] = d;
        }
    }
    static void maskedDelta(const void* values, int32_t count, uint32_t mask, void* out) {
        computeMaskedDelta<T, N>(values, count, mask, out);
    }
};

// One float; a camera value, a light intensity.
template <> struct SValueOps<float> {
    using Elements = SValueOps<SElements<float, 1>>;
    static float blend(const float* values, const float* weights, int32_t count) {
        return Elements::blend(reinterpret_cast<const SElements<float, 1>*>(values), weights, count).v[0];
    }
    static float additive(const float* values, const float* weights, int32_t count) {
        return blend(values, weights, count);
    }
    static void delta(const float* values, int32_t count, float& out) {
        out = values[0] - values[1];
        if (count == 4) out += values[2] - values[3];
    }
    static void maskedDelta(const void* values, int32_t count, uint32_t mask, void* out) {
        computeMaskedDelta<float, 1>(values, count, mask, out);
    }
};

// Keys of N elements stored as they are (no quantisation), interpolated per element as
// (1 - t) a + t b in float.
template <class T, int N> struct SElementKeys {
    using Value = SElements<T, N>;
    static bool key(const SAnimationAccessor& accessor, int32_t index, Value& out) {
        const uint8_t* address = keyValueAddress(accessor, index, sizeof(Value));
        if (!address) return false;
        std::memcpy(&out, address, sizeof(Value));
        return true;
    }
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            Value& out) {
        Value a;
        Value b;
        if (!key(accessor, keyA, a) || !key(accessor, keyA + 1, b)) return false;
        for (int e = 0; e < N; ++e)
            out.v[e] =
                Value::fromFloat((1.0f - t) * static_cast<float>(a.v[e]) + t * static_cast<float>(b.v[e]));
        return true;
    }
};

// Keys of one element C of N; the other elements come from the animation's rest value (N floats,
// or four bytes for byte elements). Interpolation is a + t (b - a).
template <class T, int N, int C> struct SElementComponentKeys {
    using Value = SElements<T, N>;
    static bool rest(const SAnimationAccessor& accessor, Value& out) {
        const SAnimationStaticValue* value = accessor.Animation ? accessor.Animation->StaticValue : nullptr;
        if (!value || !value->Value || value->ValueSize < sizeof(Value)) return false;
        std::memcpy(&out, value->Value, sizeof(Value));
        return true;
    }
    static bool key(const SAnimationAccessor& accessor, int32_t index, Value& out) {
        const uint8_t* address = keyValueAddress(accessor, index, sizeof(T));
        if (!address || !rest(accessor, out)) return false;
        std::memcpy(&out.v[C], address, sizeof(T));
        return true;
    }
    static bool interpolate(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                            Value& out) {
        const uint8_t* a = keyValueAddress(accessor, keyA, sizeof(T));
        const uint8_t* b = keyValueAddress(accessor, keyB, sizeof(T));
        if (!a || !b || !rest(accessor, out)) return false;
        T ka;
        T kb;
        std::memcpy(&ka, a, sizeof(T));
        std::memcpy(&kb, b, sizeof(T));
        const float fa = static_cast<float>(ka);
        out.v[C] = Value::fromFloat(fa + t * (static_cast<float>(kb) - fa));
        return true;
    }
};

} // namespace animation_track
} // namespace collada
} // namespace lumora
