/*
 * Writes an effect profile into a database image and converts render states to the form in which
 * passes store them. writeProfile hands the work to CProfileLayout, which goes from the top down:
 * it reserves the whole array of a list, then fills the records by index, and each record reserves
 * its own texts and sublists further on. The two kinds of profile differ only in the pass record,
 * chosen by one flag for the whole profile. renderStateWords is used earlier, when a pass is
 * described, and packs a render state into the fifteen words that writePass later copies out.
 */
#include "bdae/EffectSource.h"
#include "bdae/RenderStateWords.h"

#include "lumora/collada/EffectRecords.h"

#include <cstring>

namespace bdae {
namespace {

namespace dbrecord = lumora::collada::dbrecord;

// The size of one stored word, used as the step between render-state words and between the text
// references of the map's name arrays.
constexpr uint32_t kProfileWord = 4;

class CProfileLayout {
public:
    CProfileLayout(CImageWriter& image, bool programmable) : image_(image), programmable_(programmable) {}

    void write(SPlace at, const SProfileSource& profile) {
        // Places are offsets and not pointers, so this one stays usable while the nested writes
        // below make the image grow. For an empty list it is only a default place, which the loop
        // never uses.
        const SPlace techniques =
            list(at + dbrecord::kProfileTechniques, profile.techniques.size(), dbrecord::kTechniqueSize);
        for (size_t t = 0; t < profile.techniques.size(); ++t)
            writeTechnique(techniques + static_cast<uint32_t>(t * dbrecord::kTechniqueSize),
                           profile.techniques[t]);
        // Without a map its fields are left as they were, which is zero in newly reserved space.
        if (profile.hasMap) writeMap(at, profile.map);
    }

private:
    // An empty string writes no reference, so the field keeps its zero.
    void text(SPlace at, const std::string& value) { image_.setText(at, value); }
    SPlace list(SPlace at, size_t count, uint32_t size) { return image_.setList(at, count, size); }

    void writeTechnique(SPlace at, const STechniqueSource& technique) {
        text(at + dbrecord::kTechniqueName, technique.name);
        // The same size must serve for the reservation and for the step in the loop, or passes
        // would overlap or run past the array.
        const uint32_t passSize = programmable_ ? dbrecord::kProgramPassSize : dbrecord::kFixedPassSize;
        const SPlace passes = list(at + dbrecord::kTechniquePasses, technique.passes.size(), passSize);
        for (size_t p = 0; p < technique.passes.size(); ++p)
            writePass(passes + static_cast<uint32_t>(p * passSize), technique.passes[p]);
    }

    void writePass(SPlace at, const SPassSource& pass) {
        // Both records end in the same two parts at different offsets; picking the offsets here
        // lets the code after the branch serve both.
        uint32_t states = dbrecord::kFixedPassRenderStates;
        uint32_t bindings = dbrecord::kFixedPassBindings;
        if (programmable_) {
            states = dbrecord::kProgramPassRenderStates;
            bindings = dbrecord::kProgramPassBindings;
            text(at + dbrecord::kProgramPassVertexProgram, pass.vertexProgram);
            text(at + dbrecord::kProgramPassVertexDefines, pass.vertexDefines);
            text(at + dbrecord::kProgramPassFragmentProgram, pass.fragmentProgram);
            text(at + dbrecord::kProgramPassFragmentDefines, pass.fragmentDefines);
        } else {
            image_.setU32(at + dbrecord::kFixedPassVertexState, pass.vertexState);
            // A shorter vector leaves the remaining bytes as they were, and bytes beyond the
            // field's size are dropped so that they cannot land outside it.
            for (size_t i = 0; i < pass.textureStages.size() && i < dbrecord::kFixedPassTextureStagesSize;
                 ++i)
                image_.setU8(at + dbrecord::kFixedPassTextureStages + static_cast<uint32_t>(i),
                             pass.textureStages[i]);
        }
        // kRenderStateWords may not exceed fifteen, the size of the array read here.
        for (uint32_t w = 0; w < dbrecord::kRenderStateWords; ++w)
            image_.setU32(at + states + w * kProfileWord, pass.renderStates[w]);
        const SPlace first = list(at + bindings, pass.bindings.size(), dbrecord::kBindingSize);
        for (size_t b = 0; b < pass.bindings.size(); ++b)
            writeBinding(first + static_cast<uint32_t>(b * dbrecord::kBindingSize), pass.bindings[b]);
    }

    void writeBinding(SPlace at, const SBindingSource& binding) {
        image_.setU16(at + dbrecord::kBindingType, binding.type);
        text(at + dbrecord::kBindingSymbol, binding.symbol);
        image_.setU8(at + dbrecord::kBindingKind, binding.kind);
        image_.setU8(at + dbrecord::kBindingGroup, binding.group);
        // The cast keeps the bits of a negative number: -1 is stored as 0xFFFF.
        image_.setU16(at + dbrecord::kBindingOccurrence, static_cast<uint16_t>(binding.occurrence));
        // One field holds either a reference to the global's name or a plain index, and the kind
        // written above tells a reader which.
        if (binding.kind == dbrecord::kGlobalBinding)
            text(at + dbrecord::kBindingTarget, binding.global);
        else
            image_.setU32(at + dbrecord::kBindingTarget, binding.index);
    }

    void writeMap(SPlace at, const STechniqueMapSource& map) {
        const SPlace qualities = list(at + dbrecord::kProfileMapNames, map.qualities.size(), kProfileWord);
        for (size_t q = 0; q < map.qualities.size(); ++q)
            text(qualities + static_cast<uint32_t>(q * kProfileWord), map.qualities[q]);
        // The written length can differ from the number of names when the source asks for it; the
        // arrays below are still sized by what they really hold.
        const uint32_t length = map.rowLength >= 0 ? static_cast<uint32_t>(map.rowLength)
                                                   : static_cast<uint32_t>(map.names.size());
        image_.setU32(at + dbrecord::kProfileMapRowLength, length);
        if (!map.names.empty()) {
            // Reserved directly instead of through list(), because this array has no count field
            // of its own: the row length stands for it.
            const SPlace names = image_.reserve(static_cast<uint32_t>(map.names.size()) * kProfileWord);
            for (size_t n = 0; n < map.names.size(); ++n)
                text(names + static_cast<uint32_t>(n * kProfileWord), map.names[n]);
            image_.setReference(at + dbrecord::kProfileMapFirstRow, names);
        }
        uint32_t rowBytes = 0;
        for (const std::vector<uint8_t>& row : map.rows)
            rowBytes += static_cast<uint32_t>(row.size());
        // Rows are packed without separators, so row q starts at q times the length if the rows
        // are that long: with rows of 3, row 1 column 2 is byte 5. The extra byte gives the block
        // a place of its own even when there are no rows.
        const SPlace rows = image_.reserve(rowBytes + 1);
        uint32_t offset = 0;
        for (const std::vector<uint8_t>& row : map.rows)
            for (uint8_t value : row)
                image_.setU8(rows + offset++, value);
        // Both fields point at the same block and are set whenever a map is written, also for one
        // without rows.
        image_.setReference(at + dbrecord::kProfileMapRows, rows);
        image_.setReference(at + dbrecord::kProfileMapPresence, rows);
    }

    CImageWriter& image_;
    bool programmable_;
};

// Moves bit fields from a state word to their stored places. A field with count 3, stateLow 4 and
// storedLow 8 becomes ((word >> 4) & 7) << 8. Since bits are only ORed in, `stored` must start at
// zero, and a count has to stay below 32 for the shift to be defined.
template <size_t N>
void storeFields(std::array<uint32_t, 15>& stored, uint32_t stateWord,
                 const dbrecord::SStoredStateField (&fields)[N]) {
    for (const dbrecord::SStoredStateField& field : fields) {
        const uint32_t mask = (1u << field.count) - 1u;
        stored[field.storedWord] |= ((stateWord >> field.stateLow) & mask) << field.storedLow;
    }
}

} // namespace

std::array<uint32_t, 15> renderStateWords(const lumora::video::detail::renderpass::SRenderState& state) {
    uint32_t words[dbrecord::kStateWords];
    static_assert(sizeof(words) == sizeof(state), "the render state is eight words");
    std::memcpy(words, &state, sizeof(words));
    std::array<uint32_t, 15> stored{};
    storeFields(stored, words[0], dbrecord::kStateWord0Fields);
    storeFields(stored, words[1], dbrecord::kStateWord1Fields);
    // The first two state words are split into fields; those from the third on are copied whole to
    // the positions in the table, which can therefore have at most six entries.
    for (size_t i = 0; i < sizeof(dbrecord::kStoredPlainWords) / sizeof(dbrecord::kStoredPlainWords[0]); ++i)
        stored[dbrecord::kStoredPlainWords[i]] = words[2 + i];
    return stored;
}

// Copies the bits without converting the number, so 1.0f gives 0x3F800000 and not 1.
uint32_t floatWord(float value) {
    uint32_t word = 0;
    std::memcpy(&word, &value, sizeof(word));
    return word;
}

void writeProfile(CImageWriter& image, SPlace at, const SProfileSource& profile, bool programmable) {
    CProfileLayout(image, programmable).write(at, profile);
}

} // namespace bdae
