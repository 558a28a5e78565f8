/*
 * Turns one primitive of a mesh record into something drawable: a primitive stream with its index
 * buffer, and vertex streams over the record's vertex buffer. The record constructor checks the
 * index range, gets both buffers through shareBuffer and lets buildStreams translate the record's
 * slots into attributes, locate each one and attach its scale and offset. A record that cannot be
 * used throws nothing here but leaves the vertex streams null, which users have to test for.
 * Driver data is kept alongside and, when owned, deleted on replacement or destruction.
 */
#include "lumora/scene/MeshBuffer.h"

#include "lumora/collada/ResFile.h"
#include "lumora/core/Printer.h"
#include "lumora/scene/MeshRecords.h"
#include "lumora/video/RenderStateNames.h"

#include "lumora/video/IVideoDriver.h"
#include "twf/thread/SpinLock.h"

#include <algorithm>

namespace lumora {
namespace collada {

// The record constructor does not take this lock itself; its caller holds it for the whole
// construction. shareBuffer looks into a slot and fills it in two steps, so two unguarded builders
// could both find it empty and make two buffers.
twf::SpinLock meshBufferShareLock;

} // namespace collada

namespace scene {
namespace {

using collada::SResList;
using collada::SResRecord;
using namespace collada::meshrecord;

constexpr uint32_t kWideIndexRange = 65536; // vertex ranges from here on need 32-bit indices
constexpr uint32_t kMaxAttributes = 32;

// The table is indexed by EPrimitiveKind, so its order must follow that enum. A kind outside it,
// such as -1 or 5, counts as triangles.
uint16_t primitiveTypeOf(int32_t kind) {
    static const uint16_t types[] = {video::EPT_TRIANGLES, video::EPT_TRIANGLE_STRIP, video::EPT_LINES,
                                     video::EPT_LINE_STRIP, video::EPT_LINE_LOOP};
    return kind >= 0 && static_cast<size_t>(kind) < sizeof(types) / sizeof(types[0])
               ? types[kind]
               : static_cast<uint16_t>(video::EPT_TRIANGLES);
}

void applySettings(video::IBuffer* buffer, const SBufferSettings& settings, bool created) {
    if (!buffer) return;
    // A buffer made just now already got this usage in createBuffer; one found in the slot takes
    // the settings of the latest mesh buffer built over it.
    if (!created) buffer->setUsage(settings.usage);
    if (settings.bind) buffer->bind(settings.bindArgument, 0);
}

// The buffer the file keeps in the slot, made over the data when there is none yet; null when the
// data does not lie inside the file.
boost::intrusive_ptr<video::IBuffer> shareBuffer(video::IVideoDriver& driver, video::E_BUFFER_TYPE type,
                                                 const SResRecord& slot, const SResRecord& data,
                                                 uint64_t size, const SBufferSettings& settings) {
    collada::CResFile* file = const_cast<collada::CResFile*>(slot.getFile());
    boost::intrusive_ptr<video::IBuffer> buffer = file ? file->getBuffer(slot) : nullptr;
    const bool create = !buffer;
    if (create) {
        // The size stays in 64 bits up to this test, so an oversized product is refused instead of
        // being cut to a small one that would pass. On failure the slot stays empty and a later
        // build tries again.
        if (!file || size == 0 || size > UINT32_MAX || !data.holds(0, static_cast<uint32_t>(size)))
            return nullptr;
        // The image's bytes stay borrowed: the file outlives the buffer or gives it a copy.
        buffer = driver.createBuffer(type, settings.usage, static_cast<uint32_t>(size),
                                     const_cast<uint8_t*>(data.getAddress()), false);
        file->setBuffer(slot, buffer);
    }
    applySettings(buffer.get(), settings, create);
    return buffer;
}

// Bytes of vertex data over all streams: 100 vertices in streams with strides 12 and 8 take 1200 +
// 800 = 2000. For an interleaved record only the first stride counts.
uint64_t vertexBufferSize(const SResRecord& mesh) {
    const uint64_t vertices = mesh.u32(kVertexCount);
    const SResRecord strides = mesh.ref(kStrides);
    if (mesh.u32(kSingleStream) != 0) return vertices * strides.u32(0);
    uint64_t size = 0;
    for (uint32_t i = 0; i < mesh.u32(kStreamCount) && strides.holds(4 * i, 4); ++i)
        size += vertices * strides.u32(4 * i);
    return size;
}

// The source index of each attribute slot of the primitive; -1 for none.
void readSlots(const SResRecord& primitive, int32_t* sourceOfSlot) {
    const SResRecord texCoords = primitive.ref(kTexCoordSlots);
    const SResRecord further = primitive.ref(kFurtherSlots);
    // Slots 0 to 3 lie in the primitive itself, 4 to 7 in the texture coordinate block and 8 to 17
    // in the further block, so slot 16 is byte 8 there. A block too short for a slot leaves it at
    // -1. The bytes are signed: 0xFF means -1, absent.
    for (uint32_t slot = 0; slot < EAS_COUNT; ++slot) {
        int8_t index = -1;
        if (slot < kFirstSlotCount)
            index = static_cast<int8_t>(primitive.u8(kFirstSlots + slot));
        else if (slot < EAS_TANGENT0 && texCoords.holds(slot - EAS_TEXCOORD0, 1))
            index = static_cast<int8_t>(texCoords.u8(slot - EAS_TEXCOORD0));
        else if (slot >= EAS_TANGENT0 && further.holds(slot - EAS_TANGENT0, 1))
            index = static_cast<int8_t>(further.u8(slot - EAS_TANGENT0));
        sourceOfSlot[slot] = index;
    }
}

// The slots a run of up to `count` attributes takes, stopping at the first absent one.
void addSlotRun(const int32_t* sourceOfSlot, uint32_t firstSlot, uint32_t firstAttribute, uint32_t count,
                int32_t* sourceOfAttribute) {
    // Sources 2, 3, -1, 5 fill two attributes; the 5 behind the gap is not used.
    for (uint32_t i = 0; i < count && sourceOfSlot[firstSlot + i] >= 0; ++i)
        sourceOfAttribute[firstAttribute + i] = sourceOfSlot[firstSlot + i];
}

// Attributes without a slot keep what the array held, so the caller fills it with -1 first.
void mapSlotsToAttributes(const int32_t* sourceOfSlot, int32_t* sourceOfAttribute) {
    sourceOfAttribute[video::EVA_POSITION] = sourceOfSlot[EAS_POSITION];
    sourceOfAttribute[video::EVA_NORMAL] = sourceOfSlot[EAS_NORMAL];
    sourceOfAttribute[video::EVA_COLOR0] = sourceOfSlot[EAS_COLOR0];
    sourceOfAttribute[video::EVA_COLOR1] = sourceOfSlot[EAS_COLOR1];
    addSlotRun(sourceOfSlot, EAS_TEXCOORD0, video::EVA_TEXCOORD0, 4, sourceOfAttribute);
    addSlotRun(sourceOfSlot, EAS_TANGENT0, video::EVA_TANGENT0, 4, sourceOfAttribute);
    addSlotRun(sourceOfSlot, EAS_BINORMAL0, video::EVA_BINORMAL0, 4, sourceOfAttribute);
    sourceOfAttribute[video::EVA_SKIN_WEIGHTS] = sourceOfSlot[EAS_SKIN_WEIGHTS];
    sourceOfAttribute[video::EVA_SKIN_INDICES] = sourceOfSlot[EAS_SKIN_INDICES];
}

// Whether every vertex's values of the stream lie inside the buffer: a damaged model must give no
// stream that reads past it.
bool liesInside(const video::SVertexStreamData& stream, uint32_t vertexCount, uint32_t bufferBytes) {
    const uint64_t valueBytes =
        uint64_t{stream.componentCount} * video::getVertexValueTypeSize(stream.valueType);
    // The last vertex needs only its values, not a full stride. With offset 1284, stride 8, 90
    // vertices and 4-byte values the end is 1284 + 8 * 89 + 4 = 2000, which just fits a buffer of
    // 2000 bytes.
    const uint64_t lastVertex = vertexCount > 0 ? vertexCount - 1 : 0;
    return uint64_t{stream.offset} + uint64_t{stream.stride} * lastVertex + valueBytes <= bufferBytes;
}

// Where a source's values lie in the vertex buffer: its stream's start plus its offset; false for a
// source that names no stream of the record.
bool describeSource(const SResRecord& mesh, const SResRecord& source, uint32_t lowestIndex,
                    video::SVertexStreamData& out) {
    const uint32_t stream = source.u32(kSourceStream);
    const SResRecord strides = mesh.ref(kStrides);
    const bool single = mesh.u32(kSingleStream) != 0;
    if (!source.holds(0, kSourceSize) || (single ? stream != 0 : stream >= mesh.u32(kStreamCount)) ||
        !strides.holds(4 * stream, 4))
        return false;
    // Streams lie one after another, each vertex count times stride long. With 100 vertices,
    // strides 12 and 8, a source at offset 4 of stream 1 and lowest index 10, the offset becomes
    // 1200 + 4 + 8 * 10 = 1284.
    uint64_t start = 0;
    for (uint32_t i = 0; i < stream; ++i)
        start += uint64_t{mesh.u32(kVertexCount)} * strides.u32(4 * i);
    const uint32_t stride = strides.u32(4 * stream);
    // Vertex 0 of the buffer is the primitive's lowest index.
    const uint64_t offset = start + source.u32(kSourceOffset) + uint64_t{stride} * lowestIndex;
    // The stream description holds the offset in 32 bits and the stride in 16; larger values would
    // be cut and point elsewhere.
    if (offset > UINT32_MAX || stride > UINT16_MAX) return false;
    out.offset = static_cast<uint32_t>(offset);
    out.valueType = source.u16(kSourceValueType);
    out.componentCount = source.u16(kSourceComponents);
    out.stride = static_cast<uint16_t>(stride);
    return true;
}

void reportStreamOutside(const SResRecord& mesh, uint32_t attribute, const video::SVertexStreamData& stream,
                         uint32_t bufferBytes) {
    const collada::CResFile* file = mesh.getFile();
    const char* name =
        attribute < video::EVA_COUNT ? collada::getVertexAttributeNames()[attribute] : "unknown";
    os::Printer::logf(ELL_ERROR,
                      "database %s: the %s stream (offset %u, stride %u) reads past its vertex buffer of %u "
                      "bytes; no streams built",
                      file ? file->getName().c_str() : "", name, stream.offset, unsigned(stream.stride),
                      bufferBytes);
}

} // namespace

CMeshBuffer::CMeshBuffer(const boost::intrusive_ptr<video::CVertexStreams>& streams,
                         const video::CPrimitiveStream& primitives)
    : streams_(streams), primitives_(primitives) {}

CMeshBuffer::CMeshBuffer(video::IVideoDriver& driver, const SResRecord& mesh, uint32_t primitiveIndex,
                         const SBufferSettings& vertexSettings, const SBufferSettings& indexSettings,
                         uint32_t extraAttributes) {
    const SResRecord primitive =
        SResList::of(mesh, kPrimitives, kPrimitiveSize)[static_cast<int32_t>(primitiveIndex)];
    const uint32_t lowest = primitive.u32(kLowestIndex);
    const uint32_t highest = primitive.u32(kHighestIndex);
    // Ends with no streams and default primitives. Refusing highest below lowest also keeps the
    // subtraction that follows from wrapping.
    if (!primitive || highest < lowest || highest >= mesh.u32(kVertexCount)) return;
    primitives_.indexCount = primitive.u32(kIndexCount);
    primitives_.firstVertex = 0;
    // Indices 100 to 349 become vertices 0 to 249; describeSource moves each stream on by the
    // lowest index to match.
    primitives_.endVertex = highest - lowest + 1;
    // Lowest 0 and highest 65534 make 65535 vertices and stay 16-bit; one vertex more makes 65536
    // and needs 32-bit.
    primitives_.indexType = primitives_.endVertex >= kWideIndexRange ? video::EIT_32BIT : video::EIT_16BIT;
    primitives_.primitiveType = primitiveTypeOf(primitive.i32(kPrimitiveType));
    primitives_.indexBuffer = shareBuffer(
        driver, video::EBT_INDEX, primitive.at(kIndexBuffer), primitive.ref(kIndexData),
        uint64_t{primitives_.indexCount} * video::getIndexTypeSize(primitives_.indexType), indexSettings);
    // This slot belongs to the mesh record, so its other primitives find the same buffer here,
    // while the index buffer has a slot per primitive.
    const boost::intrusive_ptr<video::IBuffer> vertexBuffer =
        shareBuffer(driver, video::EBT_VERTEX, mesh.at(kVertexBuffer), mesh.ref(kVertexData),
                    vertexBufferSize(mesh), vertexSettings);
    if (primitives_.indexBuffer && vertexBuffer) buildStreams(mesh, primitive, vertexBuffer, extraAttributes);
}

void CMeshBuffer::buildStreams(const SResRecord& mesh, const SResRecord& primitive,
                               const boost::intrusive_ptr<video::IBuffer>& vertexBuffer,
                               uint32_t extraAttributes) {
    int32_t sourceOfSlot[EAS_COUNT];
    readSlots(primitive, sourceOfSlot);
    int32_t sourceOfAttribute[kMaxAttributes];
    for (int32_t& source : sourceOfAttribute)
        source = -1;
    mapSlotsToAttributes(sourceOfSlot, sourceOfAttribute);

    const SResRecord sources = mesh.ref(kSources);
    const uint32_t lowest = primitive.u32(kLowestIndex);
    video::SVertexStreamData described[kMaxAttributes];
    // The position is asked for even when no source describes it, so its bit alone does not prove
    // that there is data.
    uint32_t found = 1u << video::EVA_POSITION;
    for (uint32_t attribute = 0; attribute < kMaxAttributes; ++attribute) {
        const int32_t index = sourceOfAttribute[attribute];
        if (index < 0 || !describeSource(mesh, sources.ref(4 * static_cast<uint32_t>(index)), lowest,
                                         described[attribute]))
            continue;
        // Like data outside the file, a stream reading past the buffer leaves the buffer without streams.
        if (!liesInside(described[attribute], primitives_.endVertex, vertexBuffer->getSize())) {
            reportStreamOutside(mesh, attribute, described[attribute], vertexBuffer->getSize());
            return;
        }
        described[attribute].buffer = vertexBuffer;
        found |= 1u << attribute;
    }
    // Extra attributes that no source describes get a stream but no data here: their bits are
    // missing from the mask given to setStreamData.
    streams_ = video::CVertexStreams::create(found | extraAttributes);
    if (!streams_) return;
    std::vector<video::SVertexStreamData> data(streams_->getStreamCount());
    for (size_t i = 0; i < data.size(); ++i) {
        const uint32_t attribute = streams_->begin()[i].attribute;
        if (described[attribute].buffer) data[i] = described[attribute];
    }
    streams_->setStreamData(data.data(), found, false);
    streams_->setVertexCount(primitives_.endVertex);

    // The limit itself is included. Capping it at 31 keeps the array index and the shift of the
    // 32-bit mask in range.
    const uint32_t decodable = std::min<uint32_t>(streams_->getDecodeLimit(), kMaxAttributes - 1);
    for (uint32_t attribute = 0; attribute <= decodable; ++attribute) {
        const int32_t index = sourceOfAttribute[attribute];
        if (!(found >> attribute & 1) || index < 0) continue;
        const SResRecord decode = sources.ref(4 * static_cast<uint32_t>(index)).ref(kSourceDecode);
        if (!decode.holds(0, kDecodeSize)) continue;
        video::SDecodeRecord record;
        record.scale.set(decode.f32(0), decode.f32(4), decode.f32(8));
        record.offset.set(decode.f32(12), decode.f32(16), decode.f32(20));
        streams_->setDecode(attribute, record);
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
    // A draw that hands back the same data must stop here, or the data would be deleted and its
    // pointer kept.
    if (data == driverData_) return;
    if (driverData_ && ownsDriverData_) delete driverData_;
    driverData_ = data;
    ownsDriverData_ = true;
}

void CMeshBuffer::computeBoundingBox(core::aabbox3df& box) const {
    // Without streams the box keeps what the caller put in it.
    if (streams_) streams_->computeBoundingBox(primitives_.firstVertex, primitives_.endVertex, box);
}

} // namespace scene
} // namespace lumora
