#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/math/Color.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace video {

class CVertexStreams;

// One instance of a material renderer: the technique it draws with and its own parameter values.
class CMaterial : public virtual IReferenceCounted {
public:
    explicit CMaterial(const boost::intrusive_ptr<CMaterialRenderer>& renderer = nullptr,
                       const char* name = "");

    const std::string& getName() const { return name_; }
    CMaterialRenderer* getRenderer() const { return renderer_.get(); }

    // The technique the material draws with. The shadow-volume pass writes it directly.
    uint8_t getTechnique() const { return technique_; }
    void setTechnique(uint8_t technique) { technique_ = technique; }
    // Null when the renderer has no such technique.
    const STechnique* getEffectiveTechnique() const;

    // Typed access to element arrayIndex of parameter id; false (nothing changed) when the id, the
    // value type or the index does not fit.
    bool getParameter(uint16_t id, uint32_t arrayIndex, boost::intrusive_ptr<ITexture>& out) const;
    bool setParameter(uint16_t id, uint32_t arrayIndex, const boost::intrusive_ptr<ITexture>& texture);
    bool setParameter(uint16_t id, uint32_t arrayIndex, const SColor& color);

    // A digest of the parameter values of the technique's per-draw-independent parameters; 0xFFFFFFFF
    // for techniques of several passes.
    uint32_t getParameterHash(uint8_t technique) const;

    // Whether draws with the two materials can share a batch: same technique signatures, parameter
    // hashes (unless skipHashes), pass shaders and states, and equal values of every parameter whose
    // type is not in the ignore mask.
    static bool isBatchCompatible(const CMaterial& a, uint8_t techniqueA, const CMaterial& b,
                                  uint8_t techniqueB, uint64_t ignoreMask, bool skipHashes);
    // The batching order: by technique signature and parameter hash, then pass count, then pass by pass.
    static bool batchOrderLess(const CMaterial& a, const CMaterial& b);

private:
    struct SValue {
        boost::intrusive_ptr<ITexture> texture;
        SColor color;
    };

    SValue* findValue(uint16_t id, uint32_t arrayIndex, uint8_t valueType);
    const SValue* findValue(uint16_t id, uint32_t arrayIndex, uint8_t valueType) const;
    bool valuesEqual(const CMaterial& other, uint64_t ignoreMask) const;

    boost::intrusive_ptr<CMaterialRenderer> renderer_;
    std::string name_;
    uint8_t technique_ = 0;
    std::vector<std::vector<SValue>> values_; // per parameter, one value per array element
};

// The per-pass mapping of a renderer's vertex inputs onto a vertex-stream set.
class CMaterialVertexAttributeMap : public virtual IReferenceCounted {
public:
    static boost::intrusive_ptr<CMaterialVertexAttributeMap>
    create(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
           const boost::intrusive_ptr<CVertexStreams>& streams);

    CMaterialRenderer* getRenderer() const { return renderer_.get(); }
    CVertexStreams* getVertexStreams() const { return streams_.get(); }

protected:
    CMaterialVertexAttributeMap() = default;

private:
    boost::intrusive_ptr<CMaterialRenderer> renderer_;
    boost::intrusive_ptr<CVertexStreams> streams_;
};

// The process-wide material of the stencil-shadow fill. Nothing in the engine fills it; an empty slot
// means the fill is skipped.
boost::intrusive_ptr<CMaterial>& getStencilShadowMaterial();

} // namespace video
} // namespace lumora
