#include "bdae/EffectSource.h"
#include "bdae/RenderStateWords.h"

#include "lumora/collada/EffectRecords.h"

#include <cstring>

namespace bdae {

using namespace lumora::collada::dbrecord;

namespace {

constexpr uint32_t kWord = 4;

class CProfileLayout {
public:
    CProfileLayout(CImageWriter& image, bool programmable) : image_(image), programmable_(programmable) {}

    void write(SPlace at, const SProfileSource& profile) {
        const SPlace techniques = list(at + kProfileTechniques, profile.techniques.size(), kTechniqueSize);
        for (size_t t = 0; t < profile.techniques.size(); ++t)
            writeTechnique(techniques + static_cast<uint32_t>(t * kTechniqueSize), profile.techniques[t]);
        if (profile.hasMap) writeMap(at, profile.map);
    }

private:
    void text(SPlace at, const std::string& value) { image_.setText(at, value); }
    SPlace list(SPlace at, size_t count, uint32_t size) { return image_.setList(at, count, size); }

    void writeTechnique(SPlace at, const STechniqueSource& technique) {
        text(at + kTechniqueName, technique.name);
        const uint32_t passSize = programmable_ ? kProgramPassSize : kFixedPassSize;
        const SPlace passes = list(at + kTechniquePasses, technique.passes.size(), passSize);
        for (size_t p = 0; p < technique.passes.size(); ++p)
            writePass(passes + static_cast<uint32_t>(p * passSize), technique.passes[p]);
    }

    void writePass(SPlace at, const SPassSource& pass) {
        uint32_t states = kFixedPassRenderStates;
        uint32_t bindings = kFixedPassBindings;
        if (programmable_) {
            states = kProgramPassRenderStates;
            bindings = kProgramPassBindings;
            text(at + kProgramPassVertexProgram, pass.vertexProgram);
            text(at + kProgramPassVertexDefines, pass.vertexDefines);
            text(at + kProgramPassFragmentProgram, pass.fragmentProgram);
            text(at + kProgramPassFragmentDefines, pass.fragmentDefines);
        } else {
            image_.setU32(at + kFixedPassVertexState, pass.vertexState);
            for (size_t i = 0; i < pass.textureStages.size() && i < kFixedPassTextureStagesSize; ++i)
                image_.setU8(at + kFixedPassTextureStages + static_cast<uint32_t>(i), pass.textureStages[i]);
        }
        for (uint32_t w = 0; w < kRenderStateWords; ++w)
            image_.setU32(at + states + w * kWord, pass.renderStates[w]);
        const SPlace first = list(at + bindings, pass.bindings.size(), kBindingSize);
        for (size_t b = 0; b < pass.bindings.size(); ++b)
            writeBinding(first + static_cast<uint32_t>(b * kBindingSize), pass.bindings[b]);
    }

    void writeBinding(SPlace at, const SBindingSource& binding) {
        image_.setU16(at + kBindingType, binding.type);
        text(at + kBindingSymbol, binding.symbol);
        image_.setU8(at + kBindingKind, binding.kind);
        image_.setU8(at + kBindingGroup, binding.group);
        image_.setU16(at + kBindingOccurrence, static_cast<uint16_t>(binding.occurrence));
        if (binding.kind == kGlobalBinding)
            text(at + kBindingTarget, binding.global);
        else
            image_.setU32(at + kBindingTarget, binding.index);
    }

    void writeMap(SPlace at, const STechniqueMapSource& map) {
        const SPlace qualities = list(at + kProfileMapNames, map.qualities.size(), kWord);
        for (size_t q = 0; q < map.qualities.size(); ++q)
            text(qualities + static_cast<uint32_t>(q * kWord), map.qualities[q]);
        const uint32_t length = map.rowLength >= 0 ? static_cast<uint32_t>(map.rowLength)
                                                   : static_cast<uint32_t>(map.names.size());
        image_.setU32(at + kProfileMapRowLength, length);
        if (!map.names.empty()) {
            const SPlace names = image_.reserve(static_cast<uint32_t>(map.names.size()) * kWord);
            for (size_t n = 0; n < map.names.size(); ++n)
                text(names + static_cast<uint32_t>(n * kWord), map.names[n]);
            image_.setReference(at + kProfileMapFirstRow, names);
        }
        uint32_t rowBytes = 0;
        for (const std::vector<uint8_t>& row : map.rows)
            rowBytes += static_cast<uint32_t>(row.size());
        const SPlace rows = image_.reserve(rowBytes + 1);
        uint32_t offset = 0;
        for (const std::vector<uint8_t>& row : map.rows)
            for (uint8_t value : row)
                image_.setU8(rows + offset++, value);
        image_.setReference(at + kProfileMapRows, rows);
        image_.setReference(at + kProfileMapPresence, rows);
    }

    CImageWriter& image_;
    bool programmable_;
};

template <size_t N>
void storeFields(std::array<uint32_t, 15>& stored, uint32_t stateWord, const SStoredStateField (&fields)[N]) {
    for (const SStoredStateField& field : fields) {
        const uint32_t mask = (1u << field.count) - 1u;
        stored[field.storedWord] |= ((stateWord >> field.stateLow) & mask) << field.storedLow;
    }
}

} // namespace

std::array<uint32_t, 15> renderStateWords(const lumora::video::detail::renderpass::SRenderState& state) {
    uint32_t words[kStateWords];
    static_assert(sizeof(words) == sizeof(state), "the render state is eight words");
    std::memcpy(words, &state, sizeof(words));
    std::array<uint32_t, 15> stored{};
    storeFields(stored, words[0], kStateWord0Fields);
    storeFields(stored, words[1], kStateWord1Fields);
    for (size_t i = 0; i < sizeof(kStoredPlainWords) / sizeof(kStoredPlainWords[0]); ++i)
        stored[kStoredPlainWords[i]] = words[2 + i];
    return stored;
}

uint32_t floatWord(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

void writeProfile(CImageWriter& image, SPlace at, const SProfileSource& profile, bool programmable) {
    CProfileLayout(image, programmable).write(at, profile);
}

} // namespace bdae
