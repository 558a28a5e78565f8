#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace video {

// A renderer under creation: its driver and name, the closed techniques and the passes of the one
// being built. It belongs to one thread and to the caller's context reference.
struct SCreationState {
    struct STechniqueRecord {
        core::SSharedString Name;
        std::vector<SRenderPassCreation> Passes;
    };

    IVideoDriver* Driver = nullptr;
    std::string Name;
    bool TechniqueOpen = false;
    core::SSharedString CurrentTechnique;
    std::vector<SRenderPassCreation> Passes;
    std::vector<STechniqueRecord> Techniques;

    bool hasTechnique(const std::string& name) const;
};

using CreationContext = std::unique_ptr<SCreationState>;

} // namespace video
} // namespace lumora
