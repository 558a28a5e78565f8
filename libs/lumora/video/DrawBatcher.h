#pragma once

#include "lumora/video/DriverData.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {
class CAppendMeshBuffer;
} // namespace scene

namespace video {

class CDriverBinding;
class IVideoDriver;

// The driver's current material and its draw batch. While batching is on, small draws of compatible
// materials are converted into world space and appended to a shared buffer that one call draws when
// something incompatible comes or the batch is flushed; otherwise each draw goes to the driver at once.
class CDrawBatcher {
public:
    static constexpr uint8_t kNoTechnique = 255;
    static constexpr int32_t kDefaultBatchVertexLimit = 16;
    static constexpr uint32_t kAppendBufferCount = 2;
    static constexpr uint32_t kAppendVertexBytes = 64 * 1024;
    static constexpr uint32_t kAppendIndexBytes = 24 * 1024;

    explicit CDrawBatcher(IVideoDriver& driver);
    ~CDrawBatcher();
    CDrawBatcher(const CDrawBatcher&) = delete;
    CDrawBatcher& operator=(const CDrawBatcher&) = delete;

    void setMaterial(const boost::intrusive_ptr<CMaterial>& material,
                     const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap);
    void draw(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
              IDriverData* data, IDriverData** outData);
    void flush();
    // Batching was just switched on: the material made current before becomes the batched one.
    void batchingSwitchedOn();
    // Makes the material current and commits it unless it is bound already with unchanged values.
    void bindMaterial(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique,
                      const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap);
    void setCurrentMaterial(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique,
                            const boost::intrusive_ptr<CMaterialVertexAttributeMap>& attributeMap);
    // Lets go of the batch binding and materials (before unused bindings go).
    void releaseBatchMaterials();
    // The two append buffers, the first one current; a batch without them makes them with the default
    // capacities.
    void createAppendBuffers(uint32_t vertexBytes, uint32_t indexBytes, E_BUFFER_USAGE usage);
    void releaseAppendBuffers();
    // Null past the count or before the buffers are made.
    scene::CAppendMeshBuffer* getAppendBuffer(uint32_t index) const;

    const boost::intrusive_ptr<CMaterial>& getCurrentMaterial() const { return currentMaterial_; }
    const boost::intrusive_ptr<CMaterialVertexAttributeMap>& getCurrentAttributeMap() const {
        return currentAttributeMap_;
    }
    uint8_t getCurrentTechnique() const { return currentTechnique_; }
    void setBatchVertexLimit(int32_t limit) { batchVertexLimit_ = limit; }
    int32_t getBatchVertexLimit() const { return batchVertexLimit_; }

private:
    void setupBatch(const boost::intrusive_ptr<CMaterial>& material, uint8_t technique);
    bool canJoin(const CVertexStreams* streams, const CPrimitiveStream& primitives) const;
    bool join(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives);
    void drawAlone(const boost::intrusive_ptr<CVertexStreams>& streams, const CPrimitiveStream& primitives,
                   IDriverData* data, IDriverData** outData);
    void relayout();
    scene::CAppendMeshBuffer* currentBuffer();

    IVideoDriver& driver_;
    boost::intrusive_ptr<CMaterial> currentMaterial_;
    boost::intrusive_ptr<CMaterialVertexAttributeMap> currentAttributeMap_;
    uint8_t currentTechnique_ = kNoTechnique;
    boost::intrusive_ptr<CMaterial> boundMaterial_;
    uint8_t boundTechnique_ = kNoTechnique;
    boost::intrusive_ptr<CMaterial> batchMaterial_;
    boost::intrusive_ptr<CDriverBinding> batchBinding_;
    boost::intrusive_ptr<CMaterial> materialCopy_;
    boost::intrusive_ptr<CMaterial> lastBatchedMaterial_;
    uint8_t batchedTechnique_ = kNoTechnique;
    boost::intrusive_ptr<CMaterialVertexAttributeMap> batchedAttributeMap_;
    boost::intrusive_ptr<scene::CAppendMeshBuffer> appendBuffers_[kAppendBufferCount];
    uint32_t currentBufferIndex_ = 0;
    bool layoutChanged_ = false;
    int32_t batchVertexLimit_ = kDefaultBatchVertexLimit;
};

} // namespace video
} // namespace lumora
