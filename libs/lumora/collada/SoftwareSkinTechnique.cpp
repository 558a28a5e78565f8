#include "lumora/collada/SkinTechnique.h"

#include "lumora/core/Timer.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "lumora/video/material/FixedGLShader.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace collada {
namespace detail {

namespace {

constexpr uint32_t kPositionMask = 1u << video::EVA_POSITION;
constexpr uint32_t kNormalMask = 1u << video::EVA_NORMAL;
constexpr uint32_t kColorMask = 1u << video::EVA_COLOR0;
constexpr uint32_t kTangentMask = 1u << video::EVA_TANGENT0;
constexpr uint32_t kBinormalMask = 1u << video::EVA_BINORMAL0;
constexpr uint32_t kFixedFunctionDrivers = 0x7;
constexpr uint32_t kRendererKeyShift = 16;
constexpr uint32_t kRingBuffers = 1;
constexpr uint16_t kVectorComponents = 3;
constexpr uint16_t kColorComponents = 4;

// A mapped float3 stream: x, y and z of each vertex at the stream's stride.
class CVectorStream {
public:
    CVectorStream(const video::CVertexStreams* streams, uint32_t attribute,
                  video::E_BUFFER_MAP_ACCESS access) {
        const video::SVertexStream* stream = streams ? streams->getStream(attribute) : nullptr;
        if (!stream || !stream->buffer || stream->valueType != video::EVAVT_FLOAT ||
            stream->componentCount < kVectorComponents)
            return;
        mapping_.reset(stream->buffer.get(), 0, access);
        if (!mapping_.data()) return;
        base_ = mapping_.data() + stream->offset;
        stride_ = stream->stride;
    }
    explicit operator bool() const { return base_ != nullptr; }
    core::vector3df get(uint32_t vertex) const {
        float v[3];
        std::memcpy(v, base_ + size_t(vertex) * stride_, sizeof(v));
        return core::vector3df(v[0], v[1], v[2]);
    }
    void set(uint32_t vertex, const core::vector3df& value) const {
        const float v[3] = {value.X, value.Y, value.Z};
        std::memcpy(base_ + size_t(vertex) * stride_, v, sizeof(v));
    }
    void setColor(uint32_t vertex, const float (&color)[4]) const {
        std::memcpy(base_ + size_t(vertex) * stride_, color, sizeof(color));
    }

private:
    video::CScopedBufferMapping mapping_;
    uint8_t* base_ = nullptr;
    uint32_t stride_ = 0;
};

core::vector3df rotated(const core::matrix4& m, const core::vector3df& v) {
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

core::vector3df normalised(core::vector3df v) {
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return length == 0.0f ? v : v * (1.0f / length);
}

// The attributes the first pass of the material's current technique reads.
uint32_t passAttributes(const SSkinBuffer& buffer) {
    const video::STechnique* technique = buffer.material ? buffer.material->getEffectiveTechnique() : nullptr;
    if (!technique || technique->PassCount == 0 || !technique->Passes[0].Shader) return ~0u;
    return technique->Passes[0].Shader->getVertexAttributeMask();
}

// The source and deformed vector streams of one attribute, when both have it.
struct SStreamPair {
    SStreamPair(const SSkinBuffer& buffer, uint32_t attribute)
        : source(buffer.sourceBuffer->getVertexStreams().get(), attribute, video::EBMA_READ),
          target(buffer.skinnedBuffer->getVertexStreams().get(), attribute, video::EBMA_READ_WRITE) {}
    bool active() const { return source && target; }
    CVectorStream source;
    CVectorStream target;
};

// Skins vertex after vertex by the per-vertex influences, writing the light vector taken into each
// vertex's bind pose as a colour: 0.5 v + 0.5 per channel, alpha 1.
void skinWithLightVectors(const SSkinData& skin, const std::vector<core::matrix4>& palette, uint8_t mode,
                          const SSkinBuffer& buffer, const video::CLight& light, const SStreamPair& position,
                          const SStreamPair* normal, const SStreamPair* tangent, const SStreamPair* binormal,
                          const CVectorStream& colors) {
    const core::matrix4& transformation = light.getTransformation();
    const core::vector3df direction(transformation[8], transformation[9], transformation[10]);
    const core::vector3df lightPosition = transformation.getTranslation();
    const video::CPrimitiveStream& range = buffer.sourceBuffer->getPrimitiveStream();
    const uint32_t first = buffer.skin->firstVertex;
    for (uint32_t v = range.firstVertex; v < range.endVertex; ++v) {
        const core::vector3df p = position.source.get(v);
        core::vector3df toLight = direction;
        if (mode == CSoftwareSkinTechnique::ECG_POSITIONAL)
            toLight = normal ? p - lightPosition : lightPosition - p;
        toLight = normalised(toLight);
        core::vector3df sum, normalSum, tangentSum, binormalSum, lightSum;
        for (uint32_t slot = 0; slot < skin.maxInfluences; ++slot) {
            const float w = skin.weight(first + v, slot);
            if (w == 0.0f) break;
            const core::matrix4& m = palette[skin.boneIndex(first + v, slot)];
            sum += m.transformedVect(p) * w;
            if (normal) normalSum += rotated(m, normal->source.get(v)) * w;
            if (tangent) tangentSum += rotated(m, tangent->source.get(v)) * w;
            if (binormal) binormalSum += rotated(m, binormal->source.get(v)) * w;
            // The light taken back into the bone's bind pose.
            lightSum += core::vector3df(toLight.dotProduct(core::vector3df(m[0], m[1], m[2])),
                                        toLight.dotProduct(core::vector3df(m[4], m[5], m[6])),
                                        toLight.dotProduct(core::vector3df(m[8], m[9], m[10]))) *
                        w;
        }
        position.target.set(v, sum);
        if (normal) normal->target.set(v, normalSum);
        if (tangent) tangent->target.set(v, tangentSum);
        if (binormal) binormal->target.set(v, binormalSum);
        const core::vector3df encoded = normalised(lightSum);
        const float color[4] = {0.5f * encoded.X + 0.5f, 0.5f * encoded.Y + 0.5f, 0.5f * encoded.Z + 0.5f,
                                1.0f};
        colors.setColor(v, color);
    }
}

} // namespace

uint64_t CSoftwareSkinTechnique::colorGenKey(const SSkinBuffer& buffer) {
    const video::CMaterialRenderer* renderer = buffer.material ? buffer.material->getRenderer() : nullptr;
    return uint64_t(buffer.materialTechnique) << kRendererKeyShift | (renderer ? renderer->getID() : 0);
}

void CSoftwareSkinTechnique::chooseColorGeneration(const SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!(driver->getDriverType() & kFixedFunctionDrivers)) return;
    const uint64_t key = colorGenKey(buffer);
    if (colorGenData_.count(key)) return;
    const video::STechnique* technique = buffer.material ? buffer.material->getEffectiveTechnique() : nullptr;
    if (!technique || technique->PassCount == 0) return;
    const video::SRenderPass& pass = technique->Passes[0];
    const auto* fixed = dynamic_cast<const video::CFixedGLShader*>(pass.Shader.get());
    const uint32_t mode =
        fixed && fixed->getVertexState() ? fixed->getVertexState()->getColorGen() : uint32_t(ECG_NONE);
    if (mode != ECG_DIRECTIONAL && mode != ECG_POSITIONAL) {
        colorGenMode_ = ECG_NONE;
        return;
    }
    colorGenMode_ = static_cast<uint8_t>(mode);
    // The first light parameter of the material's renderer lights the colours.
    const video::CMaterialRenderer& renderer = *buffer.material->getRenderer();
    for (uint16_t id = 0; id < renderer.getParameterCount(); ++id) {
        const video::SShaderParameterDef* def = renderer.getParameterDef(id);
        if (def && def->Type == video::ESPT_LIGHT) {
            colorGenData_[key] = {id};
            return;
        }
    }
}

const video::CLight* CSoftwareSkinTechnique::findLight(const SSkinBuffer& buffer) const {
    const auto found = colorGenData_.find(colorGenKey(buffer));
    if (found == colorGenData_.end() || !buffer.material) return nullptr;
    boost::intrusive_ptr<video::CLight> light;
    buffer.material->getParameter(found->second.lightParameter, 0, light);
    return light.get(); // held by the material
}

bool CSoftwareSkinTechnique::prepareBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!driver) return false;
    chooseColorGeneration(buffer, driver);
    const uint32_t colors = colorGenMode_ != ECG_NONE ? kColorMask : 0;
    if (!setUpSkinnedBuffer(buffer, driver, colors)) return false;
    const video::CVertexStreams& source = *buffer.sourceBuffer->getVertexStreams();
    const uint32_t sourceMask = source.getActiveMask();
    uint32_t mask = kPositionMask | colors | (sourceMask & kNormalMask);
    if ((sourceMask & (kTangentMask | kBinormalMask)) == (kTangentMask | kBinormalMask))
        mask |= kTangentMask | kBinormalMask;
    video::CVertexStreams& streams = *buffer.skinnedBuffer->getVertexStreams();
    // The processor writes floats: three a vector, four a colour.
    for (video::SVertexStream& record : streams) {
        if (!(mask >> record.attribute & 1)) continue;
        record.valueType = video::EVAVT_FLOAT;
        record.componentCount = record.attribute == video::EVA_COLOR0 ? kColorComponents : kVectorComponents;
    }
    // The processor writes the vertices through the client copy.
    const uint32_t status = driver->processBuffer(source.getVertexCount(), mask, streams, buffer.ring,
                                                  video::EBU_DYNAMIC, kRingBuffers, true);
    return status == video::EPBS_DONE;
}

void CSoftwareSkinTechnique::skinBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!buffer.skin || !buffer.skinnedBuffer || !buffer.sourceBuffer) return;
    const int64_t tick = os::Timer::getTickCount();
    if (buffer.frameStamp == tick) return;
    updatePalette();
    const std::vector<core::matrix4>& palette = getState()->palette;
    const uint32_t uses = passAttributes(buffer);
    SStreamPair position(buffer, video::EVA_POSITION);
    if (!position.active()) return;
    SStreamPair normal(buffer, video::EVA_NORMAL);
    const bool normals = normal.active() && (uses & kNormalMask);
    SStreamPair tangent(buffer, video::EVA_TANGENT0);
    SStreamPair binormal(buffer, video::EVA_BINORMAL0);
    const bool tangents =
        normals && tangent.active() && binormal.active() && (uses & kTangentMask) && (uses & kBinormalMask);
    const video::CPrimitiveStream& range = buffer.sourceBuffer->getPrimitiveStream();
    const core::vector3df zero(0.0f, 0.0f, 0.0f);

    CVectorStream colors(buffer.skinnedBuffer->getVertexStreams().get(), video::EVA_COLOR0,
                         video::EBMA_WRITE);
    const video::CLight* light = colorGenMode_ != ECG_NONE && colors ? findLight(buffer) : nullptr;
    if (light) {
        skinWithLightVectors(*getSkin(), palette, colorGenMode_, buffer, *light, position,
                             normals ? &normal : nullptr, tangents ? &tangent : nullptr,
                             tangents ? &binormal : nullptr, colors);
    } else {
        for (uint32_t v = range.firstVertex; v < range.endVertex; ++v) {
            position.target.set(v, zero);
            if (normals) normal.target.set(v, zero);
            if (tangents) {
                tangent.target.set(v, zero);
                binormal.target.set(v, zero);
            }
        }
        // Bone after bone: each matrix is loaded once for all the vertices it moves.
        const auto& bones = buffer.skin->bones;
        for (size_t k = 0; k < bones.size() && k < palette.size(); ++k) {
            const core::matrix4& m = palette[k];
            for (const SSkinData::SInfluence& influence : bones[k]) {
                const uint32_t v = influence.vertex;
                const float w = influence.weight;
                position.target.set(v,
                                    position.target.get(v) + m.transformedVect(position.source.get(v)) * w);
                if (normals)
                    normal.target.set(v, normal.target.get(v) + rotated(m, normal.source.get(v)) * w);
                if (tangents) {
                    tangent.target.set(v, tangent.target.get(v) + rotated(m, tangent.source.get(v)) * w);
                    binormal.target.set(v, binormal.target.get(v) + rotated(m, binormal.source.get(v)) * w);
                }
            }
        }
    }
    buffer.frameStamp = tick;
}

uint32_t CSoftwareSkinTechnique::renderBuffer(uint32_t pass, SSkinBuffer& buffer,
                                              video::IVideoDriver* driver) {
    skinBuffer(buffer, driver);
    return kRenderDraw;
}

} // namespace detail
} // namespace collada
} // namespace lumora
