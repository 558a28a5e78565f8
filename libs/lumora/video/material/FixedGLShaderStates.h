#pragma once

#include <cstdint>

namespace lumora {
namespace io {
class IAttributes;
} // namespace io

namespace video {

namespace detail {
namespace fixedgl {

inline uint32_t getBits(uint32_t word, uint32_t shift, uint32_t bits) {
    return word >> shift & ((1u << bits) - 1);
}

inline void setBits(uint32_t& word, uint32_t shift, uint32_t bits, uint32_t value) {
    const uint32_t mask = ((1u << bits) - 1) << shift;
    word = (word & ~mask) | (value << shift & mask);
}

} // namespace fixedgl
} // namespace detail

// Vertex-side state of a fixed-function shader, packed in one word:
// bit 0 colour material, 1 normalize, 2 shade model (0 flat, 1 smooth), 3 two-sided lighting,
// 4-11 light count (0: lighting off), 12-13 fog mode, 14-15 fog hint, 16-27 texture-coordinate generation
// of units 0-3 (3 bits each), 28-30 colour generation, 31 reserved.
struct SFixedGLShaderVertexState {
    enum EFogMode : uint32_t { EFM_NONE = 0, EFM_LINEAR = 1, EFM_EXP = 2, EFM_EXP2 = 3 };
    enum EFogHint : uint32_t { EFH_FASTEST = 0, EFH_NICEST = 1, EFH_DONT_CARE = 2 };
    enum ETexGen : uint32_t { ETG_NONE = 0, ETG_SIMPLE_SPHERE_MAP = 1, ETG_SPHERE_MAP = 2 };
    enum EColorGen : uint32_t {
        ECG_NONE = 0,
        ECG_SKINNED_OBJECT_SPACE_DIRECTIONAL = 1,
        ECG_SKINNED_OBJECT_SPACE_POINT = 2,
        ECG_OBJECT_SPACE_DIRECTIONAL = 3,
        ECG_OBJECT_SPACE_POINT = 4,
        ECG_TANGENT_SPACE_DIRECTIONAL = 5,
        ECG_TANGENT_SPACE_POINT = 6,
        ECG_CONSTANT = 7,
    };
    // Only units 0-3 can generate coordinates.
    static constexpr uint32_t kTexGenUnits = 4;

    bool getColorMaterialEnable() const { return get(0, 1) != 0; }
    void setColorMaterialEnable(bool on) { set(0, 1, on); }
    bool getNormalizeEnable() const { return get(1, 1) != 0; }
    void setNormalizeEnable(bool on) { set(1, 1, on); }
    bool getSmoothShading() const { return get(2, 1) != 0; }
    void setSmoothShading(bool smooth) { set(2, 1, smooth); }
    bool getLightModelTwoSideEnable() const { return get(3, 1) != 0; }
    void setLightModelTwoSideEnable(bool on) { set(3, 1, on); }
    uint32_t getLightCount() const { return get(4, 8); }
    void setLightCount(uint32_t count) { set(4, 8, count); }
    uint32_t getFogMode() const { return get(12, 2); }
    void setFogMode(uint32_t mode) { set(12, 2, mode); }
    uint32_t getFogHint() const { return get(14, 2); }
    void setFogHint(uint32_t hint) { set(14, 2, hint); }
    // ETG_NONE for units 4 and up.
    uint32_t getTexGen(uint32_t unit) const { return unit < kTexGenUnits ? get(16 + 3 * unit, 3) : ETG_NONE; }
    void setTexGen(uint32_t unit, uint32_t mode) {
        if (unit < kTexGenUnits) set(16 + 3 * unit, 3, mode);
    }
    uint32_t getColorGen() const { return get(28, 3); }
    void setColorGen(uint32_t mode) { set(28, 3, mode); }

    // The attribute form: the keys in writing order, enumerations by display name.
    void serializeAttributes(io::IAttributes* out) const;
    void deserializeAttributes(io::IAttributes* in);

    bool operator==(const SFixedGLShaderVertexState& other) const { return Word == other.Word; }
    bool operator<(const SFixedGLShaderVertexState& other) const { return Word < other.Word; }

    uint32_t Word = 0;

private:
    uint32_t get(uint32_t shift, uint32_t bits) const { return detail::fixedgl::getBits(Word, shift, bits); }
    void set(uint32_t shift, uint32_t bits, uint32_t value) {
        detail::fixedgl::setBits(Word, shift, bits, value);
    }
};

// Fragment-side state of a fixed-function shader: eight texture-environment records and one word. It
// is hashed and compared as raw bytes, so every reserved bit stays 0.
struct SFixedGLShaderFragmentState {
    static constexpr uint32_t kUnitCount = 8;
    static constexpr uint32_t kClipPlaneCount = 6;
    static constexpr uint32_t kCombinerArgumentCount = 3;

    enum EEnvMode : uint32_t { EEM_MODULATE, EEM_REPLACE, EEM_DECAL, EEM_BLEND, EEM_ADD, EEM_COMBINE };
    enum ECombineFunction : uint32_t {
        ECF_MODULATE,
        ECF_REPLACE,
        ECF_ADD,
        ECF_ADD_SIGNED,
        ECF_INTERPOLATE,
        ECF_SUBTRACT,
        ECF_DOT3_RGB,
    };
    enum EOperand : uint32_t {
        EOP_SRC_COLOR,
        EOP_ONE_MINUS_SRC_COLOR,
        EOP_SRC_ALPHA,
        EOP_ONE_MINUS_SRC_ALPHA
    };
    enum ESource : uint32_t { ES_TEXTURE, ES_CONSTANT, ES_PREVIOUS, ES_PRIMARY_COLOR };

    // One texture unit. Combiner word: bits 0-2 RGB function, 3-5 alpha function, 6 + 2i RGB operand i,
    // 12 + 2i alpha operand i, 18 + 2i RGB source i, 24 + 2i alpha source i; bit 30 the unit reads its
    // texture, bit 31 it reads the environment colour (both derived by updateUsage).
    struct STexEnvState {
        static constexpr uint32_t kDefaultCombiner = 0x5862A000u;
        static constexpr uint32_t kReadsTexture = 1u << 30;
        static constexpr uint32_t kReadsConstant = 1u << 31;

        uint32_t getRGBMode() const { return get(0, 3); }
        void setRGBMode(uint32_t function) { set(0, 3, function); }
        uint32_t getAlphaMode() const { return get(3, 3); }
        void setAlphaMode(uint32_t function) { set(3, 3, function); }
        uint32_t getRGBOperand(uint32_t argument) const { return get(6 + 2 * argument, 2); }
        void setRGBOperand(uint32_t argument, uint32_t operand) { set(6 + 2 * argument, 2, operand); }
        uint32_t getAlphaOperand(uint32_t argument) const { return get(12 + 2 * argument, 2); }
        void setAlphaOperand(uint32_t argument, uint32_t operand) { set(12 + 2 * argument, 2, operand); }
        uint32_t getRGBSource(uint32_t argument) const { return get(18 + 2 * argument, 2); }
        void setRGBSource(uint32_t argument, uint32_t source) { set(18 + 2 * argument, 2, source); }
        uint32_t getAlphaSource(uint32_t argument) const { return get(24 + 2 * argument, 2); }
        void setAlphaSource(uint32_t argument, uint32_t source) { set(24 + 2 * argument, 2, source); }
        bool readsTexture() const { return (Combiner & kReadsTexture) != 0; }
        bool readsConstant() const { return (Combiner & kReadsConstant) != 0; }

        // Recomputes bits 30 and 31; due after every change of the mode, a function or a source.
        void updateUsage();

        bool operator==(const STexEnvState& other) const {
            return EnvMode == other.EnvMode && Combiner == other.Combiner && RGBScale == other.RGBScale &&
                   AlphaScale == other.AlphaScale;
        }

        uint32_t EnvMode = EEM_MODULATE;
        uint32_t Combiner = kDefaultCombiner;
        float RGBScale = 1.0f;
        float AlphaScale = 1.0f;

    private:
        uint32_t get(uint32_t shift, uint32_t bits) const {
            return detail::fixedgl::getBits(Combiner, shift, bits);
        }
        void set(uint32_t shift, uint32_t bits, uint32_t value) {
            detail::fixedgl::setBits(Combiner, shift, bits, value);
        }
    };

    // Word: bit 0 alpha test, 1-3 comparison, 4-6 active unit count, 7 + i clip plane i, 13 + u point
    // sprite coordinates on unit u (not part of the attribute form), 21-31 reserved.
    bool getAlphaTestEnable() const { return get(0, 1) != 0; }
    void setAlphaTestEnable(bool on) { set(0, 1, on); }
    uint32_t getAlphaFunc() const { return get(1, 3); }
    void setAlphaFunc(uint32_t function) { set(1, 3, function); }
    uint32_t getActiveUnitCount() const { return get(4, 3); }
    void setActiveUnitCount(uint32_t count) { set(4, 3, count); }
    bool getClipPlaneEnable(uint32_t plane) const {
        return plane < kClipPlaneCount && get(7 + plane, 1) != 0;
    }
    void setClipPlaneEnable(uint32_t plane, bool on) {
        if (plane < kClipPlaneCount) set(7 + plane, 1, on);
    }
    bool getPointSpriteEnable(uint32_t unit) const { return unit < kUnitCount && get(13 + unit, 1) != 0; }
    void setPointSpriteEnable(uint32_t unit, bool on) {
        if (unit < kUnitCount) set(13 + unit, 1, on);
    }

    // h = h x 13 + byte over the raw bytes.
    uint32_t computeHash() const;

    void serializeAttributes(io::IAttributes* out) const;
    // Usage bits follow what was read; the point-sprite bits are kept.
    void deserializeAttributes(io::IAttributes* in);

    STexEnvState Units[kUnitCount];
    uint32_t Word = 0;

private:
    uint32_t get(uint32_t shift, uint32_t bits) const { return detail::fixedgl::getBits(Word, shift, bits); }
    void set(uint32_t shift, uint32_t bits, uint32_t value) {
        detail::fixedgl::setBits(Word, shift, bits, value);
    }
};

static_assert(sizeof(SFixedGLShaderFragmentState::STexEnvState) == 16, "a unit record is 16 bytes");
static_assert(sizeof(SFixedGLShaderFragmentState) == 132, "the fragment state is hashed as 132 bytes");

} // namespace video
} // namespace lumora
