#pragma once

#include "bdae/DatabaseWriter.h"

#include <string>
#include <vector>

namespace bdae {

// One full-screen effect: its name (effect and material id), fragment program and the float
// parameters it declares beside "texture0" (and "texture1" when it samples a second texture).
struct SPostEffectSource {
    std::string name;
    std::vector<std::pair<std::string, std::vector<float>>> values; // name, default components
    bool secondTexture = false;
};

// The shared vertex program of every effect.
extern const char kPostEffectVertexProgram[];
// The fragment program file of an effect.
std::string postEffectFragmentProgram(const std::string& name);
// The ten effects the game draws, in the order of their numbers.
std::vector<SPostEffectSource> postEffects();
// A database of one effect and one material per effect: a programmable pass of the shared vertex
// program and the effect's fragment program binding every parameter by its name, no depth test or
// depth writes, no blending, no culling.
SDatabaseSource postEffectDatabase(const std::vector<SPostEffectSource>& effects);

} // namespace bdae
