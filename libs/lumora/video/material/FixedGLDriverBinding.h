#pragma once

#include "lumora/video/material/DriverBinding.h"
#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace video {

class CFixedGLShader;
class CFixedGLShaderManager;

// The binding of a fixed-function shader without lights. The batch renderer has one technique
// "ZeTechnique" whose pass is the binding's shader; the batch draws with its shared material, with
// identity texture matrices and a white diffuse colour because the batched vertices carry both.
class CFixedGLUnlitDriverBinding : public CDriverBinding {
public:
    explicit CFixedGLUnlitDriverBinding(CFixedGLShader* shader) : shader_(shader) {}

    uint16_t getBatchRendererID() const { return batchRenderer_; }

    uint32_t processBatchVertices(const SBatchDraw& draw, IVideoDriver& driver) override;
    boost::intrusive_ptr<CMaterial> getBatchMaterial(const CMaterial& source, uint8_t technique) override;
    boost::intrusive_ptr<CMaterialVertexAttributeMap>
    getBatchAttributeMap(const CVertexStreams* streams) override;
    void initBatchStreams(scene::CAppendMeshBuffer& buffer) override;
    bool isBatchCompatible(const CMaterial* material, uint8_t technique) override;

protected:
    // Lays the shader's attributes out in the append buffer; Color0 is added when asked and missing.
    void layOutBatch(scene::CAppendMeshBuffer& buffer, bool addColor) const;
    // A batch renderer named after the source's, one technique per name with one pass of its shader in
    // the source pass's render state; then adopted.
    void buildRenderer(const CMaterialRenderer& source, uint8_t technique, const SRenderPass& from,
                       const char* const* names, CFixedGLShader* const* shaders, uint8_t count);
    // The shared material and attribute map of a new batch renderer.
    void adoptRenderer(uint16_t id);

    CFixedGLShader* shader_; // not counted: the binding lives in the shader's cache
    boost::intrusive_ptr<CMaterial> batchMaterial_;
    boost::intrusive_ptr<CMaterialVertexAttributeMap> batchAttributeMap_;
    uint16_t batchRenderer_ = 0xFFFF;
};

// The binding of a fixed-function shader with lights: the batch renderer has a technique without and
// one with colour material, each with its shader variant, and the batch uses the one the source
// material's shader asks for.
class CFixedGLLitDriverBinding : public CFixedGLUnlitDriverBinding {
public:
    CFixedGLLitDriverBinding(CFixedGLShader* shader, CFixedGLShaderManager* manager)
        : CFixedGLUnlitDriverBinding(shader), manager_(manager) {}

    // The binding's shader when its colour material is already `colorMaterial`, else the other variant,
    // made on first request.
    CFixedGLShader* getShaderVariant(bool colorMaterial);

    boost::intrusive_ptr<CMaterial> getBatchMaterial(const CMaterial& source, uint8_t technique) override;
    void initBatchStreams(scene::CAppendMeshBuffer& buffer) override;
    bool isBatchCompatible(const CMaterial* material, uint8_t technique) override;

private:
    CFixedGLShaderManager* manager_;
    boost::intrusive_ptr<CFixedGLShader> variant_;
    uint8_t batchTechnique_ = 0;
};

} // namespace video
} // namespace lumora
