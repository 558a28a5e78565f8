#pragma once

#include "lumora/video/material/MaterialRendererManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

// Builds one renderer of an effect through the renderer manager's creation context, and keeps beside
// it the renderer parameters and the binding of each bindable shader parameter of each pass to one of
// them or to a global parameter. Closing numbers the parameters that something binds (in order of
// addition, their types taken from their first binding when not known), gives every pass its binding
// ids and registers the renderer; a renderer without technique becomes the pink one.
class CRendererAssembly {
public:
    static constexpr int32_t kNoTechnique = -1;

    explicit CRendererAssembly(video::IVideoDriver& driver);
    ~CRendererAssembly();
    CRendererAssembly(const CRendererAssembly&) = delete;
    CRendererAssembly& operator=(const CRendererAssembly&) = delete;

    // Opens the renderer of the exact name (kNoRenderer), or answers the renderer of that name.
    uint16_t begin(const char* name);
    bool isOpen() const { return context_ != nullptr; }
    const char* getName() const;

    // The index of a closed technique of that name; kNoTechnique when none has it.
    int32_t findTechnique(const char* name) const;
    const char* getTechniqueName(int32_t technique) const;
    bool beginTechnique(const char* name);
    bool addPass(const boost::intrusive_ptr<video::IShader>& shader,
                 const video::detail::renderpass::SRenderState& state);
    // The index of the closed technique; kNoTechnique when it was dropped.
    int32_t endTechnique();
    // The shader of a pass of a closed technique; null when there is none.
    video::IShader* getPassShader(int32_t technique, uint32_t pass) const;

    // The index of the parameter of that name; kNoParameter when none has it.
    uint16_t findParameter(const char* name) const;
    // A new parameter; a value type or array size of 255 / 0xFFFF is taken from its first binding.
    // kNoParameter when the name is taken.
    uint16_t addParameter(const char* name, uint8_t valueType, uint16_t arraySize);
    // Binds the shader parameter (its index in its stage) of the pass to the parameter or the global
    // parameter; false for a pass, stage or index that does not exist or is not bindable.
    bool bindParameter(uint16_t parameter, uint8_t type, int32_t technique, uint32_t pass,
                       uint16_t shaderIndex, uint8_t stage);
    bool bindGlobalParameter(uint16_t global, int32_t technique, uint32_t pass, uint16_t shaderIndex,
                             uint8_t stage);

    // Registers the renderer; its id, kNoRenderer when nothing was built.
    uint16_t end();

private:
    struct SParameter {
        std::string name;
        uint8_t type;
        uint8_t valueType;
        uint16_t arraySize;
        uint32_t uses = 0;
    };
    struct SSlot {
        int32_t technique;
        uint32_t pass;
        uint32_t slot;
        bool global;
        uint16_t target;
    };

    const video::SRenderPassCreation* findPass(int32_t technique, uint32_t pass) const;
    bool bind(int32_t technique, uint32_t pass, uint16_t shaderIndex, uint8_t stage, bool global,
              uint16_t target);

    video::IVideoDriver& driver_;
    video::CreationContext context_;
    std::vector<SParameter> parameters_;
    std::vector<SSlot> slots_;
};

} // namespace collada
} // namespace lumora
