#pragma once

#include "bdae/ImageWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace bdae {

// A binding of a shader input to an effect parameter (by index) or to a global parameter (kind 1, by
// name). Fixed-function and null profiles find the shader parameter by type and occurrence, the
// programmable profile by its symbol.
struct SBindingSource {
    uint16_t type = 0;
    std::string symbol;
    uint8_t kind = 0;
    uint8_t group = 0;
    int16_t occurrence = 0;
    uint32_t index = 0;
    std::string global;
};

// A pass of either layout: the fixed-function states (vertex word, 132 texture-stage bytes) or the
// programs with their defines, then the stored render-state words and the bindings.
struct SPassSource {
    uint32_t vertexState = 0;
    std::vector<uint8_t> textureStages;
    std::string vertexProgram;
    std::string vertexDefines;
    std::string fragmentProgram;
    std::string fragmentDefines;
    std::array<uint32_t, 15> renderStates{};
    std::vector<SBindingSource> bindings;
};

struct STechniqueSource {
    std::string name;
    std::vector<SPassSource> passes;
};

// The technique map of a profile: quality names, the renderer technique names (the first row) and,
// per quality, one effect technique index per renderer technique.
struct STechniqueMapSource {
    std::vector<std::string> qualities;
    std::vector<std::string> names;
    std::vector<std::vector<uint8_t>> rows;
    int32_t rowLength = -1; // written row length; -1: the number of names
};

struct SProfileSource {
    std::vector<STechniqueSource> techniques;
    bool hasMap = false;
    STechniqueMapSource map;
};

// The profiles an effect describes: fixed function (also the null driver's) and programmable.
enum EProfileSource { EPS_FIXED = 0, EPS_PROGRAMMABLE = 1, EPS_COUNT = 2 };

// The value word of a float.
uint32_t floatWord(float value);

// Writes the profile block at `at`; programmable passes when asked.
void writeProfile(CImageWriter& image, SPlace at, const SProfileSource& profile, bool programmable);

} // namespace bdae
