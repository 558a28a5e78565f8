/*
 * Turns the name of a shader uniform or vertex input into a semantic code by binary search in
 * sorted name tables. Both public lookups first copy the name into scratch memory, because they
 * rewrite it in place before searching. Uniform names lose their digits and bracketed parts and
 * are tried by suffix, then as a whole; vertex input names keep their digits, which select the
 * set. Null names and failed allocations give the same answer as unknown names.
 */
#include "lumora/video/ShaderParameters.h"

#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/ShaderParameterSemanticTable.h"

#include <algorithm>
#include <cstring>

namespace lumora {
namespace video {
namespace {

// Sorted byte-wise: the binary searches below depend on it.
const SSemanticKey kSuffixes[] = {
    {"alpha", ESPT_TEXTURE_ALPHA},
    {"alphachannel", ESPT_TEXTURE_ALPHA_CHANNEL},
    {"alphachannelmask", ESPT_TEXTURE_ALPHA_CHANNEL_MASK},
    {"bias", ESPT_TEXTURE_BIAS},
    {"depth", ESPT_TEXTURE_DEPTH},
    {"depthinv", ESPT_TEXTURE_DEPTH_INV},
    {"height", ESPT_TEXTURE_HEIGHT},
    {"heightinv", ESPT_TEXTURE_HEIGHT_INV},
    {"offset", ESPT_TEXCOORD_OFFSET},
    {"scale", ESPT_TEXCOORD_SCALE},
    {"scaleoffset", ESPT_TEXCOORD_SCALE_OFFSET},
    {"size", ESPT_TEXTURE_SIZE},
    {"sizeinv", ESPT_TEXTURE_SIZE_INV},
    {"sizeplusinv", ESPT_TEXTURE_SIZE_PLUS_INV},
    {"texoffset", ESPT_TEXTURE_OFFSET},
    {"texscale", ESPT_TEXTURE_SCALE},
    {"texscaleoffset", ESPT_TEXTURE_SCALE_OFFSET},
    {"transform", ESPT_TEXTURE_MATRIX},
    {"width", ESPT_TEXTURE_WIDTH},
    {"widthinv", ESPT_TEXTURE_WIDTH_INV},
};

// Sorted as text too, not by number: "coord1" comes before "coord10" to "coord14", and "coord2"
// follows them. An entry placed in numeric order would break the binary search for itself or its
// neighbours.
const SSemanticKey kVertexAttributes[] = {
    {"alternatecolor", EVA_COLOR1},
    {"binormal", EVA_BINORMAL0},
    {"binormal0", EVA_BINORMAL0},
    {"binormal1", EVA_BINORMAL0 + 1},
    {"binormal2", EVA_BINORMAL0 + 2},
    {"binormal3", EVA_BINORMAL0 + 3},
    {"binormals", EVA_BINORMAL0},
    {"color", EVA_COLOR0},
    {"color0", EVA_COLOR0},
    {"color1", EVA_COLOR1},
    {"coord", EVA_TEXCOORD0},
    {"coord0", EVA_TEXCOORD0},
    {"coord1", EVA_TEXCOORD0 + 1},
    {"coord10", EVA_TEXCOORD0 + 10},
    {"coord11", EVA_TEXCOORD0 + 11},
    {"coord12", EVA_TEXCOORD0 + 12},
    {"coord13", EVA_TEXCOORD0 + 13},
    {"coord14", EVA_TEXCOORD0 + 14},
    {"coord2", EVA_TEXCOORD0 + 2},
    {"coord3", EVA_TEXCOORD0 + 3},
    {"coord4", EVA_TEXCOORD0 + 4},
    {"coord5", EVA_TEXCOORD0 + 5},
    {"coord6", EVA_TEXCOORD0 + 6},
    {"coord7", EVA_TEXCOORD0 + 7},
    {"coord8", EVA_TEXCOORD0 + 8},
    {"coord9", EVA_TEXCOORD0 + 9},
    {"diffuse", EVA_COLOR0},
    {"instanceid", EVA_INSTANCE_ID},
    {"normal", EVA_NORMAL},
    {"normals", EVA_NORMAL},
    {"pos", EVA_POSITION},
    {"position", EVA_POSITION},
    {"secondarycolor", EVA_COLOR1},
    {"skinindex", EVA_SKIN_INDICES},
    {"skinindices", EVA_SKIN_INDICES},
    {"skinweight", EVA_SKIN_WEIGHTS},
    {"skinweights", EVA_SKIN_WEIGHTS},
    {"tangent", EVA_TANGENT0},
    {"tangent0", EVA_TANGENT0},
    {"tangent1", EVA_TANGENT0 + 1},
    {"tangent2", EVA_TANGENT0 + 2},
    {"tangent3", EVA_TANGENT0 + 3},
    {"tangents", EVA_TANGENT0},
    {"texcoord", EVA_TEXCOORD0},
    {"texcoord0", EVA_TEXCOORD0},
    {"texcoord1", EVA_TEXCOORD0 + 1},
    {"texcoord10", EVA_TEXCOORD0 + 10},
    {"texcoord11", EVA_TEXCOORD0 + 11},
    {"texcoord12", EVA_TEXCOORD0 + 12},
    {"texcoord13", EVA_TEXCOORD0 + 13},
    {"texcoord14", EVA_TEXCOORD0 + 14},
    {"texcoord2", EVA_TEXCOORD0 + 2},
    {"texcoord3", EVA_TEXCOORD0 + 3},
    {"texcoord4", EVA_TEXCOORD0 + 4},
    {"texcoord5", EVA_TEXCOORD0 + 5},
    {"texcoord6", EVA_TEXCOORD0 + 6},
    {"texcoord7", EVA_TEXCOORD0 + 7},
    {"texcoord8", EVA_TEXCOORD0 + 8},
    {"texcoord9", EVA_TEXCOORD0 + 9},
    {"vertex", EVA_POSITION},
    {"vertices", EVA_POSITION},
};

constexpr char kEnginePrefix[] = "lumora_";
// sizeof counts the terminating zero, so this is 8 - 1 = 7, the characters strncmp has to match.
constexpr size_t kEnginePrefixLength = sizeof(kEnginePrefix) - 1;

// Answers 0xFF for a missing key, which equals ESPT_NONE. Zero could not serve, since it is the
// valid type ESPT_CONSTANT.
uint8_t lookUp(const SSemanticKey* table, size_t count, const char* key) {
    const auto less = [](const SSemanticKey& entry, const char* text) {
        return std::strcmp(entry.key, text) < 0;
    };
    // lower_bound yields the first entry not less than the key, which may be a different word:
    // "scal" lands on "scale". Hence the end check, which must come before the key is read, and
    // the test for equality.
    const SSemanticKey* found = std::lower_bound(table, table + count, key, less);
    return found != table + count && std::strcmp(found->key, key) == 0 ? found->value : 0xFF;
}

// Takes the count from the array type, so a row can be added without updating a number.
template <size_t N> uint8_t lookUp(const SSemanticKey (&table)[N], const char* key) {
    return lookUp(table, N, key);
}

// ASCII only, whatever the process locale says.
char lowerCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A copy of a name in the calling thread's scratch memory, with the heap fallback on while it is made;
// the copy goes back when the holder does. Null text when no memory could be had.
class CScratchName {
public:
    explicit CScratchName(const char* name) {
        // The previous fallback setting is put back right after the allocation, so the caller's
        // choice survives whether or not memory was found.
        const bool fallback = core::getProcessBufferHeapFallback();
        core::setProcessBufferHeapFallback(true);
        const size_t length = std::strlen(name);
        text_ = static_cast<char*>(core::allocProcessBuffer(length + 1));
        core::setProcessBufferHeapFallback(fallback);
        if (text_) std::memcpy(text_, name, length + 1);
    }
    ~CScratchName() {
        if (text_) core::releaseProcessBuffer(text_);
    }
    // A copied holder would release the same block a second time.
    CScratchName(const CScratchName&) = delete;
    CScratchName& operator=(const CScratchName&) = delete;

    char* text() const { return text_; }

private:
    char* text_;
};

// Lower-cases the text in place, dropping digits and everything inside brackets.
void normalizeUniformName(char* text) {
    // Writing in place works because out never gets ahead of in. "Light[2].Color0" becomes
    // "light.color". An unclosed '[' drops the rest of the text, while a stray ']' takes depth
    // below zero, where characters are still kept.
    int depth = 0;
    char* out = text;
    for (const char* in = text; *in; ++in) {
        if (*in == '[') {
            ++depth;
        } else if (*in == ']') {
            --depth;
        } else if (depth <= 0 && !isDigit(*in)) {
            *out++ = lowerCase(*in);
        }
    }
    *out = 0;
}

} // namespace

// "lumora_Texture0_SizeInv" loses its prefix, becomes "texture_sizeinv", and its suffix "sizeinv"
// gives ESPT_TEXTURE_SIZE_INV. The prefix is compared before lower-casing, so it matches in lower
// case only.
uint8_t getParameterTypeFromSemantic(const char* name, bool skipSuffixLookup) {
    if (!name) return ESPT_NONE;
    if (std::strncmp(name, kEnginePrefix, kEnginePrefixLength) == 0) name += kEnginePrefixLength;
    CScratchName copy(name);
    if (!copy.text()) return ESPT_NONE;
    normalizeUniformName(copy.text());
    if (!skipSuffixLookup) {
        const char* separator = std::strrchr(copy.text(), '_');
        // An underscore at the very start leaves no base name before it, so "_scale" is looked up
        // whole.
        if (separator && separator != copy.text()) {
            const uint8_t type = lookUp(kSuffixes, separator + 1);
            // An unlisted suffix is no failure: "diffuse_color" ends in "color", which kSuffixes
            // lacks, so the whole text is tried next.
            if (type != ESPT_NONE) return type;
        }
    }
    return lookUp(kParameterAliases, kParameterAliasCount, copy.text());
}

uint8_t getVertexAttributeFromSemantic(const char* name) {
    if (!name) return EVA_NONE;
    CScratchName copy(name);
    if (!copy.text()) return EVA_NONE;
    // Digits must stay here, as "texcoord1" and "texcoord2" are different attributes. No prefix is
    // removed either.
    for (char* c = copy.text(); *c; ++c)
        *c = lowerCase(*c);
    return lookUp(kVertexAttributes, copy.text());
}

} // namespace video
} // namespace lumora
