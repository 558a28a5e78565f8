#pragma once

#include "lumora/video/material/MaterialRendererManager.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

// Builds one renderer of an effect through the renderer manager's creation context, naming its
// techniques by their index in the context. The manager deduces what the parameters leave open from the
// shader parameters bound to them, numbers the bound ones and registers the renderer; a renderer
// without technique becomes the pink one.
class CRendererAssembly {
public:
    using SParameter = video::SCreationState::SParameterDef;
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
    int32_t findTechnique(const char* name);
    const char* getTechniqueName(int32_t technique) const;
    bool beginTechnique(const char* name);
    bool addPass(const boost::intrusive_ptr<video::IShader>& shader,
                 const video::detail::renderpass::SRenderState& state);
    // The index of the closed technique; kNoTechnique when it was dropped.
    int32_t endTechnique();
    // The shader of a pass of a closed technique; null when there is none.
    video::IShader* getPassShader(int32_t technique, uint32_t pass) const;

    // The parameter of that name; null when none has it.
    SParameter* findParameter(const char* name);
    // A new parameter whose type the binding shader parameters settle; null when the name is taken.
    SParameter* addParameter(const char* name, uint8_t valueType, uint16_t arraySize);
    // Binds the shader parameter (its index in its stage) of the pass to the parameter or the global
    // parameter; false for a pass, stage or index that does not exist or does not fit.
    bool bindParameter(SParameter* parameter, uint8_t type, int32_t technique, uint32_t pass,
                       uint16_t shaderIndex, uint8_t stage);
    bool bindGlobalParameter(uint16_t global, int32_t technique, uint32_t pass, uint16_t shaderIndex,
                             uint8_t stage);

    // Registers the renderer; its id, kNoRenderer when nothing was built.
    uint16_t end();

private:
    const video::SCreationState::STechniqueRecord* findRecord(int32_t technique) const;
    video::CMaterialRendererManager& manager() const;

    video::IVideoDriver& driver_;
    video::CreationContext context_;
};

} // namespace collada
} // namespace lumora
