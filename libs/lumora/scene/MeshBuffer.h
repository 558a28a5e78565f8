#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/scene/ResRecord.h"
#include "lumora/video/DriverData.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"

#include <boost/intrusive_ptr.hpp>

namespace twf {
class SpinLock;
} // namespace twf

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {
// Guards the buffers that mesh records share (the vertex and index buffers and each primitive's
// cached mesh buffer): every mesh buffer built from a record is built under it.
extern twf::SpinLock meshBufferShareLock;
} // namespace collada

namespace scene {

// How a mesh buffer treats one of the buffers it shares: the usage to give it and whether to bind it
// at once.
struct SBufferSettings {
    video::E_BUFFER_USAGE usage = video::EBU_STATIC;
    bool bind = false;
    uint32_t bindArgument = 0;
};

// What a mesh draws: vertex streams plus one primitive stream, with the driver's cached draw state.
class CMeshBuffer : public IReferenceCounted {
public:
    CMeshBuffer(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                const video::CPrimitiveStream& primitives);
    // A buffer over one primitive of a mesh record of a scene database, built under
    // collada::meshBufferShareLock: the primitive's index range becomes the vertex range 0 to end, and
    // the record's vertex buffer and the primitive's index buffer are made on first use (kept by the
    // file) or given the settings' usage. A record whose data lies outside its file leaves the buffer
    // without streams, and so does a stream whose offset and stride reach past the vertex buffer, logged.
    CMeshBuffer(video::IVideoDriver& driver, const collada::SResRecord& mesh, uint32_t primitive,
                const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings,
                uint32_t extraAttributes);
    ~CMeshBuffer() override;
    CMeshBuffer(const CMeshBuffer&) = delete;
    CMeshBuffer& operator=(const CMeshBuffer&) = delete;

    // Tells the driver data that the buffer is going away.
    void onDelete() override;

    const boost::intrusive_ptr<video::CVertexStreams>& getVertexStreams() const { return streams_; }
    const video::CPrimitiveStream& getPrimitiveStream() const { return primitives_; }
    // Owners that build their index lists themselves set the primitives through this one.
    video::CPrimitiveStream& getPrimitiveStream() { return primitives_; }
    video::IDriverData* getDriverData() const { return driverData_; }
    // The driver data a draw handed back: a different one replaces (and deletes, when owned) the old.
    void replaceDriverData(video::IDriverData* data);

    // An updatable buffer's vertices may change after a static batch took them: the batch keeps a
    // link to it.
    bool isUpdatable() const { return updatable_; }
    void setUpdatable(bool updatable) { updatable_ = updatable; }

    // The box of the buffer's vertex range.
    void computeBoundingBox(core::aabbox3df& box) const;

private:
    void buildStreams(const collada::SResRecord& mesh, const collada::SResRecord& primitive,
                      const boost::intrusive_ptr<video::IBuffer>& vertexBuffer, uint32_t extraAttributes);

    boost::intrusive_ptr<video::CVertexStreams> streams_;
    video::CPrimitiveStream primitives_;
    video::IDriverData* driverData_ = nullptr;
    bool ownsDriverData_ = true;
    bool updatable_ = false;
};

} // namespace scene
} // namespace lumora
