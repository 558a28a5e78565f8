#pragma once

#include "lumora/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {

// Driver-wide colour parameters that every material's shaders may read, by name and 16-bit id.
class CGlobalMaterialParameterManager {
public:
    static constexpr uint16_t kNoParameter = 0xFFFF;

    // The id of the named parameter, added (all zero) when it is new.
    uint16_t addParameter(const char* name) {
        const uint16_t id = getParameterID(name);
        if (id != kNoParameter) return id;
        parameters_.push_back({name, {0.0f, 0.0f, 0.0f, 0.0f}});
        return static_cast<uint16_t>(parameters_.size() - 1);
    }
    uint16_t getParameterID(const char* name) const {
        for (size_t id = 0; id < parameters_.size(); ++id)
            if (parameters_[id].name == name) return static_cast<uint16_t>(id);
        return kNoParameter;
    }
    // Single colours only: the array index must be 0. Unknown ids are ignored.
    void setParameter(uint16_t id, uint32_t arrayIndex, const SColorf& value) {
        if (id < parameters_.size() && arrayIndex == 0) parameters_[id].value = value;
    }
    // Null for an unknown id.
    const SColorf* getParameter(uint16_t id) const {
        return id < parameters_.size() ? &parameters_[id].value : nullptr;
    }

private:
    struct SParameter {
        std::string name;
        SColorf value;
    };
    std::vector<SParameter> parameters_;
};

} // namespace video
} // namespace lumora
