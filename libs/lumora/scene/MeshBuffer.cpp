#include "lumora/scene/MeshBuffer.h"

#include "lumora/video/IVideoDriver.h"
#include "twf/thread/SpinLock.h"

#include <mutex>

namespace lumora {
namespace scene {
namespace {

using collada::SGeometrySegment;
using collada::SGeometrySource;

constexpr uint32_t kWideIndexRange = 65536; // vertex ranges from here on need 32-bit indices

// Two threads building buffers of one source make its shared buffers once.
twf::SpinLock sharedBufferLock;

uint16_t primitiveTypeOf(uint32_t kind) {
    static const uint16_t types[] = {video::EPT_TRIANGLES, video::EPT_TRIANGLE_STRIP, video::EPT_LINES,
                                     video::EPT_LINE_STRIP, video::EPT_LINE_LOOP};
    return kind < sizeof(types) / sizeof(types[0]) ? types[kind]
                                                   : static_cast<uint16_t>(video::EPT_TRIANGLES);
}

void applySettings(video::IBuffer* buffer, const SBufferSettings& settings, bool created) {
    if (!buffer) return;
    if (!created) buffer->setUsage(settings.usage);
    if (settings.bind) buffer->bind(settings.bindArgument, 0);
}

void shareIndexBuffer(video::IVideoDriver& driver, SGeometrySegment& segment, uint16_t indexType,
                      const SBufferSettings& settings) {
    const bool create = !segment.sharedIndexBuffer;
    if (create) {
        const uint32_t indexSize = indexType == video::EIT_32BIT ? 4 : 2;
        segment.sharedIndexBuffer = driver.createBuffer(
            video::EBT_INDEX, settings.usage, segment.indexCount * indexSize, segment.indexData, false);
    }
    applySettings(segment.sharedIndexBuffer.get(), settings, create);
}

void shareVertexBuffer(video::IVideoDriver& driver, SGeometrySource& source,
                       const SBufferSettings& settings) {
    const bool create = !source.sharedVertexBuffer;
    if (create) {
        uint32_t size = 0;
        if (source.interleaved && !source.streams.empty())
            size = source.vertexCount * source.streams[0].stride;
        else
            for (const collada::SGeometryStream& stream : source.streams)
                size += source.vertexCount * stream.stride;
        source.sharedVertexBuffer =
            driver.createBuffer(video::EBT_VERTEX, settings.usage, size, source.vertexData, false);
    }
    applySettings(source.sharedVertexBuffer.get(), settings, create);
}

// The slots a run of up to `count` attributes takes, stopping at the first absent one.
void addSlotRun(const SGeometrySegment& segment, uint32_t firstSlot, uint32_t firstAttribute, uint32_t count,
                int32_t* streamOfAttribute) {
    for (uint32_t i = 0; i < count && segment.streamIndex[firstSlot + i] >= 0; ++i)
        streamOfAttribute[firstAttribute + i] = segment.streamIndex[firstSlot + i];
}

void addSlot(const SGeometrySegment& segment, uint32_t slot, uint32_t attribute, int32_t* streamOfAttribute) {
    if (segment.streamIndex[slot] >= 0) streamOfAttribute[attribute] = segment.streamIndex[slot];
}

} // namespace

CMeshBuffer::CMeshBuffer(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                         const video::CPrimitiveStream& primitives)
    : streams_(streams), primitives_(primitives) {}

CMeshBuffer::CMeshBuffer(video::IVideoDriver& driver, SGeometrySource& source, uint32_t segmentIndex,
                         const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings,
                         uint32_t extraAttributes) {
    SGeometrySegment& segment = source.segments[segmentIndex];
    primitives_.indexCount = segment.indexCount;
    primitives_.firstVertex = 0;
    primitives_.endVertex = segment.highestIndex - segment.lowestIndex + 1;
    primitives_.indexType = primitives_.endVertex >= kWideIndexRange ? video::EIT_32BIT : video::EIT_16BIT;
    primitives_.primitiveType = primitiveTypeOf(segment.primitiveKind);
    {
        std::lock_guard<twf::SpinLock> guard(sharedBufferLock);
        shareIndexBuffer(driver, segment, primitives_.indexType, indexSettings);
        shareVertexBuffer(driver, source, vertexSettings);
    }
    primitives_.indexBuffer = segment.sharedIndexBuffer;
    buildStreams(source, segment, extraAttributes);
}

void CMeshBuffer::buildStreams(const SGeometrySource& source, const SGeometrySegment& segment,
                               uint32_t extraAttributes) {
    int32_t streamOfAttribute[32];
    for (int32_t& stream : streamOfAttribute)
        stream = -1;
    streamOfAttribute[video::EVA_POSITION] = segment.streamIndex[collada::EGS_POSITION];
    addSlotRun(segment, collada::EGS_TEXCOORD0, video::EVA_TEXCOORD0, 4, streamOfAttribute);
    addSlot(segment, collada::EGS_NORMAL, video::EVA_NORMAL, streamOfAttribute);
    addSlot(segment, collada::EGS_COLOR0, video::EVA_COLOR0, streamOfAttribute);
    addSlot(segment, collada::EGS_COLOR1, video::EVA_COLOR1, streamOfAttribute);
    addSlotRun(segment, collada::EGS_TANGENT0, video::EVA_TANGENT0, 4, streamOfAttribute);
    addSlotRun(segment, collada::EGS_BINORMAL0, video::EVA_BINORMAL0, 4, streamOfAttribute);
    addSlot(segment, collada::EGS_SKIN_WEIGHTS, video::EVA_SKIN_WEIGHTS, streamOfAttribute);
    addSlot(segment, collada::EGS_SKIN_INDICES, video::EVA_SKIN_INDICES, streamOfAttribute);

    uint32_t found = 1u << video::EVA_POSITION;
    for (uint32_t attribute = 0; attribute < 32; ++attribute) {
        const int32_t index = streamOfAttribute[attribute];
        if (index >= 0 && static_cast<size_t>(index) < source.streams.size()) found |= 1u << attribute;
    }
    streams_ = video::CVertexStreams::create(found | extraAttributes);

    std::vector<video::SVertexStreamData> data(streams_->getStreamCount());
    for (size_t i = 0; i < data.size(); ++i) {
        const uint32_t attribute = streams_->begin()[i].attribute;
        if (!(found >> attribute & 1) || streamOfAttribute[attribute] < 0) continue;
        const collada::SGeometryStream& stream =
            source.streams[static_cast<size_t>(streamOfAttribute[attribute])];
        data[i].buffer = source.sharedVertexBuffer;
        // Vertex 0 of this buffer is the segment's lowest index.
        data[i].offset = stream.baseOffset + stream.stride * segment.lowestIndex;
        data[i].valueType = stream.valueType;
        data[i].componentCount = stream.componentCount;
        data[i].stride = static_cast<uint16_t>(stream.stride);
    }
    streams_->setStreamData(data.data(), found, false);
    streams_->setVertexCount(primitives_.endVertex);

    for (uint32_t attribute = video::EVA_POSITION; attribute <= video::EVA_TEXCOORD0 + 3; ++attribute) {
        const int32_t index = streamOfAttribute[attribute];
        if (!(found >> attribute & 1) || index < 0) continue;
        if (const video::SDecodeRecord* decode = source.streams[static_cast<size_t>(index)].decode)
            streams_->setDecode(attribute, *decode);
    }
}

CMeshBuffer::~CMeshBuffer() {
    if (driverData_ && ownsDriverData_) delete driverData_;
    driverData_ = nullptr;
}

void CMeshBuffer::onDelete() {
    if (driverData_) driverData_->onBufferDeleted();
}

void CMeshBuffer::replaceDriverData(video::IDriverData* data) {
    if (data == driverData_) return;
    if (driverData_ && ownsDriverData_) delete driverData_;
    driverData_ = data;
    ownsDriverData_ = true;
}

void CMeshBuffer::computeBoundingBox(core::aabbox3df& box) const {
    if (streams_) streams_->computeBoundingBox(primitives_.firstVertex, primitives_.endVertex, box);
}

} // namespace scene
} // namespace lumora
