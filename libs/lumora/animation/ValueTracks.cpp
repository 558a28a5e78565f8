/*
 * Implements tracks for plain floats and for scene node visibility. Float values are summed by
 * weight and written straight to a float target. Visibility is keyed as a float, passed between
 * methods as a flag in a four-byte slot, and applied through the node's setVisible. Reads by key
 * leave the output or node as it was when a key is missing, so callers that need a value must set
 * one beforehand.
 */
#include "lumora/animation/ValueTracks.h"

#include "lumora/animation/KeyValues.h"
#include "lumora/scene/ISceneNode.h"

#include <cstring>

namespace lumora {
namespace collada {
namespace animation_track {

namespace {

constexpr float kVisibleKey = 1.0f;
constexpr uint32_t kVisible = 1;
constexpr uint32_t kHidden = 0;

// Weights are not normalised: 2 and 4 at 0.25 and 0.75 give 3.5, while weights adding to 2 double
// the scale of the result. A count of 0 gives 0.
float weightedSum(const void* values, const float* weights, int32_t count) {
    float sum = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        float value;
        std::memcpy(&value, static_cast<const uint8_t*>(values) + i * sizeof(float), sizeof(float));
        sum += weights[i] * value;
    }
    return sum;
}

uint8_t visibilityByte(const void* values, int32_t index) {
    // Values lie four bytes apart but only the first byte of each is examined. On a little-endian
    // machine that is the byte where writeVisibility puts its 1.
    return static_cast<const uint8_t*>(values)[index * sizeof(uint32_t)];
}

void writeVisibility(void* out, bool visible) {
    const uint32_t value = visible ? kVisible : kHidden;
    std::memcpy(out, &value, sizeof(value));
}

// Visible unless a weighted value is hidden.
bool blendVisible(const void* values, const float* weights, int32_t count) {
    // Values of weight zero have no say, so with no weighted value at all the answer is visible.
    for (int32_t i = 0; i < count; ++i)
        if (weights[i] != 0.0f && visibilityByte(values, i) == kHidden) return false;
    return true;
}

// Hidden unless a weighted value is exactly visible.
bool additiveVisible(const void* values, const float* weights, int32_t count) {
    // The comparison is with exactly 1: a byte of 2 passes as visible in blendVisible but does not
    // count here. With no weighted value the answer is hidden.
    for (int32_t i = 0; i < count; ++i)
        if (weights[i] != 0.0f && visibilityByte(values, i) == kVisible) return true;
    return false;
}

bool keyVisible(const SAnimationAccessor& accessor, int32_t key, bool& visible) {
    float value;
    if (!readKey<float, 1>(accessor, key, &value)) return false;
    // A key of 0.99 is hidden and 1.0 is visible. The result is assigned only after a successful
    // read, so callers must check the return value before using it.
    visible = value >= kVisibleKey;
    return true;
}

scene::ISceneNode& node(void* target) {
    // The pointer must have been an ISceneNode pointer when it became void; one to a derived class
    // with several bases could have a different address.
    return *static_cast<scene::ISceneNode*>(target);
}

} // namespace

const CFloatEx* CFloatEx::getInstance() {
    static const CFloatEx s_Instance;
    return &s_Instance;
}

void CFloatEx::getDefaultValue(void* out) const {
    const float zero = 0.0f;
    std::memcpy(out, &zero, sizeof(zero));
}

void CFloatEx::getBlendedValue(const void* values, const float* weights, int32_t count, void* out) const {
    const float sum = weightedSum(values, weights, count);
    std::memcpy(out, &sum, sizeof(sum));
}

void CFloatEx::getAdditiveValue(const void* values, const float* weights, int32_t count, void* out) const {
    // For floats adding and blending are the same weighted sum; any difference lies in the weights
    // and values the caller passes.
    getBlendedValue(values, weights, count, out);
}

void CFloatEx::applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                                 const CApplicatorInfo* info) const {
    // The target is the float itself, so the blended result is written directly into it.
    getBlendedValue(values, weights, count, target);
}

void CFloatEx::getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB, float t,
                                    void* out) const {
    float a;
    float b;
    // Both keys must be readable; if either is missing, out keeps its value and the one that was
    // found is not used.
    if (!readKey<float, 1>(accessor, keyA, &a) || !readKey<float, 1>(accessor, keyB, &b)) return;
    // Between 2 and 6 a t of 0.25 gives 3; t is not clamped.
    const float value = a + t * (b - a);
    std::memcpy(out, &value, sizeof(value));
}

void CFloatEx::getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const {
    float value;
    if (readKey<float, 1>(accessor, key, &value)) std::memcpy(out, &value, sizeof(value));
}

void CFloatEx::applyValue(const void* value, void* target, const CApplicatorInfo* info) const {
    std::memcpy(target, value, sizeof(float));
}

const CWeightEx* CWeightEx::getInstance() {
    static const CWeightEx s_Instance;
    return &s_Instance;
}

const CVisibilityEx* CVisibilityEx::getInstance() {
    static const CVisibilityEx s_Instance;
    return &s_Instance;
}

void CVisibilityEx::getDefaultValue(void* out) const {
    // The flag fills four bytes, so out needs room for a whole uint32_t.
    writeVisibility(out, true);
}

void CVisibilityEx::getBlendedValue(const void* values, const float* weights, int32_t count,
                                    void* out) const {
    writeVisibility(out, blendVisible(values, weights, count));
}

void CVisibilityEx::getAdditiveValue(const void* values, const float* weights, int32_t count,
                                     void* out) const {
    writeVisibility(out, additiveVisible(values, weights, count));
}

void CVisibilityEx::applyBlendedValue(const void* values, const float* weights, int32_t count, void* target,
                                      const CApplicatorInfo* info) const {
    // The node is made visible before the values are examined, so a hidden result takes two calls
    // and the last one decides.
    node(target).setVisible(true);
    if (!blendVisible(values, weights, count)) node(target).setVisible(false);
}

void CVisibilityEx::applyAdditiveValue(const void* values, const float* weights, int32_t count, void* target,
                                       const CApplicatorInfo* info) const {
    // The starting state is the reverse of applyBlendedValue: the node stays hidden unless a
    // weighted value shows it.
    node(target).setVisible(false);
    if (additiveVisible(values, weights, count)) node(target).setVisible(true);
}

void CVisibilityEx::getInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB,
                                         float t, void* out) const {
    // Visibility cannot be halfway, so the earlier key holds for the whole interval and keyB and t
    // have no effect.
    getKeyValue(accessor, keyA, out);
}

void CVisibilityEx::getKeyValue(const SAnimationAccessor& accessor, int32_t key, void* out) const {
    bool visible;
    if (keyVisible(accessor, key, visible)) writeVisibility(out, visible);
}

void CVisibilityEx::applyInterpolatedValue(const SAnimationAccessor& accessor, int32_t keyA, int32_t keyB,
                                           float t, void* target, const CApplicatorInfo* info) const {
    // Steps in the same way as getInterpolatedValue, so reading and applying agree at any t.
    applyKeyValue(accessor, keyA, target, info);
}

void CVisibilityEx::applyKeyValue(const SAnimationAccessor& accessor, int32_t key, void* target,
                                  const CApplicatorInfo* info) const {
    bool visible;
    // With no readable key setVisible is not called and the node keeps its present state.
    if (keyVisible(accessor, key, visible)) node(target).setVisible(visible);
}

void CVisibilityEx::applyValue(const void* value, void* target, const CApplicatorInfo* info) const {
    // Any nonzero first byte shows the node, a looser test than the exact 1 of additiveVisible.
    node(target).setVisible(*static_cast<const uint8_t*>(value) != 0);
}

// One byte is written, not the four of writeVisibility, so the other three keep their content.
// That is enough for applyValue and the blending methods, which read just the first byte.
void CVisibilityEx::getTargetValue(const void* target, void* out) const {
    *static_cast<uint8_t*>(out) =
        static_cast<const scene::ISceneNode*>(target)->isEffectivelyVisible() ? 1 : 0;
}

} // namespace animation_track
} // namespace collada
} // namespace lumora
