#include "lumora/video/material/VertexOverride.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"

#include <cstring>

namespace lumora {
namespace core {
namespace {

using namespace video;

constexpr float kShortScale = 1.0f / 32767.0f;
constexpr float kByteScale = 1.0f / 127.0f;
constexpr uint32_t kColorBytes = 4;
constexpr uint32_t kLastTransformedTexCoord = EVA_TEXCOORD0 + 7;
const float kDefaultDirection[3] = {0.0f, 1.0f, 0.0f};
const float kDefaultTexCoord[2] = {0.0f, 0.0f};
const SColor kWhite(255, 255, 255, 255);

bool isDirection(uint32_t attribute) {
    return attribute == EVA_NORMAL || (attribute >= EVA_TANGENT0 && attribute < EVA_SKIN_WEIGHTS);
}

bool isTransformedTexCoord(uint32_t attribute) {
    return attribute >= EVA_TEXCOORD0 && attribute <= kLastTransformedTexCoord;
}

// Reads component i of a vertex as float; false for a type that is not read.
bool readComponent(const uint8_t* vertex, uint32_t valueType, uint32_t i, float scale, float& out) {
    switch (valueType) {
    case EVAVT_FLOAT:
        std::memcpy(&out, vertex + 4 * i, sizeof(float));
        return true;
    case EVAVT_SHORT: {
        int16_t value;
        std::memcpy(&value, vertex + 2 * i, sizeof(value));
        out = value * scale;
        return true;
    }
    case EVAVT_BYTE:
        out = static_cast<int8_t>(vertex[i]) * scale;
        return true;
    default:
        return false;
    }
}

uint8_t* transform(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride, uint32_t valueType,
                   uint32_t count, const matrix4& m, bool translate, float scale) {
    for (uint32_t v = 0; v < count; ++v, out += outStride, in += inStride) {
        float p[3];
        for (uint32_t i = 0; i < 3; ++i)
            readComponent(in, valueType, i, scale, p[i]);
        const float w = translate ? 1.0f : 0.0f;
        const float result[3] = {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + w * m[12],
                                 p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + w * m[13],
                                 p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + w * m[14]};
        std::memcpy(out, result, sizeof(result));
    }
    return out;
}

bool convertible(uint32_t attribute, uint32_t valueType) {
    if (attribute == EVA_POSITION || isTransformedTexCoord(attribute))
        return valueType == EVAVT_FLOAT || valueType == EVAVT_SHORT;
    if (isDirection(attribute))
        return valueType == EVAVT_FLOAT || valueType == EVAVT_SHORT || valueType == EVAVT_BYTE;
    if (attribute == EVA_COLOR0) return valueType == EVAVT_UBYTE;
    return true;
}

// The material's first diffuse colour, white without one.
SColor diffuseColour(const CMaterial& material) {
    SColor colour = kWhite;
    const CMaterialRenderer* renderer = material.getRenderer();
    const uint16_t id =
        renderer ? renderer->getParameterIDByType(ESPT_DIFFUSE_COLOR) : CMaterialRenderer::kNoParameter;
    if (id != CMaterialRenderer::kNoParameter) material.getParameterCvt(id, 0, colour);
    return colour;
}

// Maps each buffer once per conversion.
class CMappings {
public:
    ~CMappings() {
        for (uint32_t i = 0; i < count_; ++i)
            buffers_[i]->unmap();
    }

    uint8_t* get(IBuffer* buffer, E_BUFFER_MAP_ACCESS access) {
        for (uint32_t i = 0; i < count_; ++i)
            if (buffers_[i] == buffer) return data_[i];
        if (!buffer || count_ == kMax) return nullptr;
        auto* data = static_cast<uint8_t*>(buffer->map(access, 0, buffer->getSize(), 0));
        if (!data) return nullptr;
        buffers_[count_] = buffer;
        data_[count_++] = data;
        return data;
    }

private:
    static constexpr uint32_t kMax = 2 * EVA_COUNT;
    IBuffer* buffers_[kMax] = {};
    uint8_t* data_[kMax] = {};
    uint32_t count_ = 0;
};

} // namespace

std::vector<uint8_t> getShaderAttributes(const IShader& shader) {
    std::vector<uint8_t> attributes;
    if (shader.getAttributeCount() > 0) {
        for (uint8_t i = 0; i < shader.getAttributeCount(); ++i)
            if (shader.getVertexAttributes()[i].Type < EVA_COUNT)
                attributes.push_back(shader.getVertexAttributes()[i].Type);
        return attributes;
    }
    for (uint8_t a = 0; a < EVA_COUNT; ++a)
        if (shader.getVertexAttributeMask() >> a & 1) attributes.push_back(a);
    return attributes;
}

uint8_t* copyTransformedPositions(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride,
                                  uint32_t valueType, uint32_t count, const matrix4& matrix) {
    if (valueType != EVAVT_FLOAT && valueType != EVAVT_SHORT) return out;
    return transform(out, outStride, in, inStride, valueType, count, matrix, true, 1.0f);
}

uint8_t* copyTransformedDirections(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride,
                                   uint32_t valueType, uint32_t count, const matrix4& matrix) {
    const float scale = valueType == EVAVT_SHORT ? kShortScale : valueType == EVAVT_BYTE ? kByteScale : 1.0f;
    if (valueType != EVAVT_FLOAT && valueType != EVAVT_SHORT && valueType != EVAVT_BYTE) return out;
    return transform(out, outStride, in, inStride, valueType, count, matrix, false, scale);
}

bool canOverrideVertexStreams(const uint8_t* sourceMap, const CVertexStreams& source, const IShader& shader) {
    for (uint8_t attribute : getShaderAttributes(shader)) {
        const uint8_t s = sourceMap[attribute];
        if (s >= source.getStreamCount() || !source.begin()[s].buffer) continue;
        if (!convertible(attribute, source.begin()[s].valueType)) return false;
    }
    return true;
}

void overrideVertexStreams(const uint8_t* sourceMap, const CVertexStreams& source, uint32_t first,
                           uint32_t end, const uint8_t* destinationMap, const CVertexStreams& destination,
                           const CMaterial& material, uint8_t technique, const IVideoDriver& driver,
                           uint32_t destinationFirst, uint32_t attributeMask) {
    const CMaterialRenderer* renderer = material.getRenderer();
    const STechnique* record = renderer ? renderer->getTechnique(technique) : nullptr;
    if (!record || record->PassCount == 0 || !record->Passes[0].Shader || end <= first) return;
    const uint32_t count = end - first;
    const matrix4& world = driver.getTransform(ETS_WORLD);
    CMappings mappings;
    bool haveColour = false;
    SColor colour;
    for (uint8_t a : getShaderAttributes(*record->Passes[0].Shader)) {
        if (!(destination.getAttributeMask() >> a & 1) || !(attributeMask >> a & 1)) continue;
        const uint8_t d = destinationMap[a];
        if (d >= destination.getStreamCount()) continue;
        const SVertexStream& to = destination.begin()[d];
        uint8_t* out = mappings.get(to.buffer.get(), EBMA_WRITE);
        if (!out) continue;
        out += to.offset + size_t(destinationFirst) * to.stride;
        const uint8_t s = sourceMap[a];
        const SVertexStream* from = s < source.getStreamCount() ? &source.begin()[s] : nullptr;
        if (from && from->buffer) {
            const uint8_t* in = mappings.get(from->buffer.get(), EBMA_READ);
            if (!in) continue;
            in += from->offset + size_t(first) * from->stride;
            if (a == EVA_POSITION) {
                matrix4 matrix = world;
                if (source.isDecoded(EVA_POSITION)) {
                    const SDecodeRecord& decode = source.getDecode(EVA_POSITION);
                    matrix4 normalizer;
                    normalizer[0] = decode.scale.X, normalizer[5] = decode.scale.Y,
                    normalizer[10] = decode.scale.Z;
                    normalizer[12] = decode.offset.X, normalizer[13] = decode.offset.Y,
                    normalizer[14] = decode.offset.Z;
                    matrix = normalizer * world;
                }
                copyTransformedPositions(out, to.stride, in, from->stride, from->valueType, count, matrix);
            } else if (isTransformedTexCoord(a)) {
                if (from->valueType != EVAVT_FLOAT && from->valueType != EVAVT_SHORT) continue;
                SDecodeRecord decode{{1, 1, 1}, {0, 0, 0}};
                if (source.isDecoded(a)) decode = source.getDecode(a);
                for (uint32_t v = 0; v < count; ++v) {
                    float uv[2];
                    for (uint32_t i = 0; i < 2; ++i)
                        readComponent(in + size_t(v) * from->stride, from->valueType, i, 1.0f, uv[i]);
                    uv[0] = uv[0] * decode.scale.X + decode.offset.X;
                    uv[1] = uv[1] * decode.scale.Y + decode.offset.Y;
                    std::memcpy(out + size_t(v) * to.stride, uv, sizeof(uv));
                }
            } else if (isDirection(a)) {
                copyTransformedDirections(out, to.stride, in, from->stride, from->valueType, count, world);
            } else if (a == EVA_COLOR0 || a == EVA_INSTANCE_ID) {
                const uint32_t bytes = a == EVA_COLOR0 ? kColorBytes : 1;
                for (uint32_t v = 0; v < count; ++v)
                    std::memcpy(out + size_t(v) * to.stride, in + size_t(v) * from->stride, bytes);
            }
            continue;
        }
        if (a == EVA_COLOR0 && !haveColour) {
            colour = diffuseColour(material);
            haveColour = true;
        }
        for (uint32_t v = 0; v < count; ++v) {
            uint8_t* vertex = out + size_t(v) * to.stride;
            if (isTransformedTexCoord(a))
                std::memcpy(vertex, kDefaultTexCoord, sizeof(kDefaultTexCoord));
            else if (isDirection(a))
                std::memcpy(vertex, kDefaultDirection, sizeof(kDefaultDirection));
            else if (a == EVA_COLOR0)
                std::memcpy(vertex, &colour, kColorBytes);
            else if (a == EVA_INSTANCE_ID)
                *vertex = 0;
        }
    }
}

} // namespace core
} // namespace lumora
