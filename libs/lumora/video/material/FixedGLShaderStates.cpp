/*
 * Derives the usage bits and the hash of the fixed-function shader states and turns both states
 * into attributes and back. Reading limits counts and enumeration indices before they reach the
 * packed bit fields, because the setters mask a value that is too large instead of refusing it.
 * The fragment state is identified by its raw bytes, so updateUsage has to bring a unit's two
 * derived bits in line before the state is hashed or stored. Each read is given the value already
 * in the object as its fallback, so input is laid over the present state.
 */
#include "lumora/video/material/FixedGLShaderStates.h"

#include "lumora/io/AttributeReading.h"
#include "lumora/video/RenderStateNames.h"
#include "lumora/video/ShaderParameters.h"

#include <cstdio>
#include <cstring>

namespace lumora {
namespace video {
namespace {

using STexEnvState = SFixedGLShaderFragmentState::STexEnvState;

constexpr uint32_t kHashFactor = 13;
// The largest value the 8-bit light count field can hold.
constexpr uint32_t kMaxLightCount = 255;
// The largest value the 3-bit active unit count can hold, one less than kUnitCount.
constexpr uint32_t kMaxActiveUnitCount = 7;
constexpr uint32_t kAlphaFuncCount = 8;

// Whether one half (RGB or alpha) of a combining unit reads the texture and the constant colour.
void combineUsage(uint32_t function, const uint32_t (&sources)[3], bool& texture, bool& constant) {
    // Looks only at the sources the function uses: with texture, previous and constant as sources,
    // a modulate takes two and reads no constant, while an interpolate takes all three and does.
    auto anyOf = [&sources](uint32_t count, uint32_t source) {
        for (uint32_t i = 0; i < count; ++i)
            if (sources[i] == source) return true;
        return false;
    };
    uint32_t arguments = 2;
    if (function == SFixedGLShaderFragmentState::ECF_REPLACE)
        arguments = 1;
    else if (function == SFixedGLShaderFragmentState::ECF_INTERPOLATE)
        arguments = 3;
    else if (function > SFixedGLShaderFragmentState::ECF_DOT3_RGB) {
        // Function 7 fits the 3-bit field but has no enumerator. Such a unit counts as reading its
        // texture, and constant keeps the value it came in with.
        texture = true;
        return;
    }
    // Or-ing keeps what the RGB half found when the alpha half is evaluated into the same flags.
    texture = texture || anyOf(arguments, SFixedGLShaderFragmentState::ES_TEXTURE);
    constant = constant || anyOf(arguments, SFixedGLShaderFragmentState::ES_CONSTANT);
}

// The index of an enumeration attribute when it lies below the limit; the fallback otherwise.
uint32_t readEnumBelow(const io::IAttributes& in, const char* name, const char* const* literals,
                       uint32_t limit, uint32_t fallback) {
    const uint8_t index = io::readEnum(in, name, literals, static_cast<uint8_t>(fallback));
    // In a 3-bit field an index of 8 would be masked to 0 and select the first entry, so it is
    // replaced here.
    return index < limit ? index : fallback;
}

// Counts up to the null pointer that must end the table; without it the loop would run past the
// array.
uint32_t literalCount(const char* const* literals) {
    uint32_t count = 0;
    while (literals[count])
        ++count;
    return count;
}

uint32_t readEnumIndex(const io::IAttributes& in, const char* name, const char* const* literals,
                       uint32_t fallback) {
    return readEnumBelow(in, name, literals, literalCount(literals), fallback);
}

// The empty name stands for constant colour generation, which has no name of its own.
uint32_t readColorGen(const io::IAttributes& in, uint32_t fallback) {
    const char* name = in.getAttributeAsEnum("ColorGen");
    // Tested before the table lookup; a null name goes on to that lookup with the fallback.
    if (name && !*name) return SFixedGLShaderVertexState::ECG_CONSTANT;
    return readEnumIndex(in, "ColorGen", collada::getColorGenNames(), fallback);
}

uint32_t readCount(const io::IAttributes& in, const char* name, uint32_t limit, uint32_t fallback) {
    const int32_t value = io::readInt(in, name, static_cast<int32_t>(fallback));
    // Clamping matters because the setters mask: 256 lights would be stored as 0, which means
    // lighting off, whereas here they become 255. A negative count becomes 0.
    return value < 0 ? 0 : value > static_cast<int32_t>(limit) ? limit : static_cast<uint32_t>(value);
}

} // namespace

void STexEnvState::updateUsage() {
    // Outside combine mode the combiner's functions and sources play no part: the texture counts
    // as read, the constant colour only in blend mode.
    bool texture = true;
    bool constant = EnvMode == SFixedGLShaderFragmentState::EEM_BLEND;
    if (EnvMode == SFixedGLShaderFragmentState::EEM_COMBINE) {
        texture = false;
        constant = false;
        uint32_t rgbSources[kCombinerArgumentCount];
        uint32_t alphaSources[kCombinerArgumentCount];
        for (uint32_t i = 0; i < kCombinerArgumentCount; ++i) {
            rgbSources[i] = getRGBSource(i);
            alphaSources[i] = getAlphaSource(i);
        }
        combineUsage(getRGBMode(), rgbSources, texture, constant);
        combineUsage(getAlphaMode(), alphaSources, texture, constant);
    }
    // Both bits are cleared before they are set, so a unit that stops reading its texture loses
    // the old mark; the other 30 bits stay. A stale bit would make two otherwise equal units hash
    // and compare as different.
    Combiner = (Combiner & ~(kReadsTexture | kReadsConstant)) | (texture ? kReadsTexture : 0) |
               (constant ? kReadsConstant : 0);
}

uint32_t SFixedGLShaderFragmentState::computeHash() const {
    unsigned char bytes[sizeof(SFixedGLShaderFragmentState)];
    // The scales enter as bit patterns, so 0.0 and -0.0 hash differently although operator== on a
    // unit treats them as equal. The result also depends on the machine's byte order.
    std::memcpy(bytes, this, sizeof(bytes));
    uint32_t hash = 0;
    // Unsigned arithmetic wraps modulo 2^32. Bytes 1, 2, 3 give 1, then 15, then 198.
    for (unsigned char byte : bytes)
        hash = hash * kHashFactor + byte;
    return hash;
}

void SFixedGLShaderVertexState::serializeAttributes(io::IAttributes* out) const {
    if (!out) return;
    out->addBool("ColorMaterialEnable", getColorMaterialEnable(), false);
    out->addBool("NormalizeEnable", getNormalizeEnable(), false);
    out->addEnum("ShadeModel", getSmoothShading() ? 1 : 0, collada::getShadeModelNames(), false);
    out->addBool("LightModelTwoSideEnable", getLightModelTwoSideEnable(), false);
    out->addInt("LightCount", static_cast<int32_t>(getLightCount()), false);
    out->addEnum("FogMode", static_cast<int32_t>(getFogMode()), collada::getFogModeNames(), false);
    out->addEnum("FogHint", static_cast<int32_t>(getFogHint()), collada::getHintNames(), false);
    out->pushContext("TexGen");
    char key[16];
    // All eight units are written although only 0-3 have a field: getTexGen answers ETG_NONE for
    // 4-7, and reading stops after unit 3.
    for (uint32_t unit = 0; unit < SFixedGLShaderFragmentState::kUnitCount; ++unit) {
        std::snprintf(key, sizeof(key), "TexCoord%u", unit);
        out->addEnum(key, static_cast<int32_t>(getTexGen(unit)), collada::getTexGenNames(), false);
    }
    out->popContext();
    // Constant colour generation has no name: it is written as the empty name.
    out->addEnum("ColorGen", static_cast<int32_t>(getColorGen()), collada::getColorGenNames(), false);
}

void SFixedGLShaderVertexState::deserializeAttributes(io::IAttributes* in) {
    if (!in) return;
    setColorMaterialEnable(io::readBool(*in, "ColorMaterialEnable", getColorMaterialEnable()));
    setNormalizeEnable(io::readBool(*in, "NormalizeEnable", getNormalizeEnable()));
    setSmoothShading(
        readEnumIndex(*in, "ShadeModel", collada::getShadeModelNames(), getSmoothShading() ? 1 : 0) != 0);
    setLightModelTwoSideEnable(io::readBool(*in, "LightModelTwoSideEnable", getLightModelTwoSideEnable()));
    setLightCount(readCount(*in, "LightCount", kMaxLightCount, getLightCount()));
    setFogMode(readEnumIndex(*in, "FogMode", collada::getFogModeNames(), getFogMode()));
    setFogHint(readEnumIndex(*in, "FogHint", collada::getHintNames(), getFogHint()));
    in->pushContext("TexGen");
    char key[16];
    for (uint32_t unit = 0; unit < kTexGenUnits; ++unit) {
        std::snprintf(key, sizeof(key), "TexCoord%u", unit);
        setTexGen(unit, readEnumIndex(*in, key, collada::getTexGenNames(), getTexGen(unit)));
    }
    in->popContext();
    // Read after popContext because the key lies beside TexGen and not inside it.
    setColorGen(readColorGen(*in, getColorGen()));
}

// Writes one context per unit with a nested context per combiner argument, then the fields of
// Word. The usage bits are left out because reading derives them again. The point-sprite bits are
// left out too, so a state read into a fresh object has no point sprites.
void SFixedGLShaderFragmentState::serializeAttributes(io::IAttributes* out) const {
    if (!out) return;
    char key[24];
    for (uint32_t unit = 0; unit < kUnitCount; ++unit) {
        const STexEnvState& state = Units[unit];
        std::snprintf(key, sizeof(key), "TexEnv%u", unit);
        out->pushContext(key);
        out->addEnum("EnvMode", static_cast<int32_t>(state.EnvMode), collada::getTextureEnvModeNames(),
                     false);
        out->addFloat("RGBScale", state.RGBScale, false);
        out->addFloat("AlphaScale", state.AlphaScale, false);
        out->addEnum("RGBMode", static_cast<int32_t>(state.getRGBMode()), collada::getCombineOperationNames(),
                     false);
        out->addEnum("AlphaMode", static_cast<int32_t>(state.getAlphaMode()),
                     collada::getCombineOperationNames(), false);
        for (uint32_t argument = 0; argument < kCombinerArgumentCount; ++argument) {
            std::snprintf(key, sizeof(key), "CombinerState%u", argument);
            out->pushContext(key);
            out->addEnum("RGBOperand", static_cast<int32_t>(state.getRGBOperand(argument)),
                         collada::getCombineOperandNames(), false);
            out->addEnum("AlphaOperand", static_cast<int32_t>(state.getAlphaOperand(argument)),
                         collada::getCombineOperandNames(), false);
            out->addEnum("RGBSource", static_cast<int32_t>(state.getRGBSource(argument)),
                         collada::getCombineSourceNames(), false);
            out->addEnum("AlphaSource", static_cast<int32_t>(state.getAlphaSource(argument)),
                         collada::getCombineSourceNames(), false);
            out->popContext();
        }
        out->popContext();
    }
    out->addBool("AlphaTestEnable", getAlphaTestEnable(), false);
    out->addEnum("AlphaFunc", static_cast<int32_t>(getAlphaFunc()), getComparisonFunctionNames(), false);
    out->addInt("ActiveUnitCount", static_cast<int32_t>(getActiveUnitCount()), false);
    for (uint32_t plane = 0; plane < kClipPlaneCount; ++plane) {
        std::snprintf(key, sizeof(key), "ClipPlaneEnable%u", plane);
        out->addBool(key, getClipPlaneEnable(plane), false);
    }
}

void SFixedGLShaderFragmentState::deserializeAttributes(io::IAttributes* in) {
    if (!in) return;
    char key[24];
    for (uint32_t unit = 0; unit < kUnitCount; ++unit) {
        STexEnvState& state = Units[unit];
        std::snprintf(key, sizeof(key), "TexEnv%u", unit);
        in->pushContext(key);
        // EnvMode fills a word of its own, whereas the functions, operands and sources below share
        // Combiner through its setters.
        state.EnvMode = readEnumIndex(*in, "EnvMode", collada::getTextureEnvModeNames(), state.EnvMode);
        state.RGBScale = io::readFloat(*in, "RGBScale", state.RGBScale);
        state.AlphaScale = io::readFloat(*in, "AlphaScale", state.AlphaScale);
        state.setRGBMode(
            readEnumIndex(*in, "RGBMode", collada::getCombineOperationNames(), state.getRGBMode()));
        state.setAlphaMode(
            readEnumIndex(*in, "AlphaMode", collada::getCombineOperationNames(), state.getAlphaMode()));
        for (uint32_t argument = 0; argument < kCombinerArgumentCount; ++argument) {
            std::snprintf(key, sizeof(key), "CombinerState%u", argument);
            in->pushContext(key);
            state.setRGBOperand(argument, readEnumIndex(*in, "RGBOperand", collada::getCombineOperandNames(),
                                                        state.getRGBOperand(argument)));
            state.setAlphaOperand(argument,
                                  readEnumIndex(*in, "AlphaOperand", collada::getCombineOperandNames(),
                                                state.getAlphaOperand(argument)));
            state.setRGBSource(argument, readEnumIndex(*in, "RGBSource", collada::getCombineSourceNames(),
                                                       state.getRGBSource(argument)));
            state.setAlphaSource(argument, readEnumIndex(*in, "AlphaSource", collada::getCombineSourceNames(),
                                                         state.getAlphaSource(argument)));
            in->popContext();
        }
        in->popContext();
        // Has to follow the reads above, since the answer depends on the mode, both functions and
        // the sources.
        state.updateUsage();
    }
    setAlphaTestEnable(io::readBool(*in, "AlphaTestEnable", getAlphaTestEnable()));
    // The limit is the field's eight values, not the length of the name table.
    setAlphaFunc(
        readEnumBelow(*in, "AlphaFunc", getComparisonFunctionNames(), kAlphaFuncCount, getAlphaFunc()));
    setActiveUnitCount(readCount(*in, "ActiveUnitCount", kMaxActiveUnitCount, getActiveUnitCount()));
    for (uint32_t plane = 0; plane < kClipPlaneCount; ++plane) {
        std::snprintf(key, sizeof(key), "ClipPlaneEnable%u", plane);
        setClipPlaneEnable(plane, io::readBool(*in, key, getClipPlaneEnable(plane)));
    }
}

} // namespace video
} // namespace lumora
