/*
 * Lets draws that use a fixed-function shader be merged into one batch, drawn with a renderer and
 * material kept by the shader's binding. getBatchMaterial builds that renderer on first need and
 * afterwards refreshes its render state and parameters from the source material. initBatchStreams
 * then lays out the append buffer, processBatchVertices appends draws to it, and isBatchCompatible
 * tells whether another material can join. They share batchMaterial_, so getBatchMaterial has to
 * succeed first: until then isBatchCompatible refuses every material and a layout sets no
 * attribute map. The lit binding reuses this machinery with two techniques, one per colour
 * material setting.
 */
#include "lumora/video/material/FixedGLDriverBinding.h"

#include "lumora/core/UniqueName.h"
#include "lumora/video/AppendMeshBuffer.h"
#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/BatchStreams.h"
#include "lumora/video/material/FixedGLShader.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/material/MaterialRendererManager.h"
#include "lumora/video/material/VertexOverride.h"

#include <cstring>

namespace lumora {
namespace video {
namespace {

constexpr char kUnlitTechnique[] = "ZeTechnique";
constexpr char kNoColorMaterialTechnique[] = "NoColorMaterial";
constexpr char kColorMaterialTechnique[] = "ColorMaterial";
constexpr uint16_t kFixedTexCoordComponents = 2;
constexpr uint16_t kFixedDirectionComponents = 3;
constexpr uint16_t kFixedColorComponents = 4;
constexpr size_t kVariantNameLength = 14;
// Position of the colour material entry in the name and shader arrays that the lit
// getBatchMaterial hands to buildRenderer; reordering those arrays means changing this index too.
constexpr uint8_t kColorMaterialTechniqueIndex = 1;
const SColor kWhite(255, 255, 255, 255);

// Null stands for a missing renderer, a technique without a record or a technique without passes,
// so callers need a single check before they read the pass.
const SRenderPass* firstTechniquePass(const CMaterialRenderer* renderer, uint8_t technique) {
    const STechnique* record = renderer ? renderer->getTechnique(technique) : nullptr;
    return record && record->PassCount > 0 ? &record->Passes[0] : nullptr;
}

// Follows the technique the material currently resolves to, where firstTechniquePass takes an
// explicit index. For the lit batch material the result therefore depends on the last
// setTechnique.
const SRenderPass* effectivePass(const CMaterial& material) {
    const STechnique* record = material.getEffectiveTechnique();
    return record && record->PassCount > 0 ? &record->Passes[0] : nullptr;
}

// Compares the raw bytes, so a difference anywhere in the block, padding included, counts as a
// different state.
bool sameState(const SRenderPass& a, const SRenderPass& b) {
    return std::memcmp(&a.RenderState, &b.RenderState, sizeof(a.RenderState)) == 0;
}

bool namesParameter(const CMaterial& material, uint16_t id) {
    return (id & CMaterialRenderer::kGlobalBindingBit) == 0 && material.getRenderer()->getParameterDef(id);
}

// ESPT_NONE covers both global ids and ids without a definition, which lets callers pass over the
// two cases with one test.
uint8_t parameterType(const CMaterial& material, uint16_t id) {
    const SShaderParameterDef* def =
        (id & CMaterialRenderer::kGlobalBindingBit) ? nullptr : material.getRenderer()->getParameterDef(id);
    return def ? def->Type : uint8_t(ESPT_NONE);
}

// A null shader or one of another class fails the cast and counts as having no colour material.
bool hasColorMaterial(const IShader* shader) {
    const auto* fixed = dynamic_cast<const CFixedGLShader*>(shader);
    return fixed && fixed->getVertexState()->getColorMaterialEnable();
}

} // namespace

uint32_t CFixedGLUnlitDriverBinding::processBatchVertices(const SBatchDraw& draw, IVideoDriver& driver) {
    // The batch material carries no per-draw transform: the draw's own values are not needed.
    return appendBatchDraw(draw, driver, batchMaterial_.get(), 0);
}

// The id is stored before the lookup. If no renderer is found for it, batchMaterial_ stays as it
// was and the next getBatchMaterial looks the id up again and, failing that, builds anew.
void CFixedGLUnlitDriverBinding::adoptRenderer(uint16_t id) {
    CMaterialRendererManager& renderers = shader_->getDriver()->getMaterialRendererManager();
    batchRenderer_ = id;
    CMaterialRenderer* renderer = renderers.getRenderer(id);
    if (!renderer) return;
    renderer->initDefaultParameterValues();
    batchMaterial_ = renderers.getSharedMaterial(id, false);
    batchAttributeMap_ = CMaterialVertexAttributeMap::allocate(renderer);
    if (!batchAttributeMap_) return;
    // The techniques share one map without streams as a placeholder, until layOutBatch puts the
    // real one in its place.
    const boost::intrusive_ptr<CVertexAttributeMap> empty =
        CVertexAttributeMap::create(static_cast<const CVertexStreams*>(nullptr));
    for (uint8_t technique = 0; technique < renderer->getTechniqueCount(); ++technique)
        batchAttributeMap_->set(technique, 0, empty.get());
}

// `technique` indexes the source renderer and is used for the light count, while `t` counts the
// techniques of the new one. If no creation context is obtained, nothing is adopted and
// batchMaterial_ remains null, which getBatchMaterial reports by returning null.
void CFixedGLUnlitDriverBinding::buildRenderer(const CMaterialRenderer& source, uint8_t technique,
                                               const SRenderPass& from, const char* const* names,
                                               CFixedGLShader* const* shaders, uint8_t count) {
    IVideoDriver& driver = *shader_->getDriver();
    CMaterialRendererManager& renderers = driver.getMaterialRendererManager();
    const std::string name = renderers.createUniqueName(source.getName());
    CreationContext context;
    renderers.beginMaterialRenderer(context, driver, name.c_str(), true);
    if (!context) return;
    for (uint8_t t = 0; t < count; ++t) {
        renderers.beginTechnique(context, names[t], true);
        renderers.addRenderPass(context, shaders[t], from.RenderState);
        renderers.endTechnique(context, true, source.getPassLightCount(technique, 0));
    }
    const uint16_t id = renderers.endMaterialRenderer(context);
    renderers.destroyCreationContext(context);
    adoptRenderer(id);
}

// Returns null when the source has no pass for the technique, the shader has no driver or the
// renderer could not be built. The returned material is the binding's shared one, so a later call
// with another source changes the object that earlier callers hold.
boost::intrusive_ptr<CMaterial> CFixedGLUnlitDriverBinding::getBatchMaterial(const CMaterial& source,
                                                                             uint8_t technique) {
    const CMaterialRenderer* sourceRenderer = source.getRenderer();
    const SRenderPass* from = firstTechniquePass(sourceRenderer, technique);
    IVideoDriver* driver = shader_->getDriver();
    if (!from || !driver) return nullptr;
    CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
    CMaterialRenderer* renderer = renderers.getRenderer(batchRenderer_);
    if (!renderer) {
        const char* const names[] = {kUnlitTechnique};
        CFixedGLShader* const shaders[] = {shader_};
        buildRenderer(*sourceRenderer, technique, *from, names, shaders, 1);
    } else if (!sameState(renderer->getTechnique(0)->Passes[0], *from)) {
        // One batch renderer serves successive sources, so its pass takes over the state of the
        // latest one. isBatchCompatible then measures other materials against that state.
        renderer->setRenderState(0, 0, from->RenderState);
    }
    if (!batchMaterial_) return nullptr;
    const SRenderPass* to = effectivePass(*batchMaterial_);
    const SRenderPass* own = effectivePass(source);
    if (to && own && to->BindingIDs && own->BindingIDs) {
        // Both ID arrays are indexed by the shader's parameter slots, so slot i means the same
        // parameter on both sides as long as the source pass uses this shader. The IDs themselves
        // may differ, because each belongs to its own renderer.
        for (uint32_t i = 0; i < shader_->getBindableParameterCount(0); ++i) {
            const uint16_t b = to->BindingIDs[i];
            const uint16_t s = own->BindingIDs[i];
            switch (parameterType(*batchMaterial_, b)) {
            case ESPT_NONE:
                break;
            case ESPT_TEXTURE_MATRIX:
                batchMaterial_->setParameter(b, 0, core::matrix4());
                break;
            case ESPT_DIFFUSE_COLOR:
                batchMaterial_->setParameterCvt(b, 0, kWhite);
                break;
            default:
                if (namesParameter(source, s)) CMaterial::copyParameter(*batchMaterial_, b, source, s);
                break;
            }
        }
    }
    return batchMaterial_;
}

boost::intrusive_ptr<CMaterialVertexAttributeMap>
CFixedGLUnlitDriverBinding::getBatchAttributeMap(const CVertexStreams* streams) {
    // Without streams, or before a batch material exists, the caller gets the kept map, which may
    // be null. Otherwise a new map is made for these streams and the kept one is left alone.
    if (!streams || !batchMaterial_) return batchAttributeMap_;
    return CMaterialVertexAttributeMap::create(batchMaterial_->getRenderer(), streams);
}

// Packs the attributes without gaps in the order the shader lists them. A shader reading a
// position, one texture coordinate and Color0 gets 12 + 8 + 4 = 24 bytes per vertex: three floats,
// two floats and four bytes.
void CFixedGLUnlitDriverBinding::layOutBatch(scene::CAppendMeshBuffer& buffer, bool addColor) const {
    buffer.clearLayout();
    uint32_t offset = 0;
    bool hasColor = false;
    uint8_t table[EVA_COUNT];
    std::memset(table, CVertexAttributeMap::kNoStream, sizeof(table));
    const auto add = [&](uint8_t attribute, uint16_t valueType, uint16_t components) {
        buffer.addStream(attribute, offset, valueType, components);
        offset += getVertexValueTypeSize(valueType) * components;
    };
    for (uint8_t a : core::getShaderAttributes(*shader_)) {
        // Each attribute is mapped to the stream of its own number; attributes the shader does not
        // read keep kNoStream.
        table[a] = a;
        if (a >= EVA_TEXCOORD0 && a < EVA_NORMAL) {
            add(a, EVAVT_FLOAT, kFixedTexCoordComponents);
        } else if (a == EVA_COLOR0 || a == EVA_COLOR1) {
            add(a, EVAVT_UBYTE, kFixedColorComponents);
            hasColor = true;
        } else if (a == EVA_SKIN_WEIGHTS || a == EVA_SKIN_INDICES || a == EVA_INSTANCE_ID) {
            // Skinning inputs and instance ids take no room in a batched vertex, so the offset
            // does not move.
            continue;
        } else {
            add(a, EVAVT_FLOAT, kFixedDirectionComponents);
        }
    }
    // A colour added here lengthens the vertex but stays out of the table, since the shader does
    // not read it.
    if (addColor && !hasColor) add(EVA_COLOR0, EVAVT_UBYTE, kFixedColorComponents);
    buffer.setVertexSize(static_cast<uint16_t>(offset));
    // The map exists only once a renderer was adopted. Before that the buffer still receives its
    // complete layout, but no technique learns of it.
    if (!batchAttributeMap_) return;
    const boost::intrusive_ptr<CVertexAttributeMap> map = CVertexAttributeMap::create(table);
    for (uint8_t technique = 0; technique < batchAttributeMap_->getRenderer()->getTechniqueCount();
         ++technique)
        batchAttributeMap_->set(technique, 0, map.get());
}

void CFixedGLUnlitDriverBinding::initBatchStreams(scene::CAppendMeshBuffer& buffer) {
    layOutBatch(buffer, true);
}

// Compares against what the last getBatchMaterial left in the batch material. Shader and render
// state must match exactly, and then each parameter that the batch does not replace with a fixed
// value.
bool CFixedGLUnlitDriverBinding::isBatchCompatible(const CMaterial* material, uint8_t technique) {
    if (!material || !batchMaterial_) return false;
    const SRenderPass* own = firstTechniquePass(material->getRenderer(), technique);
    const SRenderPass* batch = effectivePass(*batchMaterial_);
    if (!own || !batch || own->Shader != batch->Shader || !sameState(*own, *batch)) return false;
    if (!own->BindingIDs || !batch->BindingIDs) return false;
    for (uint32_t i = 0; i < shader_->getBindableParameterCount(0); ++i) {
        const uint16_t b = batch->BindingIDs[i];
        const uint8_t type = parameterType(*batchMaterial_, b);
        // Two materials that differ just in texture matrix or diffuse colour can share a batch,
        // because getBatchMaterial sets these to identity and white whatever the source holds. A
        // different texture, by contrast, ends the batch.
        if (type == ESPT_NONE || type == ESPT_TEXTURE_MATRIX || type == ESPT_DIFFUSE_COLOR) continue;
        const uint16_t s = own->BindingIDs[i];
        if (!namesParameter(*material, s) || !CMaterial::parameterEquals(*batchMaterial_, b, *material, s))
            return false;
    }
    return true;
}

// One cached variant is enough: the flag has two values and shader_ already covers one of them.
// The result is null if the other value is asked for and there is no manager or it created no
// shader. The binding's reference keeps the variant alive, so callers get a plain pointer.
CFixedGLShader* CFixedGLLitDriverBinding::getShaderVariant(bool colorMaterial) {
    const SFixedGLShaderVertexState& own = *shader_->getVertexState();
    if (own.getColorMaterialEnable() == colorMaterial) return shader_;
    if (!variant_ && manager_) {
        SFixedGLShaderVertexState flipped = own;
        flipped.setColorMaterialEnable(colorMaterial);
        variant_ = manager_->createShader(core::randomString(kVariantNameLength).c_str(), flipped,
                                          *shader_->getFragmentState());
    }
    return variant_.get();
}

// Differs from the unlit version in copying the diffuse colour instead of forcing white, and in
// choosing a technique by the source shader's colour material flag before it copies parameters.
boost::intrusive_ptr<CMaterial> CFixedGLLitDriverBinding::getBatchMaterial(const CMaterial& source,
                                                                           uint8_t technique) {
    const CMaterialRenderer* sourceRenderer = source.getRenderer();
    const SRenderPass* from = firstTechniquePass(sourceRenderer, technique);
    IVideoDriver* driver = shader_->getDriver();
    if (!from || !driver) return nullptr;
    CMaterialRendererManager& renderers = driver->getMaterialRendererManager();
    CMaterialRenderer* renderer = renderers.getRenderer(batchRenderer_);
    if (!renderer) {
        const char* const names[] = {kNoColorMaterialTechnique, kColorMaterialTechnique};
        // One of these calls returns shader_ itself and the other the cached variant; the order
        // must agree with the names above.
        CFixedGLShader* const shaders[] = {getShaderVariant(false), getShaderVariant(true)};
        buildRenderer(*sourceRenderer, technique, *from, names, shaders, 2);
    } else if (batchMaterial_) {
        const SRenderPass* own = effectivePass(source);
        const SRenderPass* current = effectivePass(*batchMaterial_);
        // Both techniques receive the new state, so switching between them later cannot bring back
        // the state of an earlier source.
        if (own && current && !sameState(*own, *current))
            for (uint8_t t = 0; t < renderer->getTechniqueCount(); ++t)
                renderer->setRenderState(t, 0, own->RenderState);
    }
    if (!batchMaterial_) return nullptr;
    const SRenderPass* own = effectivePass(source);
    const bool colorMaterial = own && hasColorMaterial(own->Shader.get());
    // The technique is chosen before `to` is fetched, because the two variants have different
    // parameter lists and `to` must describe the one about to be filled.
    batchMaterial_->setTechnique(colorMaterial ? kColorMaterialTechniqueIndex : 0);
    const SRenderPass* to = effectivePass(*batchMaterial_);
    if (own && to && own->BindingIDs && to->BindingIDs && own->Shader) {
        const uint32_t sourceCount = own->Shader->getBindableParameterCount(0);
        const uint32_t batchCount = to->Shader ? to->Shader->getBindableParameterCount(0) : 0;
        uint32_t b = 0, s = 0;
        if (sourceCount > 0 && batchCount > 0) {
            if (namesParameter(source, own->BindingIDs[0]))
                CMaterial::copyParameter(*batchMaterial_, to->BindingIDs[0], source, own->BindingIDs[0]);
            // Slot 0, the diffuse colour in the lists CFixedGLShader builds, is done. From here
            // the two indices advance separately, since the lists may differ in length.
            b = s = 1;
        }
        // The colour material variant has no ambient slot. For a source listing diffuse, ambient,
        // specular and a batch listing diffuse, specular, s moves to 2 while b stays at 1, so
        // specular meets specular.
        if (colorMaterial && s < sourceCount &&
            parameterType(source, own->BindingIDs[s]) == ESPT_AMBIENT_COLOR)
            ++s;
        for (; s < sourceCount && b < batchCount; ++s, ++b) {
            const uint16_t target = to->BindingIDs[b];
            if (parameterType(*batchMaterial_, target) == ESPT_TEXTURE_MATRIX)
                batchMaterial_->setParameter(target, 0, core::matrix4());
            else if (namesParameter(source, own->BindingIDs[s]))
                CMaterial::copyParameter(*batchMaterial_, target, source, own->BindingIDs[s]);
        }
    }
    batchTechnique_ = batchMaterial_->getTechnique();
    return batchMaterial_;
}

// With colour material on, OpenGL takes ambient and diffuse from the vertex colour, so the vertex
// must have one. Otherwise the material supplies them and no extra colour is stored.
void CFixedGLLitDriverBinding::initBatchStreams(scene::CAppendMeshBuffer& buffer) {
    layOutBatch(buffer, shader_->getVertexState()->getColorMaterialEnable());
}

// The comparison is with the technique selected by the last getBatchMaterial, so a material whose
// shader is the other variant is refused even if its parameters agree.
bool CFixedGLLitDriverBinding::isBatchCompatible(const CMaterial* material, uint8_t technique) {
    if (!material || !batchMaterial_) return false;
    const SRenderPass* own = firstTechniquePass(material->getRenderer(), technique);
    const SRenderPass* batch = effectivePass(*batchMaterial_);
    if (!own || !batch || own->Shader != batch->Shader || !sameState(*own, *batch)) return false;
    if (!own->BindingIDs || !batch->BindingIDs || !batch->Shader) return false;
    const uint32_t batchCount = batch->Shader->getBindableParameterCount(0);
    const uint32_t sourceCount = own->Shader->getBindableParameterCount(0);
    uint32_t b = 0, s = 0;
    if (!hasColorMaterial(batch->Shader.get())) {
        // Without colour material the first two slots, diffuse and ambient, come from the material
        // and not from the vertices, so a difference in either needs a separate batch.
        for (; b < 2 && b < batchCount && b < sourceCount; ++b)
            if (!CMaterial::parameterEquals(*batchMaterial_, batch->BindingIDs[b], *material,
                                            own->BindingIDs[b]))
                return false;
        s = b;
    } else {
        // Slot 0 is left out of the comparison: the vertex colour replaces the diffuse colour
        // here, so materials may differ in it. The ambient step mirrors the one in
        // getBatchMaterial.
        b = s = 1;
        if (s < sourceCount && parameterType(*material, own->BindingIDs[s]) == ESPT_AMBIENT_COLOR) ++s;
    }
    // Texture matrices are passed over because the batch holds identity. Any other batch slot
    // needs a counterpart in the source, and running out of source slots means refusal.
    for (; b < batchCount; ++b, ++s) {
        if (parameterType(*batchMaterial_, batch->BindingIDs[b]) == ESPT_TEXTURE_MATRIX) continue;
        if (s >= sourceCount || !namesParameter(*material, own->BindingIDs[s])) return false;
        if (!CMaterial::parameterEquals(*batchMaterial_, batch->BindingIDs[b], *material, own->BindingIDs[s]))
            return false;
    }
    return true;
}

} // namespace video
} // namespace lumora
