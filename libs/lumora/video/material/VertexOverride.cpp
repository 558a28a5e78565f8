/*
 * Rewrites a range of vertices from one set of streams into another on the CPU, applying the world
 * matrix, the texture matrix and the material's colour for the attributes a shader reads. The main
 * entry walks the shader's attribute list, maps the buffers behind each attribute through a small
 * cache, then picks a conversion by attribute kind or fills in a default. Texture matrices are
 * built by following the shader's link table from an attribute to parameters, and from there
 * through the pass's binding ids to global or material values. The check for convertible types is
 * separate and has to agree with the types the conversion loops accept.
 */
#include "lumora/video/material/VertexOverride.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"

#include <cstring>
#include <utility>

namespace lumora {
namespace core {
namespace {

using namespace video;

// A short of 16384 becomes about 0.50002 and 32767 becomes 1; -32768 lands slightly below -1, as
// nothing clamps it.
constexpr float kShortScale = 1.0f / 32767.0f;
constexpr float kByteScale = 1.0f / 127.0f;
constexpr uint32_t kColorBytes = 4;
// Sets 0 to 7 are transformed, so the last index is inclusive, unlike the tangent range below,
// which stops before its upper bound.
constexpr uint32_t kLastTransformedTexCoord = EVA_TEXCOORD0 + 7;
const float kDefaultDirection[3] = {0.0f, 1.0f, 0.0f};
const float kDefaultTexCoord[2] = {0.0f, 0.0f};
const SColor kWhite(255, 255, 255, 255);

// Relies on the enum order: everything from EVA_TANGENT0 up to, but not including,
// EVA_SKIN_WEIGHTS counts as a direction, so a value inserted between them becomes one too.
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
        // memcpy puts no alignment demand on the vertex address, which depends on an arbitrary
        // offset and stride. A float ignores the scale; the integer types are multiplied by it.
        std::memcpy(&out, vertex + 4 * i, sizeof(float));
        return true;
    case EVAVT_SHORT: {
        int16_t value;
        std::memcpy(&value, vertex + 2 * i, sizeof(value));
        out = value * scale;
        return true;
    }
    case EVAVT_BYTE:
        // The cast makes the byte signed before scaling: 0x81 is read as -127 and gives -1, not
        // 129/127.
        out = static_cast<int8_t>(vertex[i]) * scale;
        return true;
    default:
        return false;
    }
}

// Reads three components per vertex and writes three floats, so the output needs 12 bytes per
// vertex even when the input is shorts or bytes. Callers must have checked the value type, because
// the result of readComponent is not looked at and an unread type would leave p unset.
uint8_t* transform(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride, uint32_t valueType,
                   uint32_t count, const matrix4& m, bool translate, float scale) {
    for (uint32_t v = 0; v < count; ++v, out += outStride, in += inStride) {
        float p[3];
        for (uint32_t i = 0; i < 3; ++i)
            readComponent(in, valueType, i, scale, p[i]);
        // With w = 1 the fourth row is added, with w = 0 it drops out: (1, 2, 3) through an
        // identity matrix with m[12] = 10 gives (11, 2, 3) as a position and (1, 2, 3) as a
        // direction.
        const float w = translate ? 1.0f : 0.0f;
        const float result[3] = {p[0] * m[0] + p[1] * m[4] + p[2] * m[8] + w * m[12],
                                 p[0] * m[1] + p[1] * m[5] + p[2] * m[9] + w * m[13],
                                 p[0] * m[2] + p[1] * m[6] + p[2] * m[10] + w * m[14]};
        std::memcpy(out, result, sizeof(result));
    }
    // The pointer has moved by count * outStride, so a caller can append the next batch there.
    return out;
}

// Must accept the same types as the conversion branches in overrideVertexStreams; a type allowed
// here but skipped there would leave destination vertices unwritten.
bool convertible(uint32_t attribute, uint32_t valueType) {
    if (attribute == EVA_POSITION || isTransformedTexCoord(attribute))
        return valueType == EVAVT_FLOAT || valueType == EVAVT_SHORT;
    if (isDirection(attribute))
        return valueType == EVAVT_FLOAT || valueType == EVAVT_SHORT || valueType == EVAVT_BYTE;
    // Colours are copied as four raw bytes without conversion, hence the single accepted type.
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

// Reads a parameter through a pass's binding id: a global with bit 15 set, else the material's own.
template <class Value>
bool readBoundValue(uint16_t binding, const CMaterial& material, const IVideoDriver& driver, Value& out) {
    // The sentinel is tested before the global bit, so it can't be mistaken for an id. For a
    // global, the bit is stripped first: 0x8003 reads global parameter 3.
    if (binding == CMaterialRenderer::kNoParameter) return false;
    if (binding & CMaterialRenderer::kGlobalBindingBit)
        return driver.getGlobalMaterialParameters().getParameter(
            uint16_t(binding & ~CMaterialRenderer::kGlobalBindingBit), 0, out);
    return material.getParameter(binding, 0, out);
}

// The stage-0 parameters the shader ties to the attribute: its link table holds N + 1 start offsets
// (the first one N + 1), then each attribute's links. Empty when the table is not of that form.
std::pair<const uint16_t*, const uint16_t*> linkedParameters(const IShader& shader, uint32_t attribute) {
    const uint16_t* links = shader.getAttributeLinks();
    const uint32_t n = shader.getAttributeCount();
    // For two attributes a table could be {3, 5, 6, a, b, c}: the first start is 3 = n + 1,
    // attribute 0 owns entries 3 and 4, attribute 1 owns entry 5. The first offset therefore
    // doubles as a check of the table's form.
    if (!links || links[0] != n + 1) return {nullptr, nullptr};
    // A start beyond its end is rejected because the caller walks the range until the pointers are
    // equal and would run past a reversed one.
    for (uint32_t k = 0; k < n; ++k)
        if (shader.getVertexAttributes()[k].Type == attribute && links[k] <= links[k + 1])
            return {links + links[k], links + links[k + 1]};
    return {nullptr, nullptr};
}

// The matrix that moves (u, v) as a row vector for a scale on the diagonal and an offset in the third
// row (2D) or the fourth (3D).
matrix4 scaleOffsetMatrix(const float* scale, uint32_t scaleCount, const float* offset, bool offsetIn3D) {
    matrix4 m;
    // Index i * 5 is the diagonal: 0, 5, 10. With scale (2, 3) and a 2D offset (0.5, 0.25), the
    // point (1, 1) moves to (2.5, 3.25), the offset being added after the scale.
    for (uint32_t i = 0; i < scaleCount; ++i)
        m[i * 5] = scale[i];
    if (!offset) return m;
    if (offsetIn3D) {
        m[12] = offset[0], m[13] = offset[1], m[14] = offset[2];
    } else {
        m[8] = offset[0], m[9] = offset[1];
    }
    return m;
}

// The texture matrix of the attribute: what each tied parameter means (a matrix, a texture's own
// coordinate scale and offset, a scale and offset pair) applied in list order, the first one first
// (a * b applies b first); unbound or unreadable parameters count as identity.
matrix4 textureMatrix(const SRenderPass& pass, uint32_t attribute, const CMaterial& material,
                      const IVideoDriver& driver) {
    matrix4 result;
    // The caller has already made sure that the pass has a shader.
    const IShader& shader = *pass.Shader;
    const auto range = linkedParameters(shader, attribute);
    const uint16_t automatic = shader.getAutomaticParameterCount(0);
    const uint16_t parameterCount = shader.getParameterCount(0);
    const SShaderParameterDef* parameters = shader.getParameters(0);
    // The binding table starts at the first parameter that is not automatic: with 2 automatic
    // ones, parameter 5 uses BindingIDs[3]. Automatic parameters have no entry and yield the
    // sentinel, so they add nothing to the matrix.
    auto bindingOf = [&](uint16_t index) {
        return pass.BindingIDs && index >= automatic && index < parameterCount
                   ? pass.BindingIDs[index - automatic]
                   : CMaterialRenderer::kNoParameter;
    };
    // Set once a texture was really read, so an unbound texture earlier in the list does not use
    // up the single turn.
    bool textureSeen = false;
    for (const uint16_t* link = range.first; link != range.second; ++link) {
        if (*link >= parameterCount) continue;
        const SShaderParameterDef& def = parameters[*link];
        const uint16_t binding = bindingOf(*link);
        if (def.Type == ESPT_TEXTURE_MATRIX) {
            matrix4 m;
            // Multiplying on the left puts the new step after those gathered so far: a scale of 2
            // followed by an offset of 1 takes u = 3 to 7, where the other order would give 8.
            if (readBoundValue(binding, material, driver, m)) result = m * result;
        } else if (def.Type == ESPT_TEXTURE) {
            boost::intrusive_ptr<ITexture> texture;
            if (textureSeen || !readBoundValue(binding, material, driver, texture) || !texture) continue;
            textureSeen = true;
            float scale[3], offset[3];
            texture->getTexCoordScaleOffset(scale, offset);
            result = scaleOffsetMatrix(scale, 2, offset, false) * result;
        } else if (def.ValueType == ESPVT_FLOAT4) {
            vector4df v;
            if (!readBoundValue(binding, material, driver, v)) continue;
            // X and Y scale, Z and W offset: (2, 2, 0.5, 0) takes u = 1 to 2.5.
            const float scale[2] = {v.X, v.Y}, offset[2] = {v.Z, v.W};
            result = scaleOffsetMatrix(scale, 2, offset, false) * result;
        } else if (def.ValueType == ESPVT_FLOAT2 || def.ValueType == ESPVT_FLOAT3) {
            const bool is3D = def.ValueType == ESPVT_FLOAT3;
            vector3df v;
            vector2df v2;
            const bool read = is3D ? readBoundValue(binding, material, driver, v)
                                   : readBoundValue(binding, material, driver, v2);
            if (!is3D) v = vector3df(v2.X, v2.Y, 0.0f);
            const float value[3] = {v.X, v.Y, v.Z};
            // Any two- or three-float parameter that is not a scale is applied as an offset,
            // including an offset that no scale directly before it has claimed.
            if (def.Type != ESPT_TEXCOORD_SCALE) {
                if (read) result = scaleOffsetMatrix(nullptr, 0, value, is3D) * result;
                continue;
            }
            // A scale takes the offset of the same sub id that follows it.
            const float* offset = nullptr;
            float offsetValue[3] = {};
            const uint16_t* next = link + 1;
            if (next != range.second && *next < parameterCount &&
                parameters[*next].Type == ESPT_TEXCOORD_OFFSET && parameters[*next].SubID == def.SubID) {
                // Consumes the offset's link so that the loop does not apply it a second time. If
                // the scale then turns out to be unreadable, its offset is dropped with it.
                ++link;
                vector3df o;
                vector2df o2;
                const bool offsetRead = is3D ? readBoundValue(bindingOf(*next), material, driver, o)
                                             : readBoundValue(bindingOf(*next), material, driver, o2);
                if (!is3D) o = vector3df(o2.X, o2.Y, 0.0f);
                offsetValue[0] = o.X, offsetValue[1] = o.Y, offsetValue[2] = o.Z;
                // An unreadable offset leaves the pointer null and the scale is applied alone.
                if (offsetRead) offset = offsetValue;
            }
            if (read) result = scaleOffsetMatrix(value, is3D ? 3 : 2, offset, is3D) * result;
        }
    }
    return result;
}

// Maps each buffer once per conversion.
class CMappings {
public:
    // Pointers handed out by get stay valid until this runs. The buffers are held as raw pointers,
    // so the streams must keep them alive for as long.
    ~CMappings() {
        for (uint32_t i = 0; i < count_; ++i)
            buffers_[i]->unmap();
    }

    // Interleaved attributes share a buffer, so a repeated request returns the first mapping,
    // whatever access it asks for. The whole buffer is mapped and callers add the stream offset
    // themselves. A failed map is not remembered and is tried again on the next request.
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
    // Room for one source and one destination buffer per attribute.
    static constexpr uint32_t kMax = 2 * EVA_COUNT;
    IBuffer* buffers_[kMax] = {};
    uint8_t* data_[kMax] = {};
    uint32_t count_ = 0;
};

} // namespace

// An explicit attribute list takes precedence over the mask. Types from EVA_COUNT upwards are
// dropped, since callers use the values as indices into the stream maps.
SShaderAttributes getShaderAttributes(const IShader& shader) {
    SShaderAttributes attributes;
    if (shader.getAttributeCount() > 0) {
        for (uint8_t i = 0; i < shader.getAttributeCount(); ++i)
            if (shader.getVertexAttributes()[i].Type < EVA_COUNT)
                attributes.Values[attributes.Count++] = shader.getVertexAttributes()[i].Type;
        return attributes;
    }
    // The shift binds before the &, so bit a is tested: a mask of binary 1001 gives attributes 0
    // and 3.
    for (uint8_t a = 0; a < EVA_COUNT; ++a)
        if (shader.getVertexAttributeMask() >> a & 1) attributes.Values[attributes.Count++] = a;
    return attributes;
}

// Shorts go in unscaled; a packed position needs its decode scale and offset folded into the
// matrix. For an unsupported type the returned pointer equals out and nothing is written.
uint8_t* copyTransformedPositions(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride,
                                  uint32_t valueType, uint32_t count, const matrix4& matrix) {
    if (valueType != EVAVT_FLOAT && valueType != EVAVT_SHORT) return out;
    return transform(out, outStride, in, inStride, valueType, count, matrix, true, 1.0f);
}

// Results are not renormalised: a matrix that scales by 2 turns (0, 1, 0) into (0, 2, 0).
uint8_t* copyTransformedDirections(uint8_t* out, uint32_t outStride, const uint8_t* in, uint32_t inStride,
                                   uint32_t valueType, uint32_t count, const matrix4& matrix) {
    const float scale = valueType == EVAVT_SHORT ? kShortScale : valueType == EVAVT_BYTE ? kByteScale : 1.0f;
    if (valueType != EVAVT_FLOAT && valueType != EVAVT_SHORT && valueType != EVAVT_BYTE) return out;
    return transform(out, outStride, in, inStride, valueType, count, matrix, false, scale);
}

bool canOverrideVertexStreams(const uint8_t* sourceMap, const CVertexStreams& source, const IShader& shader) {
    for (uint8_t attribute : getShaderAttributes(shader)) {
        const uint8_t s = sourceMap[attribute];
        // An attribute without a usable source stream is no obstacle, because it gets a default
        // instead of a conversion.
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
    // The range test also protects the unsigned subtraction below, which would wrap to a huge
    // count for first = 5 and end = 3.
    if (!record || record->PassCount == 0 || !record->Passes[0].Shader || end <= first) return;
    const uint32_t count = end - first;
    const matrix4& world = driver.getTransform(ETS_WORLD);
    // Lives until the function returns, which keeps all in and out pointers of the loop valid and
    // unmaps the buffers on the way out.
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
        // With offset 12, stride 32 and destinationFirst 10, writing starts at byte 332.
        out += to.offset + size_t(destinationFirst) * to.stride;
        const uint8_t s = sourceMap[a];
        const SVertexStream* from = s < source.getStreamCount() ? &source.begin()[s] : nullptr;
        if (from && from->buffer) {
            const uint8_t* in = mappings.get(from->buffer.get(), EBMA_READ);
            // A source that exists but can't be mapped leaves the destination as it was; defaults
            // are for attributes without a source.
            if (!in) continue;
            in += from->offset + size_t(first) * from->stride;
            if (a == EVA_POSITION) {
                matrix4 matrix = world;
                if (source.isDecoded(EVA_POSITION)) {
                    const SDecodeRecord& decode = source.getDecode(EVA_POSITION);
                    matrix4 normalizer;
                    // Folding the decode step into the matrix saves a second pass: a raw x of 100
                    // with scale 0.01 and offset 5 becomes 6 before the world matrix applies.
                    normalizer[0] = decode.scale.X, normalizer[5] = decode.scale.Y,
                    normalizer[10] = decode.scale.Z;
                    normalizer[12] = decode.offset.X, normalizer[13] = decode.offset.Y,
                    normalizer[14] = decode.offset.Z;
                    matrix = world * normalizer; // the normalizer first
                }
                copyTransformedPositions(out, to.stride, in, from->stride, from->valueType, count, matrix);
            } else if (isTransformedTexCoord(a)) {
                // Checked up front because the loop below ignores readComponent's result and would
                // otherwise use unset values.
                if (from->valueType != EVAVT_FLOAT && from->valueType != EVAVT_SHORT) continue;
                SDecodeRecord decode{{1, 1, 1}, {0, 0, 0}};
                if (source.isDecoded(a)) decode = source.getDecode(a);
                const matrix4 m = textureMatrix(record->Passes[0], a, material, driver);
                for (uint32_t v = 0; v < count; ++v) {
                    float uv[2];
                    for (uint32_t i = 0; i < 2; ++i)
                        readComponent(in + size_t(v) * from->stride, from->valueType, i, 1.0f, uv[i]);
                    uv[0] = uv[0] * decode.scale.X + decode.offset.X;
                    uv[1] = uv[1] * decode.scale.Y + decode.offset.Y;
                    // The third row is added as if the third coordinate were 1, which is where
                    // scaleOffsetMatrix puts a 2D offset.
                    const float moved[2] = {m[0] * uv[0] + m[4] * uv[1] + m[8],
                                            m[1] * uv[0] + m[5] * uv[1] + m[9]};
                    std::memcpy(out + size_t(v) * to.stride, moved, sizeof(moved));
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
        // Looked up on first need and kept, so a draw whose colours come from a stream never
        // queries the material.
        if (a == EVA_COLOR0 && !haveColour) {
            colour = diffuseColour(material);
            haveColour = true;
        }
        // Attributes of other kinds match no branch and keep what the destination already holds.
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
