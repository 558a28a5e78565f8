/*
 * Builds and maintains sets of vertex streams, each set one memory block with the header, the
 * stream records and then the decode records. The create functions settle the mask, allocate sizes
 * the block and the constructor fills it in ascending attribute order, which the lookups depend
 * on. setStreams, setStreamData and copyStreams point records at buffers and refresh the
 * single-buffer flag, while copyVertexData moves bytes between mapped buffers. The bounding box
 * reads the first record, the position, and applies its decode record if one is set.
 */
#include "lumora/video/VertexStreams.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "lumora/video/VertexBoundingBox.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lumora {
namespace video {
namespace {

constexpr int32_t kStreamSetAllocationHint = 4096;
constexpr uint32_t kLastQuantizedAttribute = 13; // flag bits 2 to 15
constexpr uint32_t kMaxTexCoordSets = 15;

// Each round clears the lowest set bit, so the loop runs once per set bit and a zero mask gives 0.
uint32_t countBits(uint32_t mask) {
    uint32_t count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

// Shifting a 32-bit value by 32 or more is undefined, so larger attributes such as EVA_NONE (255)
// map to an empty mask.
uint32_t bitOf(uint32_t attribute) {
    return attribute < 32 ? 1u << attribute : 0;
}

// How many of count vertices from byte start have their measured components inside the buffer: a range
// from a damaged model must not read past the buffer's end.
uint32_t verticesInside(const SVertexStream& stream, uint64_t start, uint32_t count, uint32_t bufferBytes) {
    const uint64_t components = stream.componentCount < 3 ? stream.componentCount : 3;
    const uint64_t vertexBytes = components * getVertexValueTypeSize(stream.valueType);
    // The sum is done in 64 bits, so a large first vertex cannot wrap round and appear to lie
    // inside the buffer. Passing this test also keeps the subtraction below from going negative.
    if (count == 0 || start + vertexBytes > bufferBytes) return 0;
    // With stride 0 all vertices share the same bytes, which were just found to fit; returning
    // here also avoids dividing by zero.
    if (stream.stride == 0) return count;
    // The last vertex needs only its own bytes, not a full stride. With 60 buffer bytes, start 0,
    // stride 16 and 12-byte positions, (60 - 0 - 12) / 16 + 1 gives 4: the fourth vertex starts at
    // 48 and ends exactly at 60.
    return static_cast<uint32_t>(
        std::min<uint64_t>(count, (bufferBytes - start - vertexBytes) / stream.stride + 1));
}

// Copies vertices [first, end) of one stream into another whose component type and count agree.
bool copyStreamVertices(const SVertexStream& from, const SVertexStream& to, uint32_t first, uint32_t end,
                        uint32_t destinationFirst) {
    // An empty range or a source stride of 0 counts as success without mapping either buffer, so
    // the attribute stays in the mask that copyVertexData answers.
    if (end <= first || from.stride == 0) return true;
    CScopedBufferMapping source(from.buffer.get(), 0, EBMA_READ);
    CScopedBufferMapping destination(to.buffer.get(), 0, EBMA_WRITE);
    if (!source.data() || !destination.data()) return false;
    // Only the attribute's own bytes are copied, so other attributes interleaved in the
    // destination buffer keep their values.
    const size_t bytes = size_t(from.componentCount) * getVertexValueTypeSize(from.valueType);
    for (uint32_t v = first; v < end; ++v) {
        const uint8_t* in = source.data() + from.offset + size_t(v) * from.stride;
        uint8_t* out = destination.data() + to.offset + (size_t(destinationFirst) + v - first) * to.stride;
        std::memcpy(out, in, bytes);
    }
    return true;
}

} // namespace

void SVertexStream::clear() {
    buffer.reset();
    offset = 0;
    valueType = EVAVT_UNSET;
    componentCount = 0;
    stride = 0;
}

// records() starts right after the header and decodes_ right after the last stream, with no
// padding added, so each size must be a multiple of the next type's alignment.
static_assert(sizeof(CVertexStreams) % alignof(SVertexStream) == 0, "stream records follow the header");
static_assert(sizeof(SVertexStream) % alignof(SDecodeRecord) == 0, "decode records follow the streams");

// Expects streamCount to equal the number of bits set in the mask: the loop constructs one record
// per bit, and decodes_ is placed by the count.
CVertexStreams::CVertexStreams(uint32_t attributeMask, uint8_t streamCount, uint8_t decodeLimit)
    : mask_(attributeMask), decodeLimit_(decodeLimit), streamCount_(streamCount),
      decodes_(reinterpret_cast<SDecodeRecord*>(records() + streamCount)) {
    SVertexStream* record = records();
    for (uint32_t attribute = 0; attribute < 32; ++attribute) {
        if (!(mask_ & bitOf(attribute))) continue;
        new (record) SVertexStream();
        record->attribute = static_cast<uint16_t>(attribute);
        ++record;
    }
    // The limit is inclusive, so a limit of 2 constructs three records, for attributes 0, 1 and 2;
    // allocate reserves the same decodeLimit + 1.
    for (uint32_t i = 0; i <= decodeLimit_; ++i)
        new (decodes_ + i) SDecodeRecord();
}

// The new set starts with a count of 0 and the returned pointer raises it to 1, so the caller's
// pointer is the first owner. A failed allocation gives a null pointer, which callers must check.
boost::intrusive_ptr<CVertexStreams> CVertexStreams::allocate(uint32_t attributeMask, uint8_t decodeLimit) {
    const auto streamCount = static_cast<uint8_t>(countBits(attributeMask));
    const size_t bytes = sizeof(CVertexStreams) + streamCount * sizeof(SVertexStream) +
                         (decodeLimit + 1u) * sizeof(SDecodeRecord);
    void* block = EngineAlloc(bytes, kStreamSetAllocationHint);
    if (!block) return nullptr;
    return boost::intrusive_ptr<CVertexStreams>(new (block)
                                                    CVertexStreams(attributeMask, streamCount, decodeLimit));
}

// Adding the position bit guarantees that begin() is the position record, which computeBoundingBox
// relies on. A mask of 0x10002 becomes 0x10003, giving three streams (position, first texture
// coordinate, normal) and a decode limit of 1.
boost::intrusive_ptr<CVertexStreams> CVertexStreams::create(uint32_t attributeMask) {
    const uint32_t mask = attributeMask | bitOf(EVA_POSITION);
    return allocate(mask, static_cast<uint8_t>(countBits(mask & kTexCoordAttributeMask)));
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::createWithTexCoords(uint32_t texCoordCount,
                                                                         uint32_t attributeMask) {
    const uint32_t count = std::min(texCoordCount, kMaxTexCoordSets);
    // A count of 2 gives ((1 << 2) - 1) << 1 = 6, attributes 1 and 2. The clamp to 15 keeps the
    // run below EVA_NORMAL at 16.
    const uint32_t texCoords = ((1u << count) - 1) << EVA_TEXCOORD0;
    // The constant keeps bits 1 to 29, so bits at or above EVA_COUNT never produce a record.
    const uint32_t mask = (attributeMask & 0x3FFFFFFEu) | bitOf(EVA_POSITION) | texCoords;
    return allocate(mask, static_cast<uint8_t>(count));
}

// fetch_sub answers the count before the decrement, so 1 means this was the last reference. The
// objects were made by placement new, so destructors are called by hand: streams first, while the
// header still holds the stream count that the loop needs, then the header, then the block is
// freed.
void CVertexStreams::drop() const {
    if (referenceCount_.fetch_sub(1) != 1) return;
    auto* self = const_cast<CVertexStreams*>(this);
    for (SVertexStream& record : *self)
        record.~SVertexStream();
    self->~CVertexStreams();
    EngineFree(self);
}

void intrusive_ptr_add_ref(const CVertexStreams* streams) {
    streams->grab();
}

void intrusive_ptr_release(const CVertexStreams* streams) {
    streams->drop();
}

uint32_t CVertexStreams::getActiveMask() const {
    uint32_t mask = 0;
    for (const SVertexStream& record : *this)
        if (record.buffer) mask |= bitOf(record.attribute);
    return mask;
}

// A miss answers the end() of the whole set even when last is an earlier record, so callers
// compare with end() and not with the last they passed.
const SVertexStream* CVertexStreams::findStreamConst(uint32_t attribute, const SVertexStream* first,
                                                     const SVertexStream* last) const {
    const SVertexStream* record = first;
    while (record != last && record->attribute < attribute)
        ++record;
    return record != last && record->attribute == attribute ? record : end();
}

SVertexStream* CVertexStreams::findStream(uint32_t attribute, SVertexStream* first, SVertexStream* last) {
    return const_cast<SVertexStream*>(findStreamConst(attribute, first, last));
}

const SVertexStream* CVertexStreams::getStream(uint32_t attribute) const {
    const SVertexStream* record = findStreamConst(attribute, begin(), end());
    return record != end() ? record : nullptr;
}

SVertexStream* CVertexStreams::getStream(uint32_t attribute) {
    return const_cast<SVertexStream*>(static_cast<const CVertexStreams*>(this)->getStream(attribute));
}

// Only the single-buffer flag is refreshed after a change of streams; the client-data flag keeps
// its value until updateFlags runs.
void CVertexStreams::finishStreamChange(bool forceNotSingleBuffer) {
    if (forceNotSingleBuffer)
        flags_ &= ~EVSF_SINGLE_BUFFER;
    else
        updateSingleBufferFlag(false);
}

// Takes two passes because the stride is the full vertex size, known only once every offset is
// assigned. Position, first texture coordinate and first colour get offsets 0, 12 and 20, and then
// all three get stride 24.
uint16_t CVertexStreams::setStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t mask,
                                    bool keepOthers, bool forceNotSingleBuffer) {
    uint16_t vertexSize = 0;
    for (SVertexStream& record : *this) {
        if (!(mask & bitOf(record.attribute))) {
            if (!keepOthers) record.clear();
            continue;
        }
        record.buffer = buffer;
        record.offset = vertexSize;
        getDefaultVertexLayout(record.attribute, record.valueType, record.componentCount);
        record.stride = 0;
        vertexSize = static_cast<uint16_t>(vertexSize +
                                           getVertexValueTypeSize(record.valueType) * record.componentCount);
    }
    for (SVertexStream& record : *this)
        if (mask & bitOf(record.attribute)) record.stride = vertexSize;
    // With the others cleared, no record can hold a different buffer, so the flag is set without a
    // scan and forceNotSingleBuffer is not consulted.
    if (!keepOthers)
        flags_ |= EVSF_SINGLE_BUFFER;
    else
        finishStreamChange(forceNotSingleBuffer);
    return vertexSize;
}

// data is indexed by record position, not by attribute number: in a set of position and normal,
// the normal is data[1]. The array needs an entry for each record, including those outside the
// mask.
uint32_t CVertexStreams::setStreamData(const SVertexStreamData* data, uint32_t mask,
                                       bool forceNotSingleBuffer) {
    mask &= mask_;
    for (uint32_t i = 0; i < streamCount_; ++i) {
        SVertexStream& record = records()[i];
        record.clear();
        if (!(mask & bitOf(record.attribute))) continue;
        record.buffer = data[i].buffer;
        record.offset = data[i].offset;
        record.valueType = static_cast<uint16_t>(data[i].valueType);
        record.componentCount = data[i].componentCount;
        record.stride = data[i].stride;
    }
    finishStreamChange(forceNotSingleBuffer);
    return mask;
}

// Shares the other set's buffers without copying vertex bytes. An empty common mask returns before
// any record or flag changes.
uint32_t CVertexStreams::copyStreams(const CVertexStreams& other, uint32_t mask, uint32_t offsetDelta,
                                     bool forceNotSingleBuffer) {
    mask &= mask_ & other.mask_;
    if (mask == 0) return 0;
    SVertexStream* to = begin();
    const SVertexStream* from = other.begin();
    for (uint32_t attribute = 0; attribute < 32; ++attribute) {
        if (!(mask & bitOf(attribute))) continue;
        // Both cursors resume at their previous hit, which works because attributes are walked in
        // ascending order. The mask was narrowed to attributes both sets have, so neither search
        // can end at end().
        to = findStream(attribute, to, end());
        from = other.findStreamConst(attribute, from, other.end());
        to->buffer = from->buffer;
        to->offset = from->offset + offsetDelta;
        to->valueType = from->valueType;
        to->componentCount = from->componentCount;
        to->stride = from->stride;
    }
    finishStreamChange(forceNotSingleBuffer);
    return mask;
}

uint32_t CVertexStreams::copyVertexData(const CVertexStreams& other, uint32_t first, uint32_t end,
                                        uint32_t destinationFirst, uint32_t mask) {
    mask &= mask_ & other.mask_;
    uint32_t copied = mask;
    for (uint32_t attribute = 0; attribute < 32; ++attribute) {
        if (!(mask & bitOf(attribute))) continue;
        // Both lookups can be dereferenced because the mask holds only attributes present in both
        // sets.
        const SVertexStream& from = *other.getStream(attribute);
        const SVertexStream& to = *getStream(attribute);
        const bool agree = from.buffer && to.buffer && from.valueType == to.valueType &&
                           from.componentCount == to.componentCount;
        // A mismatch or failed mapping removes just this attribute from the answer; the remaining
        // ones are still copied.
        if (!agree || !copyStreamVertices(from, to, first, end, destinationFirst))
            copied &= ~bitOf(attribute);
    }
    return copied;
}

void CVertexStreams::updateSingleBufferFlag(bool forceNotSingleBuffer) {
    if (forceNotSingleBuffer) {
        flags_ &= ~EVSF_SINGLE_BUFFER;
        return;
    }
    flags_ |= EVSF_SINGLE_BUFFER;
    for (uint32_t i = 1; i < streamCount_; ++i) {
        const IBuffer* a = records()[i - 1].buffer.get();
        const IBuffer* b = records()[i].buffer.get();
        if (a && b && a != b) flags_ &= ~EVSF_SINGLE_BUFFER;
    }
}

void CVertexStreams::updateFlags(bool forceNotSingleBuffer) {
    if (forceNotSingleBuffer)
        flags_ &= ~(EVSF_SINGLE_BUFFER | EVSF_CLIENT_DATA);
    else
        flags_ |= EVSF_SINGLE_BUFFER;
    // The flag is set first and then cleared by any buffer lacking client data. Streams without a
    // buffer have no say, so a wholly empty set keeps it.
    flags_ |= EVSF_CLIENT_DATA;
    for (const SVertexStream& record : *this)
        if (record.buffer && !record.buffer->getClientData()) flags_ &= ~EVSF_CLIENT_DATA;
    if (!forceNotSingleBuffer) updateSingleBufferFlag(false);
}

// An attribute out of range is ignored without notice. The decode limit bounds the record array,
// and 13 is the last attribute whose flag fits in 16 bits: 4 << 13 is 0x8000.
void CVertexStreams::setDecode(uint32_t attribute, const SDecodeRecord& record) {
    if (attribute > decodeLimit_ || attribute > kLastQuantizedAttribute) return;
    decodes_[attribute] = record;
    flags_ |= static_cast<uint16_t>(EVSF_FIRST_QUANTIZED << attribute);
}

bool CVertexStreams::isDecoded(uint32_t attribute) const {
    return attribute <= decodeLimit_ && attribute <= kLastQuantizedAttribute &&
           (flags_ & (EVSF_FIRST_QUANTIZED << attribute)) != 0;
}

void CVertexStreams::computeBoundingBox(uint32_t first, uint32_t end, core::aabbox3df& box) const {
    const SVertexStream& position = *begin();
    if (!position.buffer) return;
    IBuffer& buffer = *position.buffer;
    const auto* data = static_cast<const uint8_t*>(buffer.map(EBMA_READ, 0, buffer.getSize(), 0));
    if (!data) return;
    const uint64_t start = position.offset + uint64_t(first) * position.stride;
    const uint32_t count = verticesInside(position, start, end > first ? end - first : 0, buffer.getSize());
    // For a count of 0 the unshifted pointer is passed, since data + start may lie beyond the
    // buffer; a known component type then yields the all-zero box.
    core::computeBoundingBoxByType(count ? data + start : data, position.valueType, position.componentCount,
                                   position.stride, count, box);
    buffer.unmap();
    if (!isDecoded(EVA_POSITION)) return;
    const SDecodeRecord& decode = decodes_[EVA_POSITION];
    // Scaling and shifting the two corners replaces decoding each vertex. Stored edges of -100 and
    // 200 with scale 0.5 and offset 10 become -40 and 110.
    box.MinEdge = box.MinEdge * decode.scale + decode.offset;
    box.MaxEdge = box.MaxEdge * decode.scale + decode.offset;
}

} // namespace video
} // namespace lumora
