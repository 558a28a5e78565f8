/*
 * Turns the particles of a system into vertices, either one quad for each drawn particle or one
 * transformed copy of a template mesh. Both fills zero written_, map the target's buffers through
 * CMappedStreams, take cursors on them and work out what all particles share before walking the
 * store in order. Particles with alpha 0 take no vertices, and the walk ends at the first visible
 * one whose vertices do not all fit. So written_ counts whole particles, packed from vertex 0
 * without gaps.
 */
#include "lumora/collada/ps/ParticleRenderers.h"

#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/scene/VertexAttributeCursor.h"
#include "lumora/video/ScopedBufferMapping.h"

#include <algorithm>
#include <cmath>

namespace lumora {
namespace collada {
namespace ps {
namespace {

constexpr float kRendererHalf = 0.5f;
constexpr uint32_t kQuadVertices = 4;
constexpr uint32_t kMappedAttributes = 4;
const uint32_t kWrittenAttributes[kMappedAttributes] = {video::EVA_POSITION, video::EVA_TEXCOORD0,
                                                        video::EVA_NORMAL, video::EVA_COLOR0};

// Gives the direction of v at length 0.5. Scaled by a particle's size, such an axis reaches from
// the centre to an edge: size 2 gives 1 on each side, so a quad 2 wide.
core::vector3df half(core::vector3df v) {
    return v.normalize() * kRendererHalf;
}

core::vector3df rotate(const core::matrix4& m, core::vector3df v) {
    m.rotateVect(v);
    return v;
}

// The buffers of the written attributes of a set, each mapped once, with the vertices they hold room for.
class CMappedStreams {
public:
    CMappedStreams(const video::CVertexStreams& streams, video::E_BUFFER_MAP_ACCESS access)
        : streams_(streams) {
        for (uint32_t attribute : kWrittenAttributes) {
            const video::SVertexStream* stream = streams.getStream(attribute);
            if (!stream || !stream->buffer || stream->valueType == video::EVAVT_UNSET) continue;
            uint32_t slot = 0;
            // Attributes interleaved in one buffer find the slot the first of them opened. At
            // worst each attribute has its own buffer, so count_ cannot pass kMappedAttributes.
            while (slot < count_ && buffers_[slot] != stream->buffer.get())
                ++slot;
            if (slot == count_) {
                buffers_[count_] = stream->buffer.get();
                mappings_[count_].reset(stream->buffer.get(), 0, access);
                ++count_;
            }
            // Such a stream sets no limit on the capacity; a stride of 0 must not reach the
            // division below.
            if (!mappings_[slot].data() || stream->stride == 0) continue;
            const uint32_t size = stream->buffer->getSize();
            const uint32_t element =
                video::getVertexValueTypeSize(stream->valueType) * stream->componentCount;
            // The last vertex needs only its element, not a full stride. With size 100, offset 12,
            // element 12 and stride 32 this is 76 / 32 + 1 = 3: the third element ends at byte 88,
            // a fourth would end at 120. The comparison comes first because the unsigned
            // subtraction would wrap on a buffer too small for one element.
            const uint32_t room =
                size >= stream->offset + element ? (size - stream->offset - element) / stream->stride + 1 : 0;
            capacity_ = capacity_ < 0 ? static_cast<int64_t>(room) : std::min<int64_t>(capacity_, room);
        }
    }

    // An attribute with no stream or no mapped buffer gets a cursor over a null pointer, so the
    // fills test a cursor before writing through it.
    scene::CVertexAttributeCursor cursor(uint32_t attribute) const {
        const video::SVertexStream* stream = streams_.getStream(attribute);
        for (uint32_t slot = 0; stream && slot < count_; ++slot)
            if (buffers_[slot] == stream->buffer.get())
                return scene::CVertexAttributeCursor(mappings_[slot].data(), streams_, attribute);
        return scene::CVertexAttributeCursor(nullptr, streams_, attribute);
    }
    // The vertices every mapped stream has room for.
    uint32_t getCapacity() const { return capacity_ < 0 ? 0 : static_cast<uint32_t>(capacity_); }

private:
    // Held by reference: the streams must outlive this object, as cursor() reads them again.
    const video::CVertexStreams& streams_;
    video::CScopedBufferMapping mappings_[kMappedAttributes];
    // Slot i holds the buffer that mappings_[i] maps; the pointers serve only to recognise a
    // buffer already mapped.
    video::IBuffer* buffers_[kMappedAttributes] = {};
    uint32_t count_ = 0;
    // -1 until a stream has been measured, which getCapacity reports as room for nothing.
    int64_t capacity_ = -1;
};

// v turned by the angle about the unit axis n: v + 2w (u x v) + 2 u x (u x v).
struct SHalfAngleRotation {
    // The unit axis times the sine of half the angle, with w the cosine of that half. For 90
    // degrees about Z, u is (0, 0, 0.707) and w 0.707: (1, 0, 0) gains (0, 1, 0) and (-1, 0, 0),
    // giving (0, 1, 0).
    core::vector3df u;
    float w;
    core::vector3df operator()(const core::vector3df& v) const {
        const core::vector3df uv = u.crossProduct(v);
        return v + uv * (2.0f * w) + u.crossProduct(uv) * 2.0f;
    }
};

} // namespace

void CBillboardRenderer::fill(CParticleSystem& system, const video::CVertexStreams&,
                              video::CVertexStreams& target, video::CMaterial*) {
    written_ = 0;
    const CMappedStreams mapped(target, video::EBMA_WRITE);
    const scene::CVertexAttributeCursor positions = mapped.cursor(video::EVA_POSITION);
    const scene::CVertexAttributeCursor texCoords = mapped.cursor(video::EVA_TEXCOORD0);
    const scene::CVertexAttributeCursor normals = mapped.cursor(video::EVA_NORMAL);
    const scene::CVertexAttributeCursor colors = mapped.cursor(video::EVA_COLOR0);
    if (!positions) return;
    const core::matrix4 identity;
    const core::matrix4& m = system.worldMatrix ? *system.worldMatrix : identity;
    const core::matrix4& view = system.getView();
    // The rotation part of a view matrix is the inverse of the camera's, so these elements, read
    // across its axes, are the camera's up and forward directions in world space.
    const core::vector3df up(view[1], view[5], view[9]);
    const core::vector3df forward(view[2], view[6], view[10]);

    core::vector3df frameA = system.billboardAxes[0];
    core::vector3df frameB = system.billboardAxes[1];
    if (system.customAxesInNodeSpace) {
        frameA = rotate(m, frameA);
        frameB = rotate(m, frameB);
    }
    const core::vector3df fixedA = frameA;
    // Direction-aligned quads turn about the emission direction in world space in both spaces.
    const core::vector3df direction = system.alignToDirection ? rotate(m, system.direction) : frameB;
    // With both axes fixed this block is skipped, and the axes keep the length they were given
    // instead of being brought to one half.
    if (!(system.axisFixed[0] && system.axisFixed[1])) {
        const core::vector3df cameraA = half(up.crossProduct(forward));
        const core::vector3df cameraB = half(up);
        // Points along forward; its length does not matter, since half() normalises what is built
        // from it.
        const core::vector3df normal = cameraA.crossProduct(cameraB);
        // One axis stays put and the other is made perpendicular to it and to the view direction,
        // so the quad swings about the fixed axis to face the camera.
        if (system.axisFixed[0]) {
            frameA = half(fixedA);
            frameB = half(normal.crossProduct(frameA));
        } else if (system.axisFixed[1]) {
            frameB = half(direction);
            frameA = half(direction.crossProduct(normal));
        } else {
            frameA = cameraA;
            frameB = cameraB;
        }
    }

    // The smallest room among the mapped streams, so one test per particle covers every attribute.
    // With room for 10 vertices two quads are written, as a third would need 12.
    const uint32_t capacity = mapped.getCapacity();
    uint32_t vertex = 0;
    for (size_t i = 0; i < system.particles.size(); ++i) {
        const GNPSParticle& p = system.particles[i];
        if (p.Color.a == 0) continue;
        if (vertex + kQuadVertices > capacity) break;
        ++written_;
        const SParticleDetails& details = system.particles.details(i);
        core::vector3df a = frameA;
        core::vector3df b = frameB;
        // Replaces the shared axes for this particle alone: b follows its velocity and a lies
        // across both that and the view direction.
        if (system.alignToVelocity) {
            b = half(p.Velocity);
            a = half(b.crossProduct(forward));
        }
        const core::vector3df pivot = system.pivotOf(p, details);
        // Doubling undoes the half length of the axes, so the pivot counts in whole units. This
        // must precede the scaling of a and b by the size, or the pivot would be scaled too.
        core::vector3df shift = (a * pivot.X + b * pivot.Y) * 2.0f;
        // The quad turns within its own plane, about a x b; the stored rotation axis only picks
        // the sense, by the sign of its X. Turning the shift as well makes the pivot the centre of
        // the turn.
        if (p.Angle != 0.0f) {
            const float sign = details.RotationAxis.X > 0.0f ? 1.0f : -1.0f;
            core::vector3df axis = a.crossProduct(b);
            axis.normalize();
            const SHalfAngleRotation turn{axis * (sign * std::sin(p.Angle * kRendererHalf)),
                                          std::cos(p.Angle * kRendererHalf)};
            a = turn(a);
            b = turn(b);
            shift = turn(shift);
        }
        // The shift is built from the quad's final axes, so it is added after the position has
        // been transformed.
        const core::vector3df centre =
            (system.localSpace ? m.transformedVect(p.Position) : p.Position) + shift;
        a *= p.Size.X;
        b *= p.Size.Y;
        // The corners run (-a, +b), (-a, -b), (+a, -b), (+a, +b). The texture coordinates below
        // follow the same order, u0 going with -a and v0 with +b, so the two lists must change
        // together.
        positions.setVector3(vertex, centre - a + b);
        positions.setVector3(vertex + 1, centre - a - b);
        positions.setVector3(vertex + 2, centre + a - b);
        positions.setVector3(vertex + 3, centre + a + b);
        if (texCoords) {
            const float* t = details.TextureTransform;
            const float* r = details.TextureRect;
            // A row (0.5, 0, 0.5) takes a frame running from u 0 to 1 to u0 = 0.5 and u1 = 1.
            const float u0 = t[0] * r[0] + t[1] * r[1] + t[2];
            const float v0 = t[3] * r[0] + t[4] * r[1] + t[5];
            const float u1 = t[0] * r[2] + t[1] * r[3] + t[2];
            const float v1 = t[3] * r[2] + t[4] * r[3] + t[5];
            texCoords.setVector2(vertex, u0, v0);
            texCoords.setVector2(vertex + 1, u0, v1);
            texCoords.setVector2(vertex + 2, u1, v1);
            texCoords.setVector2(vertex + 3, u1, v0);
        }
        for (uint32_t corner = 0; corner < kQuadVertices; ++corner) {
            if (colors) colors.setColor(vertex + corner, p.Color);
            if (normals) normals.setVector3(vertex + corner, core::vector3df(0.0f, 0.0f, 1.0f));
        }
        vertex += kQuadVertices;
    }
}

void CMeshRenderer::fill(CParticleSystem& system, const video::CVertexStreams& templateStreams,
                         video::CVertexStreams& target, video::CMaterial*) {
    written_ = 0;
    const uint32_t templateVertices = templateStreams.getVertexCount();
    const CMappedStreams source(templateStreams, video::EBMA_READ);
    const CMappedStreams mapped(target, video::EBMA_WRITE);
    const scene::CVertexAttributeCursor positions = mapped.cursor(video::EVA_POSITION);
    const scene::CVertexAttributeCursor sourcePositions = source.cursor(video::EVA_POSITION);
    // The copy loop reads every template vertex without checking again, so the template's own
    // streams must have room for all of them.
    if (!positions || !sourcePositions || templateVertices == 0 || source.getCapacity() < templateVertices)
        return;
    const uint32_t mask = templateStreams.getAttributeMask();
    const scene::CVertexAttributeCursor normals = mapped.cursor(video::EVA_NORMAL);
    const scene::CVertexAttributeCursor sourceNormals = source.cursor(video::EVA_NORMAL);
    const scene::CVertexAttributeCursor texCoords = mapped.cursor(video::EVA_TEXCOORD0);
    const scene::CVertexAttributeCursor sourceTexCoords = source.cursor(video::EVA_TEXCOORD0);
    const scene::CVertexAttributeCursor colors = mapped.cursor(video::EVA_COLOR0);
    // An attribute is written only if the template declares it; otherwise the target's values stay
    // untouched. Colours need no source cursor because they come from the particle.
    const bool withNormals = (mask & (1u << video::EVA_NORMAL)) && normals && sourceNormals;
    const bool withTexCoords = (mask & (1u << video::EVA_TEXCOORD0)) && texCoords && sourceTexCoords;
    const bool withColors = (mask & (1u << video::EVA_COLOR0)) && colors;

    // The node's rotation without its scale: each axis of its matrix made unit length.
    core::matrix4 r;
    // Without a world matrix r stays as constructed. Otherwise an axis such as (0, 3, 0) becomes
    // (0, 1, 0), so the node's scale does not stretch the copies.
    if (system.worldMatrix)
        for (int axis = 0; axis < 3; ++axis) {
            core::vector3df column((*system.worldMatrix)[4 * axis], (*system.worldMatrix)[4 * axis + 1],
                                   (*system.worldMatrix)[4 * axis + 2]);
            column.normalize();
            r[4 * axis] = column.X;
            r[4 * axis + 1] = column.Y;
            r[4 * axis + 2] = column.Z;
        }
    const uint32_t capacity = mapped.getCapacity();
    uint32_t vertex = 0;
    for (size_t particle = 0; particle < system.particles.size(); ++particle) {
        const GNPSParticle& p = system.particles[particle];
        if (p.Color.a == 0) continue;
        if (vertex + templateVertices > capacity) break;
        ++written_;
        const SParticleDetails& details = system.particles.details(particle);
        const core::vector3df& axis = details.RotationAxis;
        core::matrix4 s;
        if (p.Angle != 0.0f) {
            const float h = p.Angle * kRendererHalf;
            // Quaternion of the spin, with its vector part negated so that the turn is by minus
            // the angle. For 90 degrees about Z, z is -0.707 and w 0.707, giving s[0] = 0, s[1] =
            // -1 and s[4] = 1. The axis is not normalised here, so it must already have unit
            // length.
            const float x = -axis.X * std::sin(h);
            const float y = -axis.Y * std::sin(h);
            const float z = -axis.Z * std::sin(h);
            const float w = std::cos(h);
            s[0] = 1 - 2 * y * y - 2 * z * z;
            s[1] = 2 * x * y + 2 * z * w;
            s[2] = 2 * x * z - 2 * y * w;
            s[4] = 2 * x * y - 2 * z * w;
            s[5] = 1 - 2 * x * x - 2 * z * z;
            s[6] = 2 * y * z + 2 * x * w;
            s[8] = 2 * x * z + 2 * y * w;
            s[9] = 2 * y * z - 2 * x * w;
            s[10] = 1 - 2 * x * x - 2 * y * y;
        }
        // Worked out once per particle and used for positions and normals alike.
        const core::matrix4 g = r * s;
        const core::vector3df pivot = system.pivotOf(p, details);
        // vertex advances along with i and ends on the first vertex of the next particle's copy.
        for (uint32_t i = 0; i < templateVertices; ++i, ++vertex) {
            // Taking the pivot off before the rotation makes the mesh turn about it and puts the
            // pivot on the particle's position. Normals are directions, so they get the rotation
            // alone.
            positions.setVector3(vertex, rotate(g, sourcePositions.getVector3(i) - pivot) + p.Position);
            if (withNormals) normals.setVector3(vertex, rotate(g, sourceNormals.getVector3(i)));
            if (withTexCoords) {
                float u = 0.0f;
                float v = 0.0f;
                sourceTexCoords.getVector2(i, u, v);
                texCoords.setVector2(vertex, u, v);
            }
            if (withColors) colors.setColor(vertex, p.Color);
        }
    }
}

} // namespace ps
} // namespace collada
} // namespace lumora
