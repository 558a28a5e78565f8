/*
 * Generates, on the CPU, per-vertex texture coordinates or colours for one draw and leaves them in
 * a process-buffer slot. softTexGen and softColorGen share one pattern: drop the slot's old block,
 * size a new one from the vertex range, check and open the needed streams with readStream, then
 * write tightly packed elements. Element 0 of a block belongs to vertex input.first, so
 * getClientArrayPointer shifts the base address back before GL indexes it with absolute vertex
 * numbers. A failure is logged through fail and leaves the slot empty.
 */
#include "lumora/video/opengles/FixedGLSoftwareGeneration.h"

#include "lumora/core/Printer.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/video/Light.h"
#include "lumora/video/SphereMapTexCoords.h"
#include "lumora/video/VertexStreams.h"

#include <cmath>
#include <cstring>

namespace lumora {
namespace video {
namespace fixedgl {
namespace {

// softColorGen sizes its block as count times kColorBytes and then writes it through an SColorf
// pointer, so a larger SColorf would run past the end.
static_assert(sizeof(SColorf) == kColorBytes, "generated colours are written as SColorf");

constexpr int kErrorLevel = 3;
constexpr uint32_t kSphereMapMode = 2;
constexpr uint32_t kObjectSpaceDirectional = 3;
constexpr uint32_t kObjectSpacePoint = 4;
constexpr uint32_t kTangentSpaceDirectional = 5;
constexpr uint32_t kTangentSpacePoint = 6;
// The bytes one vertex read touches, 12 with 4-byte floats; readStream uses it for the last vertex
// of the range.
constexpr uint32_t kVectorBytes = 3 * sizeof(float);
constexpr uint32_t kLightDirectionRow = 8; // the third row of a transformation: its z axis
const char* const kTexGenHint = "softTexGen";
const char* const kColorGenHint = "softColorGen";
const char* const kTexGenNoClientCopy = "software texgen from buffers with no client copy not supported";
const char* const kColorNoClientCopy = "software color from buffers with no client copy not supported";

// The messages for a stream that is missing, not of floats, or without client copy.
struct SStreamCheck {
    // Index into SGenerationInput::attributeMap, whose entry is in turn the stream index.
    uint32_t attribute;
    // Logged for an unmapped attribute, a stream index past the stream count and an unset record
    // alike.
    const char* missing;
    const char* notFloat;
    const char* noClientCopy;
};

// Both generators use this check and the normal one; the hint passed to readStream tells in the
// log which of them asked.
const SStreamCheck kPositionCheck = {EVA_POSITION, "sphere map tex gen with no position stream!",
                                     "software texgen from non float position not supported",
                                     kTexGenNoClientCopy};
const SStreamCheck kNormalCheck = {EVA_NORMAL, "sphere map tex gen with no normal stream!",
                                   "software texgen from non float normals not supported",
                                   kTexGenNoClientCopy};
const SStreamCheck kTangentCheck = {EVA_TANGENT0, "Tangent space colorgen need the tangent stream!",
                                    "software color from non float tangents not supported",
                                    kColorNoClientCopy};
const SStreamCheck kBinormalCheck = {EVA_BINORMAL0, "Tangent space colorgen need the binormal stream!",
                                     "software color from non float binormals not supported",
                                     kColorNoClientCopy};

// Three floats a stride apart, from the range's first vertex on.
struct SVectorReader {
    // Points at vertex input.first, not at vertex 0 of the buffer, and is borrowed from the
    // buffer's client data.
    const uint8_t* data = nullptr;
    uint32_t stride = 0;

    core::vector3df operator[](uint32_t vertex) const {
        float values[3];
        // Copying the bytes puts no alignment demand on the stream's offset or stride.
        std::memcpy(values, data + static_cast<size_t>(vertex) * stride, sizeof(values));
        return core::vector3df(values[0], values[1], values[2]);
    }
};

// Returns false so that a caller can log and leave in one statement.
bool fail(const char* message, const char* hint) {
    os::Printer::logWithHint(message, hint, kErrorLevel);
    return false;
}

// The stream's client bytes for the range, or false after logging why they cannot be read.
bool readStream(const SGenerationInput& input, const SStreamCheck& check, const char* hint,
                SVectorReader& reader) {
    const uint8_t index = input.attributeMap[check.attribute];
    if (index == kNoStream || index >= input.streams->getStreamCount()) return fail(check.missing, hint);
    const SVertexStream& stream = input.streams->begin()[index];
    if (stream.valueType == EVAVT_UNSET) return fail(check.missing, hint); // an empty record
    if (stream.valueType != EVAVT_FLOAT) return fail(check.notFloat, hint);
    const IBuffer* buffer = stream.buffer.get();
    if (!buffer || !buffer->getClientData()) return fail(check.noClientCopy, hint);
    // End of the last vertex read, in 64 bits so that large ranges do not wrap. With offset 12,
    // stride 32 and end 100 it is 12 + 99 * 32 + 12 = 3192, which the buffer size must reach. The
    // range must not be empty, as end - 1 would wrap at 0; both generators return before this when
    // the count is 0.
    const uint64_t lastEnd = stream.offset + static_cast<uint64_t>(input.end - 1) * stream.stride +
                             static_cast<uint64_t>(kVectorBytes);
    if (lastEnd > buffer->getSize())
        return fail("software generation: vertex range past the stream's buffer", hint);
    // Advancing by first here lets the fill loops use the same index, from 0, for input and
    // output.
    reader.data = static_cast<const uint8_t*>(buffer->getClientData()) + stream.offset +
                  static_cast<size_t>(input.first) * stream.stride;
    reader.stride = stream.stride;
    return true;
}

core::vector3df normalizedOrZero(core::vector3df v) {
    const float lengthSquared = v.dotProduct(v);
    // A zero vector stays zero instead of becoming NaN; encode then turns it into the mid grey
    // (0.5, 0.5, 0.5, 1).
    if (lengthSquared != 0.0f) v /= std::sqrt(lengthSquared);
    return v;
}

// Maps each component from [-1, 1] to [0, 1]: (0, 0, 1) becomes (0.5, 0.5, 1, 1). The input should
// have at most unit length, since nothing is clamped here.
SColorf encode(const core::vector3df& v) {
    return SColorf(v.X * 0.5f + 0.5f, v.Y * 0.5f + 0.5f, v.Z * 0.5f + 0.5f, 1.0f);
}

// Object space of the drawn geometry: the inverse of the world matrix, or the matrix itself when it
// has none.
core::matrix4 objectSpace(const core::matrix4& world) {
    // Constructed without contents, so it is read only when getInverse reports success.
    core::matrix4 inverse(core::matrix4::EM4CONST_NOTHING);
    return world.getInverse(inverse) ? inverse : world;
}

const core::matrix4& lightTransformation(const CLight* light) {
    // Static, so the returned reference stays valid after the call.
    static const core::matrix4 identity;
    return light ? light->getTransformation() : identity;
}

// The light's direction as a direction (no translation) in object space, normalised.
core::vector3df objectSpaceDirection(const core::matrix4& toObject, const CLight* light) {
    // Elements 8 to 10 of the matrix; for a null light they are (0, 0, 1).
    const float* row = lightTransformation(light).pointer() + kLightDirectionRow;
    core::vector3df direction(row[0], row[1], row[2]);
    toObject.rotateVect(direction);
    // Normalised after the transform because scale in the world matrix changes the length.
    return normalizedOrZero(direction);
}

// e = (d . tangent, d . binormal, d . normal) of each vertex, normalised and encoded; d is the light
// direction, or the direction from the vertex to the light position when positions are given.
void writeTangentSpace(const core::vector3df& light, const SVectorReader* positions,
                       const SVectorReader& tangents, const SVectorReader& binormals,
                       const SVectorReader& normals, uint32_t count, SColorf* out) {
    for (uint32_t i = 0; i < count; ++i) {
        // With positions, light is a point and the direction differs per vertex; without them it
        // is a direction the caller has already normalised.
        const core::vector3df d = positions ? normalizedOrZero(light - (*positions)[i]) : light;
        // With d = (0, 0, 1) and the tangent, binormal and normal along x, y and z, the result is
        // (0, 0, 1), stored as (0.5, 0.5, 1, 1).
        out[i] = encode(normalizedOrZero(core::vector3df(
            d.dotProduct(tangents[i]), d.dotProduct(binormals[i]), d.dotProduct(normals[i]))));
    }
}

bool fillColors(uint32_t mode, const SGenerationInput& input, const core::matrix4& world, const CLight* light,
                SColorf* out) {
    const uint32_t count = input.end - input.first;
    const core::matrix4 toObject = objectSpace(world);
    // This mode reads no stream: one colour is computed and copied to every vertex.
    if (mode == kObjectSpaceDirectional) {
        const SColorf color = encode(objectSpaceDirection(toObject, light));
        for (uint32_t i = 0; i < count; ++i)
            out[i] = color;
        return true;
    }
    // The position takes the full transform, translation included, unlike the direction. A null
    // light gives the world origin, moved into object space.
    const core::vector3df lightPosition =
        toObject.transformedVect(lightTransformation(light).getTranslation());
    SVectorReader positions, tangents, binormals, normals;
    if (mode == kObjectSpacePoint) {
        if (!readStream(input, kPositionCheck, kColorGenHint, positions)) return false;
        for (uint32_t i = 0; i < count; ++i)
            out[i] = encode(normalizedOrZero(lightPosition - positions[i]));
        return true;
    }
    // Modes 3 and 4 have returned by now, so what remains is 5, 6 or an error; softColorGen then
    // gives the block back.
    if (mode != kTangentSpaceDirectional && mode != kTangentSpacePoint)
        return fail("software color generation: unknown mode", kColorGenHint);
    const bool point = mode == kTangentSpacePoint;
    if (point && !readStream(input, kPositionCheck, kColorGenHint, positions)) return false;
    // Evaluation stops at the first unusable stream, so one message is logged per failed call.
    if (!readStream(input, kTangentCheck, kColorGenHint, tangents) ||
        !readStream(input, kBinormalCheck, kColorGenHint, binormals) ||
        !readStream(input, kNormalCheck, kColorGenHint, normals))
        return false;
    // The directional mode passes null, because its position reader was never filled.
    writeTangentSpace(point ? lightPosition : objectSpaceDirection(toObject, light),
                      point ? &positions : nullptr, tangents, binormals, normals, count, out);
    return true;
}

} // namespace

void* CProcessBufferSlot::allocate(size_t bytes) {
    // Any pointer taken from get() before this call is dead afterwards, even when the new
    // allocation fails.
    release();
    data_ = core::allocProcessBuffer(bytes);
    return data_;
}

void CProcessBufferSlot::release() {
    if (!data_) return;
    core::releaseProcessBuffer(data_);
    // Clearing the pointer makes a second release, or the destructor after one, do nothing.
    data_ = nullptr;
}

// Gives the blocks back before the context itself is destroyed; pushedMatrices is left as it is.
void SDrawContext::releaseBuffers() {
    for (CProcessBufferSlot& slot : texCoords)
        slot.release();
    colors.release();
}

bool softTexGen(uint32_t mode, const SGenerationInput& input, const core::matrix4& view,
                const core::matrix4& world, CProcessBufferSlot& slot) {
    slot.release();
    // An end at or below first counts as 0, which keeps the unsigned subtraction from wrapping and
    // leads to the false return below.
    const uint32_t count = input.end > input.first ? input.end - input.first : 0;
    void* out = count ? slot.allocate(static_cast<size_t>(count) * kTexCoordBytes) : nullptr;
    if (!out) return fail("failed to allocate process buffer for tex gen", kTexGenHint);
    // Other modes succeed without looking at the streams, and every vertex gets (0, 0).
    if (mode != kSphereMapMode) {
        std::memset(out, 0, static_cast<size_t>(count) * kTexCoordBytes);
        return true;
    }
    SVectorReader positions, normals;
    if (!readStream(input, kPositionCheck, kTexGenHint, positions) ||
        !readStream(input, kNormalCheck, kTexGenHint, normals)) {
        // The block has not been written yet, so it must not stay in the slot for a draw to pick
        // up.
        slot.release();
        return false;
    }
    core::matrix4 modelview(core::matrix4::EM4CONST_NOTHING);
    view.multiplyAffine(world, modelview);
    // Output pairs are packed at kTexCoordBytes, so 10 vertices fill 80 bytes; the inputs keep
    // their own strides.
    generateSphereMapTexCoords(modelview, count, positions.data, positions.stride, normals.data,
                               normals.stride, out, kTexCoordBytes);
    return true;
}

bool softColorGen(uint32_t mode, const SGenerationInput& input, const core::matrix4& world,
                  const CLight* light, CProcessBufferSlot& slot) {
    slot.release();
    const uint32_t count = input.end > input.first ? input.end - input.first : 0;
    void* out = count ? slot.allocate(static_cast<size_t>(count) * kColorBytes) : nullptr;
    if (!out) return fail("failed to allocate process buffer for color gen", kColorGenHint);
    if (!fillColors(mode, input, world, light, static_cast<SColorf*>(out))) {
        slot.release();
        return false;
    }
    return true;
}

SColorf getObjectSpaceLightDirectionColor(const core::matrix4& world, const CLight* light) {
    // Same steps as mode 3 of softColorGen, so both give the same colour, here without a buffer.
    return encode(objectSpaceDirection(objectSpace(world), light));
}

const void* getClientArrayPointer(const void* block, uint32_t first, uint32_t elementBytes) {
    // With first 100 and 8-byte elements the result is block - 800, so index 100 reads the start
    // of the block. It is computed on integers because the address may lie outside the block, and
    // it must not be read below index first.
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(block) -
                                         static_cast<uintptr_t>(first) * elementBytes);
}

} // namespace fixedgl
} // namespace video
} // namespace lumora
