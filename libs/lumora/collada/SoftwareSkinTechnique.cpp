/*
 * Deforms a buffer's vertices on the processor: an output vertex is the weighted sum of its source
 * vertex moved by the matrices of its bones. prepareBuffer must run first; it settles the colour
 * mode and lays out float output streams, which skinBuffer fills at most once per timer tick.
 * There two paths part: skinByVertex walks influences regrouped by vertex, while
 * skinWithLightVectors reads the skin's weight table and also writes a light direction as a
 * colour. Both use the palette that updatePalette refreshes in the shared state. renderBuffer
 * skins and asks for a draw.
 */
#include "lumora/collada/SkinTechnique.h"

#include "lumora/core/Timer.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/ScopedBufferMapping.h"
#include "lumora/video/material/FixedGLShader.h"

#include <algorithm>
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
    // A stream that is missing, has no buffer, is not float or has fewer than three components
    // leaves base_ null. The object then tests false, and callers must check that before get or
    // set.
    CVectorStream(const video::CVertexStreams* streams, uint32_t attribute,
                  video::E_BUFFER_MAP_ACCESS access) {
        const video::SVertexStream* stream = streams ? streams->getStream(attribute) : nullptr;
        if (!stream || !stream->buffer || stream->valueType != video::EVAVT_FLOAT ||
            stream->componentCount < kVectorComponents)
            return;
        mapping_.reset(stream->buffer.get(), 0, access);
        if (!mapping_.data()) return;
        // Vertex v starts at offset + v * stride in the mapped buffer: with offset 12 and stride
        // 32, vertex 2 starts at byte 76.
        base_ = mapping_.data() + stream->offset;
        stride_ = stream->stride;
    }
    explicit operator bool() const { return base_ != nullptr; }
    // Component by component, so that nothing passes through a copy on the stack.
    core::vector3df get(uint32_t vertex) const {
        // The index is widened first, so that the product is not formed in 32 bits where size_t is
        // larger.
        const uint8_t* at = base_ + size_t(vertex) * stride_;
        core::vector3df value;
        std::memcpy(&value.X, at, sizeof(float));
        std::memcpy(&value.Y, at + sizeof(float), sizeof(float));
        std::memcpy(&value.Z, at + 2 * sizeof(float), sizeof(float));
        return value;
    }
    void set(uint32_t vertex, const core::vector3df& value) const {
        uint8_t* at = base_ + size_t(vertex) * stride_;
        std::memcpy(at, &value.X, sizeof(float));
        std::memcpy(at + sizeof(float), &value.Y, sizeof(float));
        std::memcpy(at + 2 * sizeof(float), &value.Z, sizeof(float));
    }
    // Writes four floats although the constructor asks for just three components; prepareBuffer
    // gives the colour stream its fourth.
    void setColor(uint32_t vertex, const float (&color)[4]) const {
        std::memcpy(base_ + size_t(vertex) * stride_, color, sizeof(color));
    }

private:
    // base_ points into this mapping, so it is good only as long as this object keeps the buffer
    // mapped.
    video::CScopedBufferMapping mapping_;
    uint8_t* base_ = nullptr;
    uint32_t stride_ = 0;
};

// Applies the upper 3x3 part and leaves out the translation in m[12] to m[14], since directions
// such as normals must turn with a bone but not move with it.
inline core::vector3df rotated(const core::matrix4& m, const core::vector3df& v) {
    return core::vector3df(v.X * m[0] + v.Y * m[4] + v.Z * m[8], v.X * m[1] + v.Y * m[5] + v.Z * m[9],
                           v.X * m[2] + v.Y * m[6] + v.Z * m[10]);
}

// A zero vector comes back unchanged, which avoids a division by zero.
core::vector3df normalised(core::vector3df v) {
    const float length = std::sqrt(v.X * v.X + v.Y * v.Y + v.Z * v.Z);
    return length == 0.0f ? v : v * (1.0f / length);
}

// The attributes the first pass of the material's current technique reads.
uint32_t passAttributes(const SSkinBuffer& buffer) {
    const video::STechnique* technique = buffer.material ? buffer.material->getEffectiveTechnique() : nullptr;
    // With no shader to ask, all bits are set, so whichever streams are present get skinned.
    if (!technique || technique->PassCount == 0 || !technique->Passes[0].Shader) return ~0u;
    return technique->Passes[0].Shader->getVertexAttributeMask();
}

// The source and deformed vector streams of one attribute, when both have it.
struct SStreamPair {
    // sourceBuffer and skinnedBuffer must be set, which skinBuffer checks before it builds a pair.
    // The target is mapped for reading too, because skinByVertex starts the vertices outside the
    // range from the values it holds.
    SStreamPair(const SSkinBuffer& buffer, uint32_t attribute)
        : source(buffer.sourceBuffer->getVertexStreams().get(), attribute, video::EBMA_READ),
          target(buffer.skinnedBuffer->getVertexStreams().get(), attribute, video::EBMA_READ_WRITE) {}
    bool active() const { return source && target; }
    CVectorStream source;
    CVectorStream target;
};

// Lists the bones' influences vertex after vertex, keeping their order: bone after bone, and in a bone's
// list as it stands.
void listByVertex(const SSkinData::SBufferInfluences& influences, SVertexInfluences& byVertex) {
    // First pass: the number of influences, and one more than the highest vertex they name, which
    // sizes the tables below.
    uint32_t vertexCount = 0;
    size_t total = 0;
    for (const auto& bone : influences.bones) {
        total += bone.size();
        for (const SSkinData::SInfluence& influence : bone)
            vertexCount = std::max<uint32_t>(vertexCount, influence.vertex + 1u);
    }
    // A counting sort. If bone 0 moves vertices 0 and 2 and bone 1 moves vertex 0, the counts,
    // stored one place up, are 0, 2, 0, 1, and the running sum makes them 0, 2, 2, 3. Vertex v
    // then owns the entries from starts[v] up to starts[v + 1], so vertex 1 has none.
    byVertex.starts.assign(vertexCount + 1u, 0);
    for (const auto& bone : influences.bones)
        for (const SSkinData::SInfluence& influence : bone)
            ++byVertex.starts[influence.vertex + 1u];
    for (uint32_t v = 0; v < vertexCount; ++v)
        byVertex.starts[v + 1] += byVertex.starts[v];
    byVertex.entries.resize(total);
    // A separate write position per vertex, because starts must stay intact for the readers. The
    // last element, the total, belongs to no vertex and is left out; without influences the list
    // is empty.
    std::vector<uint32_t> next(byVertex.starts.begin(), byVertex.starts.end() - 1);
    for (uint32_t k = 0; k < influences.bones.size(); ++k)
        for (const SSkinData::SInfluence& influence : influences.bones[k])
            byVertex.entries[next[influence.vertex]++] = {k, influence.weight};
    // Remembers which influences were listed, so that skinBuffer lists again only when this
    // differs from the buffer's skin.
    byVertex.of = &influences;
}

// Four floats in one register, added and multiplied lane by lane. A vector's x, y and z take the first
// three lanes, and each lane does the scalar sum's operations in the scalar sum's order, so the lanes
// hold its results to the bit; the fourth lane follows the matrices' last row and is never stored.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));

Lanes vectorLanes(const core::vector3df& v) {
    return Lanes{v.X, v.Y, v.Z, 0.0f};
}

Lanes broadcast(float value) {
    return Lanes{value, value, value, value};
}

// Takes the four floats from m[4 * column] on; column 3 is the translation, m[12] to m[14]. memcpy
// asks for no special alignment of the matrix.
Lanes columnLanes(const core::matrix4& m, int column) {
    Lanes lanes;
    std::memcpy(&lanes, m.pointer() + 4 * column, sizeof(lanes));
    return lanes;
}

// A source vector's x, y and z broadcast, ready to meet a matrix's columns.
struct SBroadcastVector {
    // Done once per vertex and then used for each of its influences.
    explicit SBroadcastVector(const core::vector3df& v)
        : x(broadcast(v.X)), y(broadcast(v.Y)), z(broadcast(v.Z)) {}
    Lanes x, y, z;
};

// rotated(m, v): (x m0 + y m4) + z m8 in each lane.
Lanes rotatedLanes(const core::matrix4& m, const SBroadcastVector& v) {
    // The additions run from left to right as in rotated; grouping them differently could change
    // the last bits.
    return columnLanes(m, 0) * v.x + columnLanes(m, 1) * v.y + columnLanes(m, 2) * v.z;
}

// m.transformedVect(v): the rotation's sum, then the translation added.
Lanes transformedLanes(const core::matrix4& m, const SBroadcastVector& v) {
    return rotatedLanes(m, v) + columnLanes(m, 3);
}

void setLanes(const CVectorStream& stream, uint32_t vertex, const Lanes& lanes) {
    stream.set(vertex, core::vector3df(lanes[0], lanes[1], lanes[2]));
}

// Skins every vertex of the range, and every other vertex the bones move, in one walk: a vertex's
// influences are summed in the bones' order from zero (outside the range, from what the deformed
// buffer holds), so each sum is the bone-by-bone one's to the bit. The streams present are template
// arguments, so that the loop holds only what it uses.
template <bool Normals, bool Tangents>
void skinByVertex(const SVertexInfluences& byVertex, const std::vector<core::matrix4>& palette,
                  const video::CPrimitiveStream& range, const SStreamPair& position,
                  const SStreamPair* normal, const SStreamPair* tangent, const SStreamPair* binormal) {
    const Lanes zero = broadcast(0.0f);
    // byVertex must have been filled by listByVertex, which leaves at least one element in starts
    // even when there are no influences.
    const uint32_t listed = static_cast<uint32_t>(byVertex.starts.size()) - 1u;
    // Influences may reach past the range, and the range past the last influenced vertex, so the
    // walk goes to the further end.
    const uint32_t end = std::max(range.endVertex, listed);
    const SVertexInfluences::SEntry* entries = byVertex.entries.data();
    const uint32_t bones = static_cast<uint32_t>(palette.size());
    const auto startOf = [&](const SStreamPair& pair, uint32_t v, bool inRange) {
        return inRange ? zero : vectorLanes(pair.target.get(v));
    };
    for (uint32_t v = 0; v < end; ++v) {
        const bool inRange = v >= range.firstVertex && v < range.endVertex;
        const uint32_t first = v < listed ? byVertex.starts[v] : 0;
        const uint32_t last = v < listed ? byVertex.starts[v + 1] : 0;
        // With a range of 10 to 20 and 25 listed vertices, vertices 0 to 9 and 20 to 24 are
        // touched only if they have influences. A vertex inside the range without any is still
        // written, as zero.
        if (!inRange && first == last) continue;
        Lanes p = startOf(position, v, inRange);
        Lanes n = zero, t = zero, b = zero;
        // The optional pairs are followed only under their template flag. The caller passes their
        // addresses even when a pair is inactive, so an access outside these tests would use a
        // null base.
        if (Normals) n = startOf(*normal, v, inRange);
        if (Tangents) {
            t = startOf(*tangent, v, inRange);
            b = startOf(*binormal, v, inRange);
        }
        if (first != last) {
            const core::vector3df unused(0.0f, 0.0f, 0.0f);
            const SBroadcastVector sourcePosition(position.source.get(v));
            const SBroadcastVector sourceNormal(Normals ? normal->source.get(v) : unused);
            const SBroadcastVector sourceTangent(Tangents ? tangent->source.get(v) : unused);
            const SBroadcastVector sourceBinormal(Tangents ? binormal->source.get(v) : unused);
            for (uint32_t i = first; i < last; ++i) {
                // An influence whose bone lies beyond the palette adds nothing, and the other
                // weights are not scaled up to make good for it.
                if (entries[i].bone >= bones) continue;
                const core::matrix4& m = palette[entries[i].bone];
                const Lanes weight = broadcast(entries[i].weight);
                // Weights are used as they stand: with weights 0.75 and 0.25 and transformed x
                // values of 2 and 6, x becomes 1.5 + 1.5 = 3.
                p = p + transformedLanes(m, sourcePosition) * weight;
                if (Normals) n = n + rotatedLanes(m, sourceNormal) * weight;
                if (Tangents) {
                    t = t + rotatedLanes(m, sourceTangent) * weight;
                    b = b + rotatedLanes(m, sourceBinormal) * weight;
                }
            }
        }
        setLanes(position.target, v, p);
        if (Normals) setLanes(normal->target, v, n);
        if (Tangents) {
            setLanes(tangent->target, v, t);
            setLanes(binormal->target, v, b);
        }
    }
}

// Skins vertex after vertex by the per-vertex influences, writing the light vector taken into each
// vertex's bind pose as a colour: 0.5 v + 0.5 per channel, alpha 1.
void skinWithLightVectors(const SSkinData& skin, const std::vector<core::matrix4>& palette, uint8_t mode,
                          const SSkinBuffer& buffer, const video::CLight& light, const SStreamPair& position,
                          const SStreamPair* normal, const SStreamPair* tangent, const SStreamPair* binormal,
                          const CVectorStream& colors) {
    const core::matrix4& transformation = light.getTransformation();
    // A directional light takes its direction from the third axis of its matrix, the same for each
    // vertex; a positional one works it out per vertex in the loop.
    const core::vector3df direction(transformation[8], transformation[9], transformation[10]);
    const core::vector3df lightPosition = transformation.getTranslation();
    const video::CPrimitiveStream& range = buffer.sourceBuffer->getPrimitiveStream();
    // The skin's weight table is addressed from firstVertex on: with firstVertex 100, vertex 5 of
    // this buffer reads the weights of 105.
    const uint32_t first = buffer.skin->firstVertex;
    for (uint32_t v = range.firstVertex; v < range.endVertex; ++v) {
        const core::vector3df p = position.source.get(v);
        core::vector3df toLight = direction;
        if (mode == CSoftwareSkinTechnique::ECG_POSITIONAL)
            toLight = normal ? p - lightPosition : lightPosition - p;
        toLight = normalised(toLight);
        // The sums start at zero. lightSum is built from dot products with the matrix's axes,
        // which multiplies by the transposed rotation and so undoes the turn of a bone that does
        // not scale.
        core::vector3df sum, normalSum, tangentSum, binormalSum, lightSum;
        for (uint32_t slot = 0; slot < skin.maxInfluences; ++slot) {
            const float w = skin.weight(first + v, slot);
            // The first zero weight ends the list, so used slots must come first: for weights 0.6,
            // 0.4, 0 the loop stops at slot 2.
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
        // The weighted sum is seldom of unit length, so it is normalised before each component
        // goes from -1..1 to 0..1: (0, 0, 1) is stored as (0.5, 0.5, 1). A vertex without weights
        // gets 0.5 in all three channels.
        const core::vector3df encoded = normalised(lightSum);
        const float color[4] = {0.5f * encoded.X + 0.5f, 0.5f * encoded.Y + 0.5f, 0.5f * encoded.Z + 0.5f,
                                1.0f};
        colors.setColor(v, color);
    }
}

} // namespace

// Puts the technique number above the renderer's ID: technique 2 with ID 5 gives 2 * 65536 + 5 =
// 131077. A missing renderer counts as ID 0. The number is widened before the shift, and IDs must
// stay below 65536 to keep the two parts apart.
uint64_t CSoftwareSkinTechnique::colorGenKey(const SSkinBuffer& buffer) {
    const video::CMaterialRenderer* renderer = buffer.material ? buffer.material->getRenderer() : nullptr;
    return uint64_t(buffer.materialTechnique) << kRendererKeyShift | (renderer ? renderer->getID() : 0);
}

// Reads the colour mode from the first pass's fixed shader and notes which parameter holds the
// light. Other drivers leave the mode untouched.
void CSoftwareSkinTechnique::chooseColorGeneration(const SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!(driver->getDriverType() & kFixedFunctionDrivers)) return;
    const uint64_t key = colorGenKey(buffer);
    if (colorGenData_.count(key)) return;
    const video::STechnique* technique = buffer.material ? buffer.material->getEffectiveTechnique() : nullptr;
    if (!technique || technique->PassCount == 0) return;
    const video::SRenderPass& pass = technique->Passes[0];
    // Another kind of shader makes the cast null, which then counts as ECG_NONE.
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
    // If the renderer has no light parameter, nothing is stored; findLight then returns null and
    // skinBuffer takes the path without light vectors.
    for (uint16_t id = 0; id < renderer.getParameterCount(); ++id) {
        const video::SShaderParameterDef* def = renderer.getParameterDef(id);
        if (def && def->Type == video::ESPT_LIGHT) {
            colorGenData_[key] = {id};
            return;
        }
    }
}

// Null when no light parameter was stored for this technique and renderer, when there is no
// material, or when the parameter yields no light.
const video::CLight* CSoftwareSkinTechnique::findLight(const SSkinBuffer& buffer) const {
    const auto found = colorGenData_.find(colorGenKey(buffer));
    if (found == colorGenData_.end() || !buffer.material) return nullptr;
    boost::intrusive_ptr<video::CLight> light;
    buffer.material->getParameter(found->second.lightParameter, 0, light);
    return light.get(); // held by the material
}

bool CSoftwareSkinTechnique::prepareBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!driver) return false;
    buffer.byVertex = SVertexInfluences(); // listed again from the influences as they are now
    // Comes before the buffer is set up, because the mode decides whether a colour stream is
    // needed.
    chooseColorGeneration(buffer, driver);
    const uint32_t colors = colorGenMode_ != ECG_NONE ? kColorMask : 0;
    if (!setUpSkinnedBuffer(buffer, driver, colors)) return false;
    const video::CVertexStreams& source = *buffer.sourceBuffer->getVertexStreams();
    const uint32_t sourceMask = source.getActiveMask();
    // Position is always written and normals only if the source has them. Tangents and binormals
    // go together or not at all, as skinBuffer deforms them only as a pair.
    uint32_t mask = kPositionMask | colors | (sourceMask & kNormalMask);
    if ((sourceMask & (kTangentMask | kBinormalMask)) == (kTangentMask | kBinormalMask))
        mask |= kTangentMask | kBinormalMask;
    video::CVertexStreams& streams = *buffer.skinnedBuffer->getVertexStreams();
    // The processor writes floats: three a vector, four a colour.
    for (video::SVertexStream& record : streams) {
        // Streams outside the mask are not written here and keep their format.
        if (!(mask >> record.attribute & 1)) continue;
        record.valueType = video::EVAVT_FLOAT;
        record.componentCount = record.attribute == video::EVA_COLOR0 ? kColorComponents : kVectorComponents;
    }
    // The processor writes the vertices through the client copy.
    const uint32_t status = driver->processBuffer(source.getVertexCount(), mask, streams, buffer.ring,
                                                  video::EBU_DYNAMIC, kRingBuffers, true);
    return status == video::EPBS_DONE;
}

// Does nothing without influences or without both buffers. A stream left unmapped by its format is
// skipped too, and for positions that ends the call.
void CSoftwareSkinTechnique::skinBuffer(SSkinBuffer& buffer, video::IVideoDriver* driver) {
    if (!buffer.skin || !buffer.skinnedBuffer || !buffer.sourceBuffer) return;
    const int64_t tick = os::Timer::getTickCount();
    // A buffer asked for again within the same tick, for instance by a second pass, keeps the
    // vertices already written.
    if (buffer.frameStamp == tick) return;
    // Must run before the palette is read, or the vertices would follow the bones' earlier pose.
    updatePalette();
    const std::vector<core::matrix4>& palette = getState()->palette;
    const uint32_t uses = passAttributes(buffer);
    SStreamPair position(buffer, video::EVA_POSITION);
    if (!position.active()) return;
    SStreamPair normal(buffer, video::EVA_NORMAL);
    // Normals are skinned only if both buffers hold them and the shader reads them, which saves
    // the work for an unlit pass.
    const bool normals = normal.active() && (uses & kNormalMask);
    SStreamPair tangent(buffer, video::EVA_TANGENT0);
    SStreamPair binormal(buffer, video::EVA_BINORMAL0);
    // Tangents also require normals, so the choice of the skinByVertex instance below needs just
    // three cases.
    const bool tangents =
        normals && tangent.active() && binormal.active() && (uses & kTangentMask) && (uses & kBinormalMask);
    const video::CPrimitiveStream& range = buffer.sourceBuffer->getPrimitiveStream();

    CVectorStream colors(buffer.skinnedBuffer->getVertexStreams().get(), video::EVA_COLOR0,
                         video::EBMA_WRITE);
    // Without a colour stream or a light, the plain path runs instead.
    const video::CLight* light = colorGenMode_ != ECG_NONE && colors ? findLight(buffer) : nullptr;
    if (light) {
        skinWithLightVectors(*getSkin(), palette, colorGenMode_, buffer, *light, position,
                             normals ? &normal : nullptr, tangents ? &tangent : nullptr,
                             tangents ? &binormal : nullptr, colors);
    } else {
        // prepareBuffer empties byVertex, so the influences are regrouped on the first skinning
        // after it and then reused from tick to tick.
        if (buffer.byVertex.of != buffer.skin) listByVertex(*buffer.skin, buffer.byVertex);
        const auto skin = tangents  ? skinByVertex<true, true>
                          : normals ? skinByVertex<true, false>
                                    : skinByVertex<false, false>;
        skin(buffer.byVertex, palette, range, position, &normal, &tangent, &binormal);
    }
    // Stamped last, so a call that returned early for want of positions is tried again within the
    // same tick.
    buffer.frameStamp = tick;
}

// The pass number is not used: each pass calls skinBuffer, and the frame stamp spares the later
// ones the work. The answer is to draw even if nothing was skinned.
uint32_t CSoftwareSkinTechnique::renderBuffer(uint32_t pass, SSkinBuffer& buffer,
                                              video::IVideoDriver* driver) {
    skinBuffer(buffer, driver);
    return kRenderDraw;
}

} // namespace detail
} // namespace collada
} // namespace lumora
