/*
 * Merges draws that use one shader into a single batch. getBatchMaterial builds the batch
 * renderer, material and attribute map on its first successful call and refreshes render state and
 * parameters later; compatibility checks and initBatchStreams' map update depend on that call
 * having happened. One computed layout serves both the stream set and the append buffer, so their
 * vertex formats agree. Appending a draw writes its triangles with shifted indices, then its
 * vertices converted with the draw's own material values.
 */
#include "lumora/video/material/DriverBinding.h"

#include "lumora/core/UniqueName.h"
#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/ShaderParameters.h"
#include "lumora/video/material/BatchStreams.h"
#include "lumora/video/material/VertexOverride.h"

#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr uint32_t kFloatSize = 4;
constexpr uint32_t kDirectionComponents = 3;
constexpr uint32_t kTexCoordComponents = 2;
constexpr uint32_t kColorComponents = 4;
constexpr size_t kBatchNameSuffixLength = 10;

// multiple must not be 0; the calls here pass 1 or 4.
uint32_t roundUpOffset(uint32_t value, uint32_t multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

bool hasPerInstanceParameters(const IShader* shader) {
    return shader && shader->hasPerInstanceParameters();
}

// Null when the renderer is null, the technique does not exist or it has no passes, so callers
// need a single test.
const SRenderPass* firstPass(const CMaterialRenderer* renderer, uint8_t technique) {
    const STechnique* record = renderer ? renderer->getTechnique(technique) : nullptr;
    return record && record->PassCount > 0 ? &record->Passes[0] : nullptr;
}

} // namespace

boost::intrusive_ptr<CMaterial> CDriverBinding::getBatchMaterial(const CMaterial& source, uint8_t technique) {
    return nullptr;
}

uint64_t CDriverBinding::getBatchFlags() const {
    return kPerDrawParameterTypes;
}

bool CDriverBinding::acceptsIntoGroup(const CMaterial& first, uint8_t firstTechnique, const CMaterial& second,
                                      uint8_t secondTechnique) const {
    // Compares with the per-instance argument false, whereas the generic binding's
    // isBatchCompatible passes the flag taken from its shader.
    return CMaterial::isBatchCompatible(first, firstTechnique, second, secondTechnique, getBatchFlags(),
                                        false);
}

// The per-instance answer is read from the shader once, here, and kept for the binding's lifetime.
CGenericDriverBinding::CGenericDriverBinding(IShader* shader)
    : shader_(shader), perInstance_(hasPerInstanceParameters(shader)) {}

// Packs the attributes in the order the shader lists them. Position, one texture coordinate, a
// colour and an instance id in that order land at 0, 12, 20 and 24. They end at byte 25, and the
// vertex is rounded up to 28.
CGenericDriverBinding::SLayout CGenericDriverBinding::computeLayout() const {
    SLayout layout;
    uint32_t offset = 0;
    uint32_t alignment = 1;
    for (uint8_t a : core::getShaderAttributes(*shader_)) {
        SLayout::SEntry entry{a, 0, EVAVT_FLOAT, 0};
        // The range tests here and below depend on the order of the attribute enumeration, so
        // reordering it would change component counts.
        if (a == EVA_POSITION || a == EVA_NORMAL || (a >= EVA_TANGENT0 && a < EVA_SKIN_WEIGHTS)) {
            entry.ComponentCount = kDirectionComponents;
        } else if (a >= EVA_TEXCOORD0 && a < EVA_NORMAL) {
            entry.ComponentCount = kTexCoordComponents;
        } else if (a == EVA_COLOR0 || a == EVA_COLOR1 || a == EVA_INSTANCE_ID) {
            entry.ValueType = EVAVT_UBYTE;
            entry.ComponentCount = a == EVA_INSTANCE_ID ? 1 : kColorComponents;
        } else {
            continue; // skin weights and indices are not batched
        }
        // Floats alone are aligned; byte attributes follow directly after whatever came before. A
        // layout of bytes only keeps alignment 1 and gets no padding at its end.
        if (entry.ValueType == EVAVT_FLOAT) {
            offset = roundUpOffset(offset, kFloatSize);
            alignment = kFloatSize;
        }
        entry.Offset = offset;
        offset += getVertexValueTypeSize(entry.ValueType) * entry.ComponentCount;
        layout.Entries[layout.Count++] = entry;
    }
    layout.VertexSize = roundUpOffset(offset, alignment);
    return layout;
}

std::pair<boost::intrusive_ptr<CVertexStreams>, boost::intrusive_ptr<CVertexAttributeMap>>
CGenericDriverBinding::createBatchStreams() {
    const SLayout layout = computeLayout();
    // The mask takes in every attribute the shader reads, including skin weights and indices that
    // the layout leaves out. Streams for those stay as create made them.
    uint32_t mask = 0;
    for (uint8_t a : core::getShaderAttributes(*shader_))
        mask |= 1u << a;
    boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::create(mask);
    if (!streams) return {};
    for (uint32_t i = 0; i < layout.Count; ++i) {
        SVertexStream* stream = streams->getStream(layout.Entries[i].Attribute);
        if (!stream) continue;
        // Only the format is filled in here; no buffer is attached to the streams.
        stream->offset = layout.Entries[i].Offset;
        stream->valueType = layout.Entries[i].ValueType;
        stream->componentCount = layout.Entries[i].ComponentCount;
        stream->stride = static_cast<uint16_t>(layout.VertexSize);
    }
    streams->updateSingleBufferFlag(false);
    return {streams, CVertexAttributeMap::create(streams.get())};
}

void CGenericDriverBinding::initBatchStreams(scene::CAppendMeshBuffer& buffer) {
    buffer.clearLayout();
    // Computed afresh from the same shader, so the append buffer matches the streams of
    // createBatchStreams.
    const SLayout layout = computeLayout();
    for (uint32_t i = 0; i < layout.Count; ++i) {
        const SLayout::SEntry& entry = layout.Entries[i];
        buffer.addStream(entry.Attribute, entry.Offset, entry.ValueType, entry.ComponentCount);
    }
    buffer.setVertexSize(static_cast<uint16_t>(layout.VertexSize));
    // The map exists only after getBatchMaterial has built the renderer. Before that the buffer is
    // laid out, but no map is updated.
    if (!batchAttributeMap_) return;
    uint8_t table[EVA_COUNT];
    // Starts with no stream for any attribute, then maps each one the shader reads to the slot of
    // its own number.
    std::memset(table, CVertexAttributeMap::kNoStream, sizeof(table));
    for (uint8_t a : core::getShaderAttributes(*shader_))
        table[a] = a;
    // Takes the place of the map made without streams that getBatchMaterial put into this slot.
    batchAttributeMap_->set(0, 0, CVertexAttributeMap::create(table).get());
}

boost::intrusive_ptr<CMaterial> CGenericDriverBinding::getBatchMaterial(const CMaterial& source,
                                                                        uint8_t technique) {
    const SRenderPass* from = firstPass(source.getRenderer(), technique);
    IVideoDriver* driver = shader_->getDriver();
    if (!from || !driver) return nullptr;
    CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
    // The id starts as 0xFFFF, and the renderer is looked up again on each call. If the manager
    // has none under the id, the renderer, material and attribute map are all built anew.
    CMaterialRenderer* renderer = renderers.getRenderer(batchRenderer_);
    if (!renderer) {
        // The source's renderer name is already taken, so the copy needs one of its own.
        const std::string name = renderers.createUniqueName(source.getRenderer()->getName());
        batchRenderer_ = renderers.createTechniqueRenderer(*source.getRenderer(), technique, name.c_str());
        renderer = renderers.getRenderer(batchRenderer_);
        if (!renderer) return nullptr;
        renderer->initDefaultParameterValues();
        const std::string materialName =
            std::string(source.getName()) + "_" + core::randomString(kBatchNameSuffixLength);
        batchMaterial_ = CMaterial::allocate(renderer, materialName.c_str(), 0);
        batchAttributeMap_ = CMaterialVertexAttributeMap::allocate(renderer);
        // No batch streams are known yet, so the single pass gets a map built from a null stream
        // set. initBatchStreams puts the real one in.
        if (batchAttributeMap_)
            batchAttributeMap_->set(
                0, 0, CVertexAttributeMap::create(static_cast<const CVertexStreams*>(nullptr)).get());
    } else if (std::memcmp(&renderer->getTechnique(0)->Passes[0].RenderState, &from->RenderState,
                           sizeof(from->RenderState)) != 0) {
        // The source's render state can change after the copy was made. It is compared byte by
        // byte and set only when it differs.
        renderer->setRenderState(0, 0, from->RenderState);
    }
    // Runs on every successful call, not just the first, so the batch material follows the values
    // of the source passed last.
    if (batchMaterial_) copyParameters(source, technique);
    return batchMaterial_;
}

// Walks the binding tables of both passes side by side. This works because the batch renderer was
// made from the source's technique, so slot i means the same shader parameter in both.
void CGenericDriverBinding::copyParameters(const CMaterial& source, uint8_t technique) {
    const STechnique* batchTechnique = batchMaterial_->getEffectiveTechnique();
    const SRenderPass* to =
        batchTechnique && batchTechnique->PassCount ? &batchTechnique->Passes[0] : nullptr;
    const SRenderPass* from = firstPass(source.getRenderer(), technique);
    if (!to || !from || !to->BindingIDs || !from->BindingIDs || !to->Shader) return;
    // The table covers both shader stages in one run: 3 parameters in stage 0 and 5 in stage 1
    // make 8 slots.
    const uint32_t slots =
        to->Shader->getBindableParameterCount(0) + to->Shader->getBindableParameterCount(1);
    const CMaterialRenderer& renderer = *batchMaterial_->getRenderer();
    for (uint32_t i = 0; i < slots; ++i) {
        // The slot is shared but the ids are not: b belongs to the batch renderer, s to the
        // source's.
        const uint16_t b = to->BindingIDs[i];
        const uint16_t s = from->BindingIDs[i];
        const SShaderParameterDef* def = renderer.getParameterDef(b);
        // Slots without a definition in the batch renderer, and those the source binds to a global
        // parameter, have no material value to copy.
        if (!def || (s & CMaterialRenderer::kGlobalBindingBit) != 0) continue;
        const bool float2 = def->ValueType == ESPVT_FLOAT2;
        switch (def->Type) {
        // Each draw's own values are applied when its vertices are converted, so texture
        // transforms in the batch material must change nothing: identity matrix, scale 1, offset
        // 0. Copying the source's values would apply them to the whole batch a second time.
        case ESPT_TEXTURE_MATRIX:
            batchMaterial_->setParameter(b, 0, core::matrix4());
            break;
        case ESPT_TEXCOORD_SCALE_OFFSET:
            batchMaterial_->setParameterCvt(b, 0, core::vector4df(1, 1, 0, 0));
            break;
        case ESPT_TEXCOORD_SCALE:
            // The parameter may be declared with two or three components, and the neutral value is
            // given in the matching size.
            float2 ? batchMaterial_->setParameterCvt(b, 0, core::vector2df(1, 1))
                   : batchMaterial_->setParameterCvt(b, 0, core::vector3df(1, 1, 1));
            break;
        case ESPT_TEXCOORD_OFFSET:
            float2 ? batchMaterial_->setParameterCvt(b, 0, core::vector2df(0, 0))
                   : batchMaterial_->setParameterCvt(b, 0, core::vector3df(0, 0, 0));
            break;
        default:
            // The remaining parameters are shared by the whole batch, which is why materials are
            // compared before they may join.
            CMaterial::copyParameter(*batchMaterial_, b, source, s);
            break;
        }
    }
}

boost::intrusive_ptr<CMaterialVertexAttributeMap>
CGenericDriverBinding::getBatchAttributeMap(const CVertexStreams* streams) {
    // Without streams, or before the batch material exists, the answer is the binding's own map,
    // which may still be null. Otherwise a new map set is made on each call, and the caller should
    // keep it if it is needed again.
    if (!streams || !batchMaterial_) return batchAttributeMap_;
    return CMaterialVertexAttributeMap::create(batchMaterial_->getRenderer(), streams);
}

bool CGenericDriverBinding::isBatchCompatible(const CMaterial* material, uint8_t technique) {
    // Nothing is compatible until getBatchMaterial has created the material to compare with.
    if (!material || !batchMaterial_) return false;
    // The batch renderer has a single technique, so its side of the comparison is always technique
    // 0.
    return CMaterial::isBatchCompatible(*batchMaterial_, 0, *material, technique, getBatchFlags(),
                                        perInstance_);
}

uint32_t CDriverBinding::appendBatchDraw(const SBatchDraw& draw, IVideoDriver& driver,
                                         const CMaterial* values, uint8_t technique) {
    if (!draw.Primitives) return 0;
    const CPrimitiveStream& primitives = *draw.Primitives;
    // Without an index destination only the vertices are written again.
    const uint32_t indexSize = draw.IndexDestination ? getIndexTypeSize(draw.IndexDestination->indexType) : 0;
    // All primitives of the draw are written, with indices moved from the source's vertex range to
    // the batch's. With firstVertex 100 and DestinationFirst 40 the base is -60 in wrapping
    // unsigned arithmetic, so index 130 becomes 70.
    const uint32_t bytes =
        draw.IndexDestination
            ? appendTriangleList(primitives, 0,
                                 getPrimitiveCount(primitives.primitiveType, primitives.indexCount),
                                 *draw.IndexDestination, draw.DestinationTriangle,
                                 draw.DestinationFirst - primitives.firstVertex)
            : 0;
    // Does not depend on the index result: vertices are converted even when no triangles were
    // written. Without values, or with any of the streams and maps null, they are left alone.
    if (draw.Streams && values && draw.SourceMap && draw.Destination && draw.DestinationMap)
        core::overrideVertexStreams(draw.SourceMap->getSlots(), *draw.Streams, primitives.firstVertex,
                                    primitives.endVertex, draw.DestinationMap->getSlots(), *draw.Destination,
                                    *values, technique, driver, draw.DestinationFirst, draw.AttributeMask);
    // With 16-bit indices, 36 bytes are 36 / 6 = 6 triangles. An index size of 0 would divide by
    // zero, so a call that writes vertices alone answers 0, which is not a failure.
    return indexSize ? bytes / (3 * indexSize) : 0;
}

uint32_t CGenericDriverBinding::processBatchVertices(const SBatchDraw& draw, IVideoDriver& driver) {
    // Values and technique come from the draw and not from the batch material, whose texture
    // transforms have been neutralised.
    return appendBatchDraw(draw, driver, draw.Values, draw.Technique);
}

} // namespace video
} // namespace lumora
