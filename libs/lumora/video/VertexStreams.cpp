#include "lumora/video/VertexStreams.h"

#include "lumora/scene/VertexBoundingBox.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kTexCoordBits = 0xFFFEu;    // bits 1-15
constexpr uint32_t kLastDecodedAttribute = 13; // flag bits 2-15

uint32_t countBits(uint32_t mask) {
    uint32_t count = 0;
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

template <class T>
void measure(const unsigned char* data, const SVertexStream& stream, uint32_t count, core::aabbox3df& box) {
    core::aabbox3d<T> typed(0, 0, 0, 0, 0, 0);
    core::computeBoundingBox(reinterpret_cast<const T*>(data), stream.componentCount, stream.stride, count,
                             typed);
    box.MinEdge.set(static_cast<float>(typed.MinEdge.X), static_cast<float>(typed.MinEdge.Y),
                    static_cast<float>(typed.MinEdge.Z));
    box.MaxEdge.set(static_cast<float>(typed.MaxEdge.X), static_cast<float>(typed.MaxEdge.Y),
                    static_cast<float>(typed.MaxEdge.Z));
}

void measureByType(const unsigned char* data, const SVertexStream& stream, uint32_t count,
                   core::aabbox3df& box) {
    switch (stream.valueType) {
    case EVAVT_BYTE:
        return measure<int8_t>(data, stream, count, box);
    case EVAVT_UBYTE:
        return measure<uint8_t>(data, stream, count, box);
    case EVAVT_SHORT:
        return measure<int16_t>(data, stream, count, box);
    case EVAVT_USHORT:
        return measure<uint16_t>(data, stream, count, box);
    case EVAVT_INT:
        return measure<int32_t>(data, stream, count, box);
    case EVAVT_UINT:
        return measure<uint32_t>(data, stream, count, box);
    case EVAVT_FLOAT:
        return core::computeBoundingBox(reinterpret_cast<const float*>(data), stream.componentCount,
                                        stream.stride, count, box);
    default:
        return;
    }
}

// How many of count vertices from byte start have their measured components inside the buffer: a range
// from a damaged model must not read past the buffer's end.
uint32_t verticesInside(const SVertexStream& stream, uint64_t start, uint32_t count, uint32_t bufferBytes) {
    const uint64_t components = stream.componentCount < 3 ? stream.componentCount : 3;
    const uint64_t vertexBytes = components * getVertexValueTypeSize(stream.valueType);
    if (count == 0 || start + vertexBytes > bufferBytes) return 0;
    if (stream.stride == 0) return count;
    return static_cast<uint32_t>(
        std::min<uint64_t>(count, (bufferBytes - start - vertexBytes) / stream.stride + 1));
}

// The component type and count an attribute gets when a set is laid out by setStreams.
void getDefaultLayout(uint32_t attribute, uint16_t& valueType, uint16_t& componentCount) {
    valueType = EVAVT_FLOAT;
    componentCount = 3;
    if (attribute >= EVA_TEXCOORD0 && attribute < EVA_NORMAL) componentCount = 2;
    if (attribute == EVA_COLOR0 || attribute == EVA_COLOR1 || attribute == EVA_SKIN_INDICES) {
        valueType = EVAVT_UBYTE;
        componentCount = 4;
    }
    if (attribute == EVA_SKIN_WEIGHTS) componentCount = 4;
    if (attribute == EVA_INSTANCE_ID) {
        valueType = EVAVT_UBYTE;
        componentCount = 1;
    }
}

} // namespace

uint32_t getVertexValueTypeSize(uint16_t valueType) {
    switch (valueType) {
    case EVAVT_BYTE:
    case EVAVT_UBYTE:
        return 1;
    case EVAVT_SHORT:
    case EVAVT_USHORT:
        return 2;
    case EVAVT_INT:
    case EVAVT_UINT:
    case EVAVT_FLOAT:
        return 4;
    default:
        return 0;
    }
}

CVertexStreams::CVertexStreams(uint32_t attributeMask)
    : mask_(attributeMask | 1u << EVA_POSITION),
      decodeLimit_(static_cast<uint8_t>(countBits(mask_ & kTexCoordBits))), decodes_(decodeLimit_ + 1u) {
    for (uint32_t attribute = 0; attribute < 32; ++attribute) {
        if (!(mask_ >> attribute & 1)) continue;
        SVertexStream stream;
        stream.attribute = static_cast<uint16_t>(attribute);
        streams_.push_back(stream);
    }
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::create(uint32_t attributeMask) {
    return boost::intrusive_ptr<CVertexStreams>(new CVertexStreams(attributeMask));
}

boost::intrusive_ptr<CVertexStreams> CVertexStreams::createWithTexCoords(uint32_t texCoordCount,
                                                                         uint32_t extraAttributes) {
    const uint32_t texCoords = ((1u << texCoordCount) - 1) << EVA_TEXCOORD0;
    return create(texCoords | extraAttributes);
}

SVertexStream* CVertexStreams::findStream(uint32_t attribute) {
    for (SVertexStream& stream : streams_)
        if (stream.attribute == attribute) return &stream;
    return nullptr;
}

const SVertexStream* CVertexStreams::findStream(uint32_t attribute) const {
    return const_cast<CVertexStreams*>(this)->findStream(attribute);
}

uint32_t CVertexStreams::setStreamData(const SVertexStreamData* data, uint32_t mask) {
    mask &= mask_;
    for (size_t i = 0; i < streams_.size(); ++i) {
        SVertexStream& stream = streams_[i];
        const uint16_t attribute = stream.attribute;
        stream = SVertexStream();
        stream.attribute = attribute;
        if (!(mask >> attribute & 1)) continue;
        stream.buffer = data[i].buffer;
        stream.offset = data[i].offset;
        stream.valueType = static_cast<uint16_t>(data[i].valueType);
        stream.componentCount = data[i].componentCount;
        stream.stride = data[i].stride;
    }
    updateSingleBufferFlag();
    return mask;
}

uint16_t CVertexStreams::setStreams(const boost::intrusive_ptr<IBuffer>& buffer, uint32_t mask,
                                    bool keepOthers) {
    uint16_t vertexSize = 0;
    for (SVertexStream& stream : streams_) {
        if (!(mask >> stream.attribute & 1)) {
            if (!keepOthers) stream = SVertexStream{nullptr, 0, stream.attribute};
            continue;
        }
        stream.buffer = buffer;
        stream.offset = vertexSize;
        getDefaultLayout(stream.attribute, stream.valueType, stream.componentCount);
        vertexSize = static_cast<uint16_t>(vertexSize +
                                           getVertexValueTypeSize(stream.valueType) * stream.componentCount);
    }
    for (SVertexStream& stream : streams_)
        if (mask >> stream.attribute & 1) stream.stride = vertexSize;
    updateSingleBufferFlag();
    return vertexSize;
}

void CVertexStreams::updateSingleBufferFlag() {
    flags_ |= EVSF_SINGLE_BUFFER;
    for (size_t i = 1; i < streams_.size(); ++i) {
        const IBuffer* a = streams_[i - 1].buffer.get();
        const IBuffer* b = streams_[i].buffer.get();
        if (a && b && a != b) flags_ &= ~EVSF_SINGLE_BUFFER;
    }
}

void CVertexStreams::setDecode(uint32_t attribute, const SDecodeRecord& record) {
    if (attribute > decodeLimit_ || attribute > kLastDecodedAttribute) return;
    decodes_[attribute] = record;
    flags_ |= static_cast<uint16_t>(1u << (2 + attribute));
}

bool CVertexStreams::isDecoded(uint32_t attribute) const {
    return attribute <= decodeLimit_ && attribute <= kLastDecodedAttribute && (flags_ >> (2 + attribute) & 1);
}

void CVertexStreams::computeBoundingBox(uint32_t first, uint32_t end, core::aabbox3df& box) const {
    const SVertexStream* position = findStream(EVA_POSITION);
    if (!position || !position->buffer) return;
    IBuffer& buffer = *position->buffer;
    const auto* data = static_cast<const unsigned char*>(buffer.map(EBMA_READ, 0, buffer.getSize(), 0));
    if (!data) return;
    const uint64_t start = position->offset + static_cast<uint64_t>(first) * position->stride;
    const uint32_t count = verticesInside(*position, start, end > first ? end - first : 0, buffer.getSize());
    measureByType(count ? data + start : data, *position, count, box);
    buffer.unmap();
    if (!isDecoded(EVA_POSITION)) return;
    const SDecodeRecord& decode = decodes_[EVA_POSITION];
    box.MinEdge = box.MinEdge * decode.scale + decode.offset;
    box.MaxEdge = box.MaxEdge * decode.scale + decode.offset;
}

} // namespace video
} // namespace lumora
