#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <utility>

namespace lumora {
namespace scene {
class CAppendMeshBuffer;
} // namespace scene

namespace video {

class CMaterial;
class IShader;
class IVideoDriver;

// One draw as the batch takes it: its streams and primitives over vertices [first, end), the values it
// is drawn with (the driver's material copy and technique) and where it goes in the batch.
struct SBatchDraw {
    const CVertexStreams* Streams = nullptr;
    const CPrimitiveStream* Primitives = nullptr;
    const CMaterial* Values = nullptr;
    uint8_t Technique = 0;
    const CVertexAttributeMap* SourceMap = nullptr;
    const CVertexStreams* Destination = nullptr;
    const CPrimitiveStream* IndexDestination = nullptr; // null: the vertices alone are written
    const CVertexAttributeMap* DestinationMap = nullptr;
    uint32_t DestinationFirst = 0;
    uint32_t DestinationTriangle = 0;
    uint32_t AttributeMask = ~0u;
};

// The object through which the driver batches the draws of one shader: it keeps the batch material
// and its renderer, lays the batch vertices out, converts each draw's vertices into world space and
// decides which materials may join. Made by the shader's manager and cached with the shader.
class CDriverBinding : public virtual IReferenceCounted {
public:
    // Appends the draw's triangles and converted vertices; answers the triangles written.
    virtual uint32_t processBatchVertices(const SBatchDraw& draw, IVideoDriver& driver) { return 0; }
    // The material the batch is drawn with, brought up to date with the source's values.
    virtual boost::intrusive_ptr<CMaterial> getBatchMaterial(const CMaterial& source, uint8_t technique);
    // A map set of the batch renderer for the streams, or the binding's own for the batch buffer.
    virtual boost::intrusive_ptr<CMaterialVertexAttributeMap>
    getBatchAttributeMap(const CVertexStreams* streams) {
        return nullptr;
    }
    virtual std::pair<boost::intrusive_ptr<CVertexStreams>, boost::intrusive_ptr<CVertexAttributeMap>>
    createBatchStreams() {
        return {};
    }
    // Lays the append buffer's vertices out for this binding's batches.
    virtual void initBatchStreams(scene::CAppendMeshBuffer& buffer) {}
    virtual bool isBatchCompatible(const CMaterial* material, uint8_t technique) { return false; }
    // Whether a draw of the second material in its technique may share a batch group with one of the
    // first: the two compared without the parameter types of getBatchFlags.
    virtual bool acceptsIntoGroup(const CMaterial& first, uint8_t firstTechnique, const CMaterial& second,
                                  uint8_t secondTechnique) const;
    // Parameter types (bit t for type t) left out of batch hashes: Bone Matrices and Weight Mask.
    virtual uint64_t getBatchFlags() const;

protected:
    // Appends the draw's triangles and, with values, its vertices converted with the values' technique;
    // answers the triangles written.
    static uint32_t appendBatchDraw(const SBatchDraw& draw, IVideoDriver& driver, const CMaterial* values,
                                    uint8_t technique);
};

// The binding of every shader that is not a fixed-function one: the batch renderer is a one-pass copy
// of the source technique, and every draw's own values convert its vertices.
class CGenericDriverBinding : public CDriverBinding {
public:
    explicit CGenericDriverBinding(IShader* shader);

    IShader* getShader() const { return shader_; }
    uint16_t getBatchRendererID() const { return batchRenderer_; }

    uint32_t processBatchVertices(const SBatchDraw& draw, IVideoDriver& driver) override;
    boost::intrusive_ptr<CMaterial> getBatchMaterial(const CMaterial& source, uint8_t technique) override;
    boost::intrusive_ptr<CMaterialVertexAttributeMap>
    getBatchAttributeMap(const CVertexStreams* streams) override;
    std::pair<boost::intrusive_ptr<CVertexStreams>, boost::intrusive_ptr<CVertexAttributeMap>>
    createBatchStreams() override;
    void initBatchStreams(scene::CAppendMeshBuffer& buffer) override;
    bool isBatchCompatible(const CMaterial* material, uint8_t technique) override;

private:
    // Record, offset, value type and count of each attribute the shader reads that the batch carries;
    // the vertex size.
    struct SLayout {
        struct SEntry {
            uint8_t Attribute;
            uint32_t Offset;
            uint16_t ValueType;
            uint16_t ComponentCount;
        };
        SEntry Entries[30];
        uint32_t Count = 0;
        uint32_t VertexSize = 0;
    };
    SLayout computeLayout() const;
    void copyParameters(const CMaterial& source, uint8_t technique);

    IShader* shader_; // not counted: the binding lives in the shader's cache
    boost::intrusive_ptr<CMaterialVertexAttributeMap> batchAttributeMap_;
    boost::intrusive_ptr<CMaterial> batchMaterial_;
    uint16_t batchRenderer_ = 0xFFFF;
    bool perInstance_;
};

} // namespace video
} // namespace lumora
