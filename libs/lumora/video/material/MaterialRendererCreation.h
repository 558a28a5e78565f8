#pragma once

#include "lumora/core/SSharedString.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace video {

// A renderer under creation: its driver and name, its parameters, the closed techniques and the
// passes of the one being built, each pass with one binding slot per bindable shader parameter (stage
// 0, then stage 1). It belongs to one thread and to the caller's context reference.
struct SCreationState {
    static constexpr uint16_t kNoIndex = 0xFFFF;
    static constexpr uint8_t kUnknown = 255;

    struct SParameterDef {
        SShaderParameterDef Definition;
        uint16_t FinalIndex = kNoIndex;
        uint32_t UseCount = 0;
        bool DeduceType = false;
        bool DeduceValueType = false;
        bool DeduceArraySize = false;
    };

    struct SBindingSlot {
        SParameterDef* Target = nullptr;
        uint16_t GlobalID = kNoIndex;
        bool Global = false;

        bool isBound() const { return Global || Target; }
    };

    struct SPass {
        SRenderPassCreation Creation;
        std::vector<SBindingSlot> Slots;
    };

    struct STechniqueRecord {
        core::SSharedString Name;
        std::vector<SPass> Passes;
    };

    // A binding of a parameter to shader parameter ShaderIndex of stage 0 of pass Pass, made when the
    // open technique closes.
    struct SDeferredBinding {
        SParameterDef* Parameter;
        uint8_t Pass;
        uint16_t ShaderIndex;
    };

    IVideoDriver* Driver = nullptr;
    std::string Name;
    bool TechniqueOpen = false;
    core::SSharedString CurrentTechnique;
    std::vector<SPass> Passes;
    // Records keep their addresses while techniques are added.
    std::deque<STechniqueRecord> Techniques;
    // In order of addition; addresses stay.
    std::deque<SParameterDef> Parameters;
    std::map<std::string, SParameterDef*> ParametersByName;
    std::vector<SDeferredBinding> Deferred;

    bool hasTechnique(const std::string& name) const;
    SParameterDef* findParameter(const char* name) const;
    // The slot of shader parameter index of the stage; null for an automatic or missing parameter.
    static SBindingSlot* findSlot(SPass& pass, uint32_t stage, uint16_t index);
};

using CreationContext = std::unique_ptr<SCreationState>;

} // namespace video
} // namespace lumora
