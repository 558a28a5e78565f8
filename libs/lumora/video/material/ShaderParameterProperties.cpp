/*
 * Turns the naming conventions of shader variables into filled parameter definitions. A name is
 * first split from its property text, then parsing settles the type, SubID, Extra and flags of one
 * definition. The remaining steps work on a whole array: they number texture units, tie texcoord
 * transforms to vertex attributes and move automatic parameters to the front. Units and links
 * depend on settled types, so parsing comes first. Attribute links are indices into the array, so
 * reordering it after linking leaves them stale.
 */
#include "lumora/video/material/ShaderParameterProperties.h"

#include "lumora/core/Printer.h"
#include "lumora/video/VertexAttributes.h"
#include "lumora/video/material/ParameterTypeRanges.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace lumora {
namespace video {
namespace {

// Marks a SubID that is not set yet, and is also what the number search answers when it finds no
// digits.
constexpr uint8_t kNone = 0xFF;
constexpr size_t kMarkerLength = sizeof(kParameterPropertiesMarker) - 1;

// The order matters: properties must appear in the text in this order, each at most once, and the
// values index the keyword table.
enum EProperty { EP_SEMANTIC, EP_TEXCOORD, EP_ID, EP_INSTANCING, EP_COUNT };
const char* const kPropertyKeywords[EP_COUNT] = {"sem", "tc", "id", "inst"};

// The suffixes of the texture-derived types, in type order from Texture Bias.
const char* const kTextureDerivedSuffixes[] = {
    "bias",      "size",          "sizeinv",  "sizeplusinv", "width",        "widthinv",         "height",
    "heightinv", "depth",         "depthinv", "alpha",       "alphachannel", "alphachannelmask", "texoffset",
    "texscale",  "texscaleoffset"};

bool isSamplerValueType(uint32_t valueType) {
    return valueType >= ESPVT_SAMPLER1D && valueType <= ESPVT_SAMPLERRECT;
}

// The texture matrix lies outside the contiguous scale and offset range, hence the separate test.
bool isTexCoordTransformType(uint32_t type) {
    return type == ESPT_TEXTURE_MATRIX ||
           (type >= ESPT_TEXCOORD_SCALE_OFFSET && type <= ESPT_TEXCOORD_OFFSET);
}

// The default stands for the plain offset, so call this only for types that
// isTexCoordTransformType accepts.
const char* texCoordTransformSuffix(uint32_t type) {
    switch (type) {
    case ESPT_TEXTURE_MATRIX:
        return "transform";
    case ESPT_TEXCOORD_SCALE_OFFSET:
        return "scaleoffset";
    case ESPT_TEXCOORD_SCALE:
        return "scale";
    default:
        return "offset";
    }
}

bool isTexCoordAttribute(uint32_t type) {
    return type >= EVA_TEXCOORD0 && type < EVA_TEXCOORD0 + 15;
}

// Null gives an empty string. The cast to unsigned char is needed because tolower is undefined for
// negative char values.
std::string lowerCase(const char* text) {
    std::string lower(text ? text : "");
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The number after the first occurrence of the pattern in the lower-cased name; 255 without one.
uint8_t numberAfter(const std::string& lower, const char* pattern, bool& found) {
    const size_t at = lower.find(pattern);
    found = at != std::string::npos;
    if (!found) return kNone;
    // Other characters between the pattern and the digits are skipped: "lightpos2" with the
    // pattern "light" gives 2. The found flag tells a missing pattern from a missing number, as
    // both answer 255.
    size_t digit = at + std::strlen(pattern);
    while (digit < lower.size() && !std::isdigit(static_cast<unsigned char>(lower[digit])))
        ++digit;
    if (digit == lower.size()) return kNone;
    uint32_t value = 0;
    while (digit < lower.size() && std::isdigit(static_cast<unsigned char>(lower[digit])))
        value = value * 10 + static_cast<uint32_t>(lower[digit++] - '0');
    return static_cast<uint8_t>(value);
}

// Leaves a type that is already set alone. Otherwise the alternative name is tried before the own
// name, and the value type decides last, so the result is not ESPT_NONE.
void settleType(SShaderParameterDef& def, const char* alternativeName) {
    if (def.Type != ESPT_NONE) return;
    if (alternativeName) def.Type = getParameterTypeFromSemantic(alternativeName, false);
    if (def.Type == ESPT_NONE) def.Type = getParameterTypeFromSemantic(nameOf(def.Name), false);
    if (def.Type == ESPT_NONE) def.Type = isSamplerValueType(def.ValueType) ? ESPT_TEXTURE : ESPT_CONSTANT;
}

// The property value from `at` up to the next "_" or the end.
std::string readWord(const char* text, size_t& at) {
    // Leaves the position on the "_" or on the terminator, which is where the loop of
    // readProperties expects to continue.
    const size_t start = at;
    while (text[at] && text[at] != '_')
        ++at;
    return std::string(text + start, at - start);
}

// Answers false every time, so a caller can log and fail in a single return. The format needs one
// %s without b and two with it.
bool failProperty(const char* format, const char* a, const char* b = nullptr) {
    if (b)
        os::Printer::logf(ELL_ERROR, format, a, b);
    else
        os::Printer::logf(ELL_ERROR, format, a);
    return false;
}

// Reads the properties of one definition; the caller settles the SubID afterwards.
bool readProperties(SShaderParameterDef& def, const char* text, const SShaderVertexAttributeDef* attributes,
                    size_t attributeCount, const char* alternativeName) {
    const char* name = nameOf(def.Name);
    int allowed = EP_SEMANTIC;
    size_t at = 0;
    while (text[at]) {
        // One character is stepped over as the separator without being checked. In "_tcuv0_id2"
        // the first round reads tc with the value "uv0", the second reads id with 2.
        const size_t separator = at++;
        int property = EP_COUNT;
        for (int p = allowed; p < EP_COUNT && property == EP_COUNT; ++p)
            if (std::strncmp(text + at, kPropertyKeywords[p], std::strlen(kPropertyKeywords[p])) == 0)
                property = p;
        if (property == EP_COUNT) {
            os::Printer::logf(ELL_ERROR, "corrupt properties at index %d of %s for parameter %s",
                              static_cast<int>(separator + 1), text, name);
            return false;
        }
        // Moves past the property just read, so a repeated or out-of-order keyword is reported as
        // corrupt: "_id2_tcuv0" fails at tc.
        allowed = property + 1;
        at += std::strlen(kPropertyKeywords[property]);
        // An explicit sem overrides the type; before any other property the type must be settled,
        // because tc tests it.
        if (property != EP_SEMANTIC) settleType(def, alternativeName);
        switch (property) {
        case EP_SEMANTIC: {
            const std::string value = readWord(text, at);
            if (value.empty()) return failProperty("missing value for sem property for parameter %s", name);
            def.Type = getParameterTypeFromSemantic(value.c_str(), false);
            if (def.Type == ESPT_NONE)
                return failProperty("unknown semantic for sem property of param %s: %s", name, value.c_str());
            break;
        }
        case EP_TEXCOORD: {
            if (!isTextureLikeParameterType(def.Type))
                return failProperty("property tc is for texture parameters only (%s)", name);
            const std::string value = readWord(text, at);
            if (value.empty()) return failProperty("missing value for tc property for parameter %s", name);
            const SShaderVertexAttributeDef* found = nullptr;
            for (size_t a = 0; a < attributeCount && !found; ++a)
                if (value == nameOf(attributes[a].Name)) found = &attributes[a];
            if (!found)
                return failProperty("vertex attribute %s not found for texcoord of parameter %s",
                                    value.c_str(), name);
            // Extra receives the attribute's type, not its position in the array.
            def.Extra = found->Type;
            break;
        }
        case EP_ID: {
            const size_t start = at;
            uint32_t value = 0;
            while (std::isdigit(static_cast<unsigned char>(text[at])))
                value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
            // An id closing the text is the common case and reads fine.
            if (at == start || (text[at] && text[at] != '_'))
                os::Printer::logf(ELL_ERROR, "invalid value for property for parameter %s, integer expected",
                                  name);
            // A malformed id is logged but does not end the parsing. Without digits the SubID
            // stays as it was, so a value of 255 can still be replaced from the name.
            if (at != start) def.SubID = static_cast<uint8_t>(value);
            break;
        }
        default:
            // "inst1" sets the flag, while "inst0" or a bare "inst" at the end of the text clears
            // it.
            if (text[at] > '0')
                def.Flags |= ESPF_PER_INSTANCE;
            else
                def.Flags &= static_cast<uint8_t>(~ESPF_PER_INSTANCE);
            // The terminator must not be stepped over, or the loop would read beyond the text.
            if (text[at]) ++at;
            break;
        }
    }
    return true;
}

} // namespace

bool splitParameterProperties(std::string& name, std::string& properties) {
    // The first marker counts. Without one both strings stay untouched and the answer is false.
    const size_t at = name.find(kParameterPropertiesMarker);
    if (at == std::string::npos) return false;
    properties = name.substr(at + kMarkerLength);
    name.resize(at);
    return true;
}

bool parseParameterProperties(SShaderParameterDef& def, const char* properties,
                              const SShaderVertexAttributeDef* attributes, size_t attributeCount,
                              const char* alternativeName) {
    // Without property text everything comes from the names, and the SubID is overwritten whatever
    // it held.
    if (!properties) {
        settleType(def, alternativeName);
        def.SubID = getParameterSubIDFromName(nameOf(def.Name), def.Type);
        return true;
    }
    const bool read = readProperties(def, properties, attributes, attributeCount, alternativeName);
    // The name supplies the SubID only while it is still 255, so an id property wins. After a
    // failure the definition may be partly filled.
    if (read && def.SubID == kNone) def.SubID = getParameterSubIDFromName(nameOf(def.Name), def.Type);
    return read;
}

uint8_t getParameterSubIDFromName(const char* name, uint32_t type) {
    const char* patterns[2] = {nullptr, nullptr};
    // What a matching type gets when its name carries no number: 0, so "fogColor" means the first
    // fog, but 255 for bone quaternions.
    uint8_t withoutNumber = 0;
    if (isLightSubtype(type) || type == ESPT_LIGHT) {
        patterns[0] = "light";
    } else if (type == ESPT_BONE_QUATERNIONS) {
        patterns[0] = "bonequat";
        patterns[1] = "bone_quat";
        withoutNumber = kNone;
    } else if (type == ESPT_CLIP_PLANE) {
        patterns[0] = "clipplane";
        patterns[1] = "clip_plane";
    } else if (type >= ESPT_FOG_COLOR && type <= ESPT_FOG_START_END) {
        patterns[0] = "fog";
    } else if (type == ESPT_FRAMEBUFFER_COLOR || type == ESPT_FRAMEBUFFER_DEPTH) {
        patterns[0] = "framebuffer";
    } else {
        return kNone;
    }
    const std::string lower = lowerCase(name);
    // The second spelling is tried when the first yields no number: "Bone_Quat1" misses "bonequat"
    // and then gives 1 through "bone_quat".
    for (const char* pattern : patterns) {
        if (!pattern) break;
        bool found = false;
        const uint8_t number = numberAfter(lower, pattern, found);
        if (number != kNone) return number;
    }
    return withoutNumber;
}

// Reduces a name to its light and number: "myLight2Color" becomes "light2". A name without digits
// becomes "light", and one without "light" gives a default SSharedString. The digits are copied as
// text, so leading zeros stay.
core::SSharedString makeLightName(const char* name) {
    const std::string lower = lowerCase(name);
    bool found = false;
    numberAfter(lower, "light", found);
    if (!found) return core::SSharedString();
    size_t digit = lower.find("light") + std::strlen("light");
    while (digit < lower.size() && !std::isdigit(static_cast<unsigned char>(lower[digit])))
        ++digit;
    size_t end = digit;
    while (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end])))
        ++end;
    return core::SSharedString::intern(("light" + lower.substr(digit, end - digit)).c_str(), true);
}

void assignTextureUnits(SShaderParameterDef* defs, size_t count) {
    // Units fixed beforehand are collected first, so that automatic numbering avoids them wherever
    // they stand in the array.
    std::vector<uint8_t> taken;
    for (size_t i = 0; i < count; ++i)
        if (isTextureLikeParameterType(defs[i].Type) && defs[i].SubID != kNone)
            taken.push_back(defs[i].SubID);
    std::sort(taken.begin(), taken.end());
    size_t skip = 0;
    uint32_t counter = 0;
    // Hands out the lowest unit not yet used. With 1 taken, the calls give 0, 2, 3. Duplicates
    // such as 0, 0, 1 are passed over because entries below the counter are skipped without
    // raising it.
    const auto nextUnit = [&]() {
        while (skip < taken.size() && taken[skip] <= counter) {
            if (taken[skip] == counter) ++counter;
            ++skip;
        }
        return static_cast<uint8_t>(counter++);
    };
    for (size_t i = 0; i < count; ++i)
        if (isTextureLikeParameterType(defs[i].Type) && defs[i].SubID == kNone) defs[i].SubID = nextUnit();
    // Runs after the numbering, since a derived parameter copies the unit of the texture it
    // describes.
    for (size_t i = 0; i < count; ++i) {
        SShaderParameterDef& def = defs[i];
        if (!isTextureDerivedParameterType(def.Type)) continue;
        const std::string name = nameOf(def.Name);
        // The suffix table is indexed by type, so it must keep the enum's order. The extra 1 is
        // the separator: with the suffix "size", "diffuse_size" loses five characters and leaves
        // "diffuse". Only the length is cut; the text removed is not compared.
        const size_t cut = std::strlen(kTextureDerivedSuffixes[def.Type - ESPT_TEXTURE_BIAS]) + 1;
        const std::string texture = name.size() >= cut ? name.substr(0, name.size() - cut) : std::string();
        const SShaderParameterDef* owner = nullptr;
        for (size_t t = 0; t < count && !owner; ++t)
            if (isTextureLikeParameterType(defs[t].Type) && texture == nameOf(defs[t].Name)) owner = &defs[t];
        if (owner) {
            def.SubID = owner->SubID;
            continue;
        }
        // No texture has that name, so the type is worked out again. If that fails, a sampler
        // becomes a texture with a unit of its own and anything else a constant.
        def.Type = getParameterTypeFromSemantic(name.c_str(), true);
        if (def.Type != ESPT_NONE) continue;
        if (isSamplerValueType(def.ValueType)) {
            def.Type = ESPT_TEXTURE;
            def.SubID = nextUnit();
        } else {
            def.Type = ESPT_CONSTANT;
        }
    }
}

// The stable partition keeps the relative order inside both groups. The result is the number of
// automatic parameters, which is also the index of the first bindable one.
uint16_t sortAutomaticParameters(SShaderParameterDef* defs, size_t count) {
    const auto last = std::stable_partition(defs, defs + count, [](const SShaderParameterDef& def) {
        return isAutomaticParameterType(def.Type);
    });
    return static_cast<uint16_t>(last - defs);
}

bool linkTexCoordParameters(SShaderParameterDef* defs, size_t count, SShaderVertexAttributeDef* attributes,
                            size_t attributeCount) {
    constexpr size_t kNoSlot = ~size_t(0);
    size_t scaleSlot[EVA_COUNT];
    size_t offsetSlot[EVA_COUNT];
    // Both tables are indexed by attribute type and hold positions in defs; kNoSlot means that no
    // such parameter was seen.
    std::fill(scaleSlot, scaleSlot + EVA_COUNT, kNoSlot);
    std::fill(offsetSlot, offsetSlot + EVA_COUNT, kNoSlot);
    const auto firstAttribute = [&](uint32_t type) -> SShaderVertexAttributeDef* {
        for (size_t a = 0; a < attributeCount; ++a)
            if (attributes[a].Type == type) return &attributes[a];
        return nullptr;
    };
    bool paired = false;
    for (size_t i = 0; i < count; ++i) {
        SShaderParameterDef& def = defs[i];
        if (!isTexCoordTransformType(def.Type)) continue;
        const std::string name = nameOf(def.Name);
        const size_t cut = std::strlen(texCoordTransformSuffix(def.Type)) + 1;
        // A texture matrix counts as an attribute's transform only with "_" before the suffix:
        // "uv0_transform" is cut by ten characters to "uv0". Other matrices keep their type and
        // get no link.
        if (def.Type == ESPT_TEXTURE_MATRIX && (name.size() <= cut || name[name.size() - cut] != '_'))
            continue;
        const std::string attributeName =
            name.size() >= cut ? name.substr(0, name.size() - cut) : std::string();
        SShaderVertexAttributeDef* attribute = nullptr;
        for (size_t a = 0; a < attributeCount && !attribute; ++a)
            if (isTexCoordAttribute(attributes[a].Type) && attributeName == nameOf(attributes[a].Name))
                attribute = &attributes[a];
        if (!attribute) {
            // The name matches no texcoord attribute, so the parameter is typed afresh from its
            // name, with a constant as the fallback.
            def.Type = getParameterTypeFromSemantic(name.c_str(), true);
            if (def.Type == ESPT_NONE) def.Type = ESPT_CONSTANT;
            continue;
        }
        const uint8_t t = attribute->Type;
        // From here on the SubID holds the attribute type, which the regrouping below uses to
        // recognise pairs.
        def.SubID = t;
        if (def.Type == ESPT_TEXCOORD_OFFSET) {
            if (scaleSlot[t] != kNoSlot) attribute->ParameterLink = static_cast<uint16_t>(i);
            offsetSlot[t] = i;
        } else if (def.Type == ESPT_TEXCOORD_SCALE) {
            size_t at = i;
            // The scale has to precede its offset. With the offset at 2 and the scale at 5 the two
            // trade places, and the slots follow. After the swap def refers to the offset, so the
            // steps below go through the slots instead.
            if (offsetSlot[t] != kNoSlot) {
                std::swap(defs[i], defs[offsetSlot[t]]);
                at = offsetSlot[t];
                offsetSlot[t] = i;
            }
            scaleSlot[t] = at;
            attribute->ParameterLink = static_cast<uint16_t>(at);
        } else if (def.Type == ESPT_TEXTURE_MATRIX) {
            attribute->ParameterLink = static_cast<uint16_t>(i);
        }
        if (scaleSlot[t] == kNoSlot || offsetSlot[t] == kNoSlot) continue;
        const SShaderParameterDef& scale = defs[scaleSlot[t]];
        const SShaderParameterDef& offset = defs[offsetSlot[t]];
        // Scale and offset of a pair must have the same number of components. On a mismatch the
        // call fails, with the types, SubIDs and links changed so far left in place.
        if (getValueTypeComponentCount(scale.ValueType) != getValueTypeComponentCount(offset.ValueType)) {
            os::Printer::logf(ELL_ERROR, "incoherent texcoord scale/offset value type between %s and %s",
                              nameOf(scale.Name), nameOf(offset.Name));
            return false;
        }
        paired = true;
    }
    // Without a pair the order stays as it is, and so do the links set above.
    if (!paired) return true;
    // The definitions are copied out in two groups, because the array is then overwritten from its
    // start.
    std::vector<SShaderParameterDef> offsets;
    std::vector<SShaderParameterDef> others;
    for (size_t i = 0; i < count; ++i) {
        const SShaderParameterDef& def = defs[i];
        // The range test guards the table access, as a SubID may be 255. From here the slots only
        // tell whether a partner exists; their positions no longer matter.
        const bool pairedOffset =
            def.Type == ESPT_TEXCOORD_OFFSET && def.SubID < EVA_COUNT && scaleSlot[def.SubID] != kNoSlot;
        (pairedOffset ? offsets : others).push_back(def);
    }
    size_t written = 0;
    size_t nextOffset = 0;
    // The attribute links to the scale of a pair, not to its offset.
    const auto write = [&](const SShaderParameterDef& def, bool pairedOffset) {
        defs[written] = def;
        // Positions have moved, so each link is set again to the index just written.
        if (!pairedOffset && isTexCoordTransformType(def.Type) && def.SubID != kNone)
            if (SShaderVertexAttributeDef* attribute = firstAttribute(def.SubID))
                attribute->ParameterLink = static_cast<uint16_t>(written);
        ++written;
    };
    // Puts an offset directly behind its scale: scale, colour, offset at 0, 1, 2 become scale,
    // offset, colour, and the attribute links to 0.
    for (const SShaderParameterDef& def : others) {
        write(def, false);
        if (def.Type == ESPT_TEXCOORD_SCALE && def.SubID < EVA_COUNT && offsetSlot[def.SubID] != kNoSlot &&
            nextOffset < offsets.size())
            write(offsets[nextOffset++], true);
    }
    // Offsets not placed yet, such as a second one for the same attribute, go to the end, so that
    // all count entries are written back.
    while (nextOffset < offsets.size())
        write(offsets[nextOffset++], true);
    return true;
}

} // namespace video
} // namespace lumora
