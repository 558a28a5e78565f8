#pragma once

#include <cstddef>
#include <cstdint>

namespace lumora {
namespace video {

// A name of a parameter or attribute semantic and what it stands for.
struct SSemanticKey {
    const char* key;
    uint8_t value;
};

// The uniform names (lower case, without digits) of every parameter type, sorted byte-wise.
extern const SSemanticKey kParameterAliases[];
extern const size_t kParameterAliasCount;

} // namespace video
} // namespace lumora
