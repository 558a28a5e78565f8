// The per-draw half of the fixed-function driver: matrices, client arrays and the coordinates and
// colours computed on the CPU where the shader asks for what no stream holds.
#include "lumora/video/opengles/FixedGLDriver.h"

#include "lumora/core/Printer.h"
#include "lumora/video/PrimitiveStream.h"
#include "lumora/video/VertexStreams.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"
#include "lumora/video/opengles/FixedGLEnumerants.h"
#include "lumora/video/opengles/FixedGLMatrices.h"

namespace lumora {
namespace video {

namespace {

using SVertexState = SFixedGLShaderVertexState;

constexpr uint32_t kPositionArrayBit = 1u << EVA_POSITION;
constexpr uint32_t kNormalArrayBit = 1u << EVA_NORMAL;
constexpr uint32_t kColorArrayBit = 1u << EVA_COLOR0;
constexpr uint32_t kModelviewPushed = 1;
constexpr uint8_t kOpaque = 255;
constexpr GLenum kNoGLType = 0;
// Indexed by the vertex value type, so the entries must keep the order of that enumeration. A
// kNoGLType entry makes findUsableStream refuse the stream, and the draw then takes the path for a
// missing one.
constexpr GLenum kGLValueTypes[] = {GL_BYTE,   GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                                    kNoGLType, kNoGLType,        GL_FLOAT};

// Bit of a unit's coordinate array in the client-array masks: unit 0 gives 2, unit 2 gives 8.
uint32_t texCoordArrayBit(uint32_t unit) {
    return 1u << (1 + unit);
}

// Bit 0 belongs to the modelview, so unit 0 gives 2 and unit 2 gives 8. The values equal those of
// texCoordArrayBit, but the two masks have nothing to do with each other.
uint32_t texMatrixPushedBit(uint32_t unit) {
    return 2u << unit;
}

GLenum toGLType(uint32_t valueType) {
    return valueType < EVAVT_COUNT ? kGLValueTypes[valueType] : kNoGLType;
}

// The stream of the attribute when the draw can read it: a record with a buffer that has GPU storage or
// client data, of a type the fixed pipeline reads.
const SVertexStream* findUsableStream(const CVertexStreams* streams, const uint8_t* attributeMap,
                                      uint32_t attribute) {
    if (!streams || !attributeMap || attribute >= EVA_COUNT) return nullptr;
    // The map turns an attribute into a stream index. kNoStream marks an attribute without a
    // stream, and an index past the stream count is refused before it is used.
    const uint8_t index = attributeMap[attribute];
    if (index == fixedgl::kNoStream || index >= streams->getStreamCount()) return nullptr;
    const SVertexStream& stream = streams->begin()[index];
    const IBuffer* buffer = stream.buffer.get();
    if (!buffer || toGLType(stream.valueType) == kNoGLType) return nullptr;
    if (!buffer->getClientData() && hasNoGpuSide(buffer->getUsage())) return nullptr;
    return &stream;
}

} // namespace

// The result suits the binding left behind: with a GPU object bound it is a byte offset, so a
// stream offset of 12 comes back as the pointer value 12; with buffer 0 bound it is an address in
// client memory. The GL pointer call must follow before another buffer is bound.
const void* CFixedGLDriver::bindStreamSource(const SVertexStream& stream) {
    IBuffer* buffer = stream.buffer.get();
    const bool ours = buffer->getDriver() == this && !hasNoGpuSide(buffer->getUsage());
    if (ours) {
        auto* glBuffer = static_cast<CBuffer*>(buffer);
        if (!glBuffer->hasGpuObject())
            buffer->bind(EBBF_DRAW, 0);
        else if (glBuffer->getStateBits() & (EBS_CONTENT_DIRTY | EBS_STORAGE_STALE))
            glBuffer->upload();
    }
    // Asked anew, because the step above may have given the buffer its object. A buffer that still
    // has none is read from client memory.
    if (ours && buffer->hasGpuObject()) {
        static_cast<CBuffer*>(buffer)->bindOnFrameThread();
        return reinterpret_cast<const void*>(uintptr_t(stream.offset));
    }
    // While a buffer object is bound, GL takes the pointer as an offset into it, so the binding is
    // cleared before a client address is handed over.
    bindBuffer(EBT_VERTEX, 0, false);
    return static_cast<const uint8_t*>(buffer->getClientData()) + stream.offset;
}

// GL keeps this selection apart from the active texture unit: it decides which unit
// TexCoordPointer and the switch for GL_TEXTURE_COORD_ARRAY act on.
void CFixedGLDriver::clientActiveUnit(uint32_t unit) {
    if (cache_.ClientActiveUnit == unit) return;
    cache_.ClientActiveUnit = unit;
    gl_.ClientActiveTexture(GL_TEXTURE0 + unit);
}

// Parameters go first and matrices last: lights need the view matrix alone in GL, and the decode
// matrices of commitMatrices must multiply onto texture matrices the bindings have already loaded.
uint32_t CFixedGLDriver::commitDrawParameters(uint8_t pass, const CVertexStreams* streams,
                                              const uint8_t* attributeMap) {
    const CMaterial* material = getCurrentMaterial().get();
    const STechnique* technique = material ? material->getEffectiveTechnique() : nullptr;
    const CFixedGLShader* shader = currentShader_.get();
    if (!technique || pass >= technique->PassCount || !shader) return 0;
    if (shader->getVertexState()->getLightCount() > 0) {
        // Light positions are given in world space.
        gl_.LoadMatrixf(getTransform(ETS_VIEW).pointer());
        // GL's modelview now holds the view without the world matrix. The dirty bit makes
        // commitMatrices load the full product even if neither matrix has changed since the last
        // draw.
        matrixDirty_ |= EMD_WORLD;
    }
    const SRenderPass& record = technique->Passes[pass];
    if (record.Bindings) {
        // The bindings lie in one array as material, draw and global runs. With 4 material and 2
        // draw bindings, the draw run is [4, 6) and the global run starts at 6.
        const SShaderParameterBinding* draw = record.Bindings + record.MaterialBindingCount;
        const SShaderParameterBinding* global = draw + record.TextureBindingCount;
        commitCurrentMaterialParametersAux(*shader, *material, draw, global);
        commitCurrentMaterialParametersAux(*shader, getGlobalMaterialParameters(), global,
                                           global + record.getGlobalBindingCount());
    }
    return commitMatrices(*shader, streams, attributeMap);
}

uint32_t CFixedGLDriver::commitMatrices(const CFixedGLShader& shader, const CVertexStreams* streams,
                                        const uint8_t* attributeMap) {
    core::matrix4 modelview(core::matrix4::EM4CONST_NOTHING);
    // Computed even when no dirty bit is set, since a sphere map below derives its texture matrix
    // from it.
    getTransform(ETS_VIEW).multiplyAffine(getTransform(ETS_WORLD), modelview);
    if (matrixDirty_ & (EMD_VIEW | EMD_WORLD)) gl_.LoadMatrixf(modelview.pointer());
    if (matrixDirty_ & EMD_PROJECTION) {
        core::matrix4 projection = getTransform(ETS_PROJECTION);
        applyOrientation(projection);
        gl_.MatrixMode(GL_PROJECTION);
        gl_.LoadMatrixf(projection.pointer());
        gl_.MatrixMode(GL_MODELVIEW);
    }
    matrixDirty_ = 0;
    uint32_t mask = 0;
    // The decode matrix multiplies on the right, so it acts on the packed position before world
    // and view do. The push keeps the plain modelview underneath; once endDraw pops, GL again
    // holds what the cleared dirty bits claim.
    if (streams && streams->isDecoded(EVA_POSITION)) {
        gl_.PushMatrix();
        gl_.MultMatrixf(fixedgl::makeDecodeMatrix(streams->getDecode(EVA_POSITION)).pointer());
        mask |= kModelviewPushed;
    }
    bool textureMode = false;
    const auto selectTextureMatrix = [&](uint32_t unit) {
        if (!textureMode) gl_.MatrixMode(GL_TEXTURE);
        textureMode = true;
        selectTextureUnit(unit);
    };
    const SVertexState& vertex = *shader.getVertexState();
    uint32_t texCoord = 0;
    // Units before the soft start read a stream. A sphere map reads normals and uses up no
    // coordinate set: if the first unit is a sphere map and the second is not, the second still
    // reads EVA_TEXCOORD0. setupVertexArrays counts the same way, and the two loops must stay in
    // step, or a matrix would decode a stream its unit does not read.
    for (uint32_t i = 0; i < shader.getSoftTexGenStart(); ++i) {
        const uint32_t unit = shader.getTexCoordUnits()[i];
        const bool sphereMap = vertex.getTexGen(unit) == SVertexState::ETG_SIMPLE_SPHERE_MAP;
        const uint32_t attribute = sphereMap ? EVA_NORMAL : EVA_TEXCOORD0 + texCoord++;
        const SVertexStream* stream = findUsableStream(streams, attributeMap, attribute);
        if (!stream) continue;
        if (attribute <= streams->getDecodeLimit() && streams->isDecoded(attribute)) {
            selectTextureMatrix(unit);
            gl_.PushMatrix();
            gl_.MultMatrixf(fixedgl::makeDecodeMatrix(streams->getDecode(attribute)).pointer());
            mask |= texMatrixPushedBit(unit);
        } else if (sphereMap) {
            selectTextureMatrix(unit);
            // Follows the modelview, so it is loaded anew for each draw. It replaces the unit's
            // matrix and outlasts endDraw, hence the cleared identity bit.
            gl_.LoadMatrixf(fixedgl::makeSphereMapTextureMatrix(modelview).pointer());
            textureMatrixIdentity_ &= static_cast<uint8_t>(~(1u << unit));
            // GL does not scale integer texture coordinates to the unit range as it does integer
            // normals, so normals fed in as coordinates get their scaling from a matrix.
            if (stream->valueType != EVAVT_FLOAT) {
                gl_.PushMatrix();
                gl_.MultMatrixf(fixedgl::makeNormalDecodeMatrix(stream->valueType).pointer());
                mask |= texMatrixPushedBit(unit);
            }
        }
    }
    // With a texture matrix pushed, the mode stays GL_TEXTURE through the draw and endDraw sets it
    // back. Without one, as after a lone sphere map over float normals, endDraw leaves the mode
    // alone, so it is set back here.
    if (textureMode && (mask & ~kModelviewPushed) == 0) gl_.MatrixMode(GL_MODELVIEW);
    return mask;
}

void CFixedGLDriver::endDraw(fixedgl::SDrawContext& context) {
    const uint32_t mask = context.pushedMatrices;
    bool textureMode = false;
    for (uint32_t unit = 0; unit < kUnitCount; ++unit) {
        if ((mask & texMatrixPushedBit(unit)) == 0) continue;
        if (!textureMode) gl_.MatrixMode(GL_TEXTURE);
        textureMode = true;
        selectTextureUnit(unit);
        gl_.PopMatrix();
    }
    // PopMatrix works on the stack of the current mode, so the modelview can be popped only after
    // this switch.
    if (textureMode) gl_.MatrixMode(GL_MODELVIEW);
    if (mask & kModelviewPushed) gl_.PopMatrix();
    context.pushedMatrices = 0;
    // GL reads client arrays during the draw call, so the generated buffers must be kept until the
    // draw is done.
    context.releaseBuffers();
}

// Switching on follows the changes mask: with arrays 0b0011 enabled and 0b0111 wanted, changes is
// 0b0100 and one call is made. Switching off asks the enabled mask instead, because a fallback
// drops an array the shader does want; if that array was already on, its changes bit is 0 although
// GL must still disable it.
void CFixedGLDriver::setClientArray(uint32_t bit, uint32_t glArray, uint32_t unit, bool on,
                                    uint32_t changes) {
    if (on) {
        if ((changes & bit) == 0) return;
    } else if ((enabledAttributeArrays_ & bit) == 0) {
        return;
    }
    if (glArray == GL_TEXTURE_COORD_ARRAY) clientActiveUnit(unit);
    on ? gl_.EnableClientState(glArray) : gl_.DisableClientState(glArray);
}

void CFixedGLDriver::setupVertexArrays(const CFixedGLShader& shader, const CVertexStreams* streams,
                                       const uint8_t* attributeMap, const CPrimitiveStream& primitives,
                                       fixedgl::SDrawContext& context) {
    uint32_t mask = shader.getClientArrayMask();
    const uint32_t changes = mask ^ enabledAttributeArrays_;
    const auto pointTexCoords = [&](uint32_t unit, GLint count, GLenum type, GLsizei stride,
                                    const void* data) {
        clientActiveUnit(unit);
        setClientArray(texCoordArrayBit(unit), GL_TEXTURE_COORD_ARRAY, unit, true, changes);
        gl_.TexCoordPointer(count, type, stride, data);
    };
    const auto dropTexCoords = [&](uint32_t unit) {
        os::Printer::logf(ELL_WARNING, "missing tex coord component for unit %d", static_cast<int>(unit));
        setClientArray(texCoordArrayBit(unit), GL_TEXTURE_COORD_ARRAY, unit, false, changes);
        gl_.MultiTexCoord4f(GL_TEXTURE0 + unit, 0.0f, 0.0f, 0.0f, 0.0f);
        mask &= ~texCoordArrayBit(unit);
    };
    // GL records the bound buffer at the moment of the pointer call, so the stream's source is
    // bound first.
    const auto pointStream = [&](const SVertexStream& stream, auto call) {
        const void* data = bindStreamSource(stream);
        call(static_cast<GLint>(stream.componentCount), toGLType(stream.valueType),
             static_cast<GLsizei>(stream.stride), data);
    };

    if (const SVertexStream* position = findUsableStream(streams, attributeMap, EVA_POSITION))
        pointStream(*position,
                    [&](GLint n, GLenum t, GLsizei s, const void* d) { gl_.VertexPointer(n, t, s, d); });

    const SVertexState& vertex = *shader.getVertexState();
    uint32_t texCoord = 0;
    for (uint32_t i = 0; i < shader.getSoftTexGenStart(); ++i) {
        const uint32_t unit = shader.getTexCoordUnits()[i];
        const bool sphereMap = vertex.getTexGen(unit) == SVertexState::ETG_SIMPLE_SPHERE_MAP;
        const SVertexStream* stream =
            findUsableStream(streams, attributeMap, sphereMap ? EVA_NORMAL : EVA_TEXCOORD0 + texCoord++);
        if (!stream) {
            dropTexCoords(unit);
            continue;
        }
        pointStream(*stream,
                    [&](GLint n, GLenum t, GLsizei s, const void* d) { pointTexCoords(unit, n, t, s, d); });
    }

    const fixedgl::SGenerationInput input{streams, attributeMap, primitives.firstVertex,
                                          primitives.endVertex};
    if (shader.getSoftTexGenStart() < shader.getTexCoordUnitsEnd()) bindBuffer(EBT_VERTEX, 0, false);
    for (uint32_t i = shader.getSoftTexGenStart(); i < shader.getTexCoordUnitsEnd(); ++i) {
        const uint32_t unit = shader.getTexCoordUnits()[i];
        // The slot belongs to the draw context, so the coordinates outlive this method and are
        // still there when GL reads them.
        fixedgl::CProcessBufferSlot& slot = context.texCoords[unit];
        if (!fixedgl::softTexGen(cache_.TexGen[unit], input, getTransform(ETS_VIEW), getTransform(ETS_WORLD),
                                 slot)) {
            dropTexCoords(unit);
            continue;
        }
        pointTexCoords(unit, 2, GL_FLOAT, 0,
                       fixedgl::getClientArrayPointer(slot.get(), input.first, fixedgl::kTexCoordBytes));
    }

    if (mask & kNormalArrayBit) {
        if (const SVertexStream* normal = findUsableStream(streams, attributeMap, EVA_NORMAL)) {
            setClientArray(kNormalArrayBit, GL_NORMAL_ARRAY, 0, true, changes);
            pointStream(*normal,
                        [&](GLint, GLenum t, GLsizei s, const void* d) { gl_.NormalPointer(t, s, d); });
        } else {
            os::Printer::log("missing normal component", ELL_WARNING);
            setClientArray(kNormalArrayBit, GL_NORMAL_ARRAY, 0, false, changes);
            gl_.Normal3f(0.0f, 0.0f, 1.0f);
            mask &= ~kNormalArrayBit;
        }
    }

    const uint32_t colorGen = cache_.ColorGen;
    // VertexColor is the diffuse parameter that commitBindings set aside; as the current colour it
    // stands in for the whole array.
    const auto vertexColorFallback = [&] {
        setClientArray(kColorArrayBit, GL_COLOR_ARRAY, 0, false, changes);
        const SColor& c = cache_.VertexColor;
        gl_.Color4ub(c.r, c.g, c.b, c.a);
        mask &= ~kColorArrayBit;
    };
    if (mask & kColorArrayBit) {
        switch (colorGen) {
        // A directional light has the same direction at each vertex, so one current colour
        // replaces the array and nothing is computed per vertex.
        case SVertexState::ECG_OBJECT_SPACE_DIRECTIONAL: {
            const SColorf c = fixedgl::getObjectSpaceLightDirectionColor(getTransform(ETS_WORLD),
                                                                         cache_.ColorGenLight.get());
            gl_.Color4f(c.r, c.g, c.b, 1.0f);
            setClientArray(kColorArrayBit, GL_COLOR_ARRAY, 0, false, changes);
            mask &= ~kColorArrayBit;
            break;
        }
        case SVertexState::ECG_OBJECT_SPACE_POINT:
        case SVertexState::ECG_TANGENT_SPACE_DIRECTIONAL:
        case SVertexState::ECG_TANGENT_SPACE_POINT:
            if (!fixedgl::softColorGen(colorGen, input, getTransform(ETS_WORLD), cache_.ColorGenLight.get(),
                                       context.colors)) {
                vertexColorFallback();
                break;
            }
            setClientArray(kColorArrayBit, GL_COLOR_ARRAY, 0, true, changes);
            bindBuffer(EBT_VERTEX, 0, false);
            gl_.ColorPointer(
                4, GL_FLOAT, 0,
                fixedgl::getClientArrayPointer(context.colors.get(), input.first, fixedgl::kColorBytes));
            break;
        default:
            if (const SVertexStream* colors = findUsableStream(streams, attributeMap, EVA_COLOR0)) {
                setClientArray(kColorArrayBit, GL_COLOR_ARRAY, 0, true, changes);
                gl_.Color4ub(kOpaque, kOpaque, kOpaque, kOpaque);
                pointStream(*colors, [&](GLint n, GLenum t, GLsizei s, const void* d) {
                    gl_.ColorPointer(n, t, s, d);
                });
            } else {
                vertexColorFallback();
            }
            break;
        }
    } else if (colorGen == SVertexState::ECG_CONSTANT) {
        setClientArray(kColorArrayBit, GL_COLOR_ARRAY, 0, false, changes);
        float c[4];
        detail::toGLColor(cache_.ColorGenConstant, c);
        gl_.Color4f(c[0], c[1], c[2], c[3]);
    }
    // Base of the next draw's changes. Arrays dropped by a fallback are left out of it, so the
    // next draw that finds their streams enables them again.
    enabledAttributeArrays_ = mask | kPositionArrayBit;
}

} // namespace video
} // namespace lumora
