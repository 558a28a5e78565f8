/*
 * Collects triangles in client memory and draws them in as few calls as the changing state allows.
 * The queue methods append to one current batch, and flush() chooses the material's technique,
 * sets its parameters, hands both arrays to the engine buffers and draws. The texture, slot,
 * additive colour and video setters flush before a change, because a batch is drawn with the state
 * found at flush time. Mask and blend settings live in the render state of the slot's technique,
 * and are copied along when the technique changes.
 */
#include "plume/render/BufferedRenderer.h"

#include "plume/text/TextureCache.h"

#include "plume/base/Log.h"
#include "plume/base/Rect.h"
#include "plume/render/Effect.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace plume {

namespace {

constexpr uint8_t kAllChannels = 0xF;
constexpr uint8_t kOpaqueAlpha = 255;

using namespace lumora::video;
namespace renderpass = detail::renderpass;

// Differences up to this size count as the same colour, so rounding noise does not split a batch.
constexpr float kSameColour = 0.000001f;
constexpr int kIndicesPerVertex = 2;
// A plain list that does not fit a batch goes in whole triangles.
constexpr int kListPiece = BufferedRenderer::kMaxBatchVertices / 3 * 3;

bool allOpaque(const Vertex* vertices, int n) {
    return std::all_of(vertices, vertices + n, [](const Vertex& v) { return v.a == kOpaqueAlpha; });
}

bool sameColour(const SColorf& a, const SColorf& b) {
    return std::fabs(a.r - b.r) <= kSameColour && std::fabs(a.g - b.g) <= kSameColour &&
           std::fabs(a.b - b.b) <= kSameColour && std::fabs(a.a - b.a) <= kSameColour;
}

} // namespace

// Describes one interleaved buffer: position, texture coordinates and colour share the buffer and
// the stride, and differ only in offset. Null without a buffer, and flush() then draws nothing.
boost::intrusive_ptr<CVertexStreams>
BufferedRenderer::makeVertexStreams(const boost::intrusive_ptr<IBuffer>& buffer) {
    boost::intrusive_ptr<CVertexStreams> streams = CVertexStreams::createWithTexCoords(1, 1u << EVA_COLOR0);
    if (!streams || !buffer) return nullptr;
    // In the order of their attributes.
    const SVertexStreamData layout[] = {
        {buffer, offsetof(Vertex, x), EVAVT_FLOAT, 3, sizeof(Vertex)},
        {buffer, offsetof(Vertex, u), EVAVT_FLOAT, 2, sizeof(Vertex)},
        {buffer, offsetof(Vertex, r), EVAVT_UBYTE, 4, sizeof(Vertex)},
    };
    streams->setStreamData(layout, streams->getAttributeMask(), false);
    return streams;
}

BufferedRenderer::BufferedRenderer(IVideoDriver* driver) : driver_(driver) {
    // Both buffers start empty; flush() gives them the client arrays.
    vertexBuffer_ = driver_->createBuffer(EBT_VERTEX, EBU_DYNAMIC, 0, nullptr, false);
    indexBuffer_ = driver_->createBuffer(EBT_INDEX, EBU_DYNAMIC, 0, nullptr, false);
    streams_ = makeVertexStreams(vertexBuffer_);
    grow(kInitialCapacity);
}

BufferedRenderer::~BufferedRenderer() = default;

// Only ever enlarges. The index array is kept at twice the vertex count, so a capacity of 100
// vertices has room for 200 indices.
void BufferedRenderer::grow(int vertices) {
    if (vertices <= capacity_) return;
    capacity_ = vertices;
    vertices_.resize(capacity_);
    indices_.resize(capacity_ * kIndicesPerVertex);
}

// A request above the batch limit is cut down to the limit.
void BufferedRenderer::reserve(int vertices) {
    grow(vertices < kMaxBatchVertices ? vertices : kMaxBatchVertices);
}

void BufferedRenderer::createBlendModeMaterial(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                               int slot, const char* technique) {
    boost::intrusive_ptr<CMaterial> material = CMaterial::allocate(renderer, nullptr, 0);
    if (!material) return;
    const uint8_t id = renderer->getTechniqueID(technique);
    // An unknown technique is only logged: the slot still gets its material, with the technique it
    // was allocated with.
    if (id == CMaterialRenderer::kNoTechnique)
        logMsg("unsupported blend mode technique: %s\n", technique);
    else
        material->setTechnique(id);
    slots_[slot].setMaterial(material);
}

// The caller must have made room for one vertex and one index. The stored index counts from the
// start of the vertex array, so plain lists and strips can share the indexed draw in flush().
void BufferedRenderer::appendVertex(const Vertex& vertex) {
    const int at = batch_.firstVertex + batch_.vertexCount;
    vertices_[at] = vertex;
    indices_[batch_.firstIndex + batch_.indexCount] = uint16_t(at);
    ++batch_.vertexCount;
    ++batch_.indexCount;
}

// Adds a plain list or strip to the batch, flushing first when it does not fit, uses another
// primitive type or would mix opaque and translucent fills. Oversized lists are split, but an
// oversized strip is refused because its triangles share vertices.
void BufferedRenderer::queueBuffer(const Vertex* vertices, int n, uint16_t primitive) {
    if (n <= 0) return;
    if (primitive == kTriangleList && n > kMaxBatchVertices) {
        queueListInPieces(vertices, n);
        return;
    }
    // A strip is joined to the one before it by repeated end vertices, which make triangles of no
    // area. Strips a b c and d e f are stored as a b c c d d e f f.
    const bool strip = primitive == kTriangleStrip;
    // Room for the degenerate joins of a strip.
    const int needed = strip ? n + 2 : n;
    if (needed > kMaxBatchVertices) {
        logError("error: a strip of %d vertices is more than a batch can index; not drawn\n", n);
        return;
    }
    const bool opaque = allOpaque(vertices, n);
    const int end = batch_.firstVertex + batch_.vertexCount + needed;
    // Reaching the capacity exactly also flushes: with room for 100 and 90 queued, 10 more start a
    // new batch.
    if (end >= capacity_ || primitive != batch_.primitive || changesOpaqueFill(opaque)) {
        flush();
        batch_.primitive = primitive;
    }
    // The first piece sets the flag and later ones can only clear it, so it stays true only while
    // every vertex in the batch has alpha 255.
    batch_.opaque = batch_.vertexCount == 0 ? opaque : batch_.opaque && opaque;
    // Covers a single piece larger than the current arrays; after a flush the batch starts again
    // at zero.
    grow(batch_.firstVertex + batch_.vertexCount + needed);
    if (strip && batch_.vertexCount > 0) appendVertex(vertices[0]);
    for (int i = 0; i < n; ++i)
        appendVertex(vertices[i]);
    if (strip) appendVertex(vertices[n - 1]);
}

// Each piece is within the batch limit, so queueBuffer() does not come back here. With pieces of
// 99, a list of 240 vertices goes as 99, 99 and 42.
void BufferedRenderer::queueListInPieces(const Vertex* vertices, int n) {
    for (int first = 0; first < n; first += kListPiece) {
        const int count = n - first < kListPiece ? n - first : kListPiece;
        queueBuffer(vertices + first, count, kTriangleList);
    }
}

// Adds a mesh with its own indices, which must be below n. It can join a batch of plain triangle
// lists, since those are stored with indices too.
void BufferedRenderer::queueIndexedTriangles(const Vertex* vertices, int n, const uint16_t* indices, int k) {
    if (n <= 0 || k <= 0) return;
    if (n > kMaxBatchVertices) {
        logError("error: a mesh of %d vertices is more than a batch can index; not drawn\n", n);
        return;
    }
    const int vertexEnd = batch_.firstVertex + batch_.vertexCount + n;
    const int indexEnd = batch_.firstIndex + batch_.indexCount + k;
    const bool opaque = allOpaque(vertices, n);
    if (vertexEnd >= capacity_ || indexEnd > capacity_ * kIndicesPerVertex ||
        batch_.primitive != kTriangleList || changesOpaqueFill(opaque)) {
        flush();
        batch_.primitive = kTriangleList;
    }
    batch_.opaque = batch_.vertexCount == 0 ? opaque : batch_.opaque && opaque;
    // The index array follows the vertex capacity, so the index count is turned into vertices,
    // rounding up: 9 indices need a capacity of 5, which gives 10.
    const int indexVertices = (k + kIndicesPerVertex - 1) / kIndicesPerVertex;
    grow(batch_.vertexCount + n > indexVertices ? batch_.vertexCount + n : indexVertices);
    const int base = batch_.firstVertex + batch_.vertexCount;
    uint16_t* out = &indices_[batch_.firstIndex + batch_.indexCount];
    // Moves the mesh's indices to where its vertices will lie: with 30 vertices already queued,
    // index 2 becomes 32.
    for (int i = 0; i < k; ++i)
        out[i] = uint16_t(indices[i] + base);
    std::memcpy(&vertices_[base], vertices, sizeof(Vertex) * size_t(n));
    batch_.vertexCount += n;
    batch_.indexCount += k;
}

// The result can still lack a material when SLOT_NORMAL has none, so callers check.
MaterialData& BufferedRenderer::drawingSlot() {
    MaterialData& active = slots_[activeSlot_];
    return active.material ? active : slots_[SLOT_NORMAL];
}

// The order of the tests matters. A separate alpha texture decides first, and an additive colour
// then keeps the base technique, even for an alpha-only texture. The specialised techniques are
// considered only after both.
uint8_t BufferedRenderer::techniqueFor(const MaterialData& data, ITexture* texture, bool additive) const {
    if (!texture) return data.technique;
    if (texture->getAlphaTexture()) return data.splitTechnique;
    if (additive) return data.technique;
    if (texture == whiteTexture_.get()) return data.fillTechnique;
    return texture->getPixelFormat() == EPF_A8 ? data.alphaTechnique : data.textureTechnique;
}

// Render state belongs to each technique, so the current first pass is copied to the new one
// before switching. Without that, mask and blend settings made on the old technique would be lost.
void BufferedRenderer::chooseTechnique(MaterialData& data, uint8_t wanted) {
    if (!data.material) return;
    const uint8_t current = data.material->getOwnTechnique();
    if (wanted == current) return;
    const STechnique* from = data.renderer->getTechnique(current);
    const STechnique* to = data.renderer->getTechnique(wanted);
    if (from && to && from->PassCount && to->PassCount)
        data.renderer->setRenderState(wanted, 0, from->Passes[0].RenderState);
    data.material->setTechnique(wanted);
}

// Needs a slot with a material. It runs just before each draw, because the texture and colour
// decide the technique as well as the parameters.
void BufferedRenderer::setDrawParameters(MaterialData& data) {
    CMaterial& material = *data.material;
    ITexture* texture = debugMode_ ? whiteTexture_.get() : texture_.get();
    material.setParameter(data.texture, 0, texture);
    // Video planes are set only when both are present and the material has parameters for both.
    if (videoCb_ && videoCr_ && data.textureCb != MaterialData::kNone &&
        data.textureCr != MaterialData::kNone) {
        material.setParameter(data.textureCb, 0, videoCb_.get());
        material.setParameter(data.textureCr, 0, videoCr_.get());
    }
    // An alpha-only texture carries no colour, so the first three components are raised to 1 for
    // it.
    const bool alphaOnly = texture && texture->getPixelFormat() == EPF_A8;
    material.setParameter(data.component, 0,
                          alphaOnly ? lumora::core::vector4df(1, 1, 1, 0)
                                    : lumora::core::vector4df(0, 0, 0, 0));
    // Glyphs and white fills are left out, so their additive parameter is reset to zero and no
    // earlier colour lingers.
    const bool additive =
        hasAdditive_ && texture && texture != glyphTexture_.get() && texture != whiteTexture_.get();
    material.setParameter(data.additiveColor, 0,
                          additive
                              ? lumora::core::vector4df(additive_.r, additive_.g, additive_.b, additive_.a)
                              : lumora::core::vector4df(0, 0, 0, 0));
    chooseTechnique(data, techniqueFor(data, texture, additive));
    if (activeSlot_ == SLOT_BLUR_H || activeSlot_ == SLOT_BLUR_V) {
        // The blur size is divided by the texture's side along the blur direction: 4 over a width
        // of 256 gives 0.015625. Without a texture the result is 0, avoiding a division by zero.
        const uint32_t side = !texture                     ? 0
                              : activeSlot_ == SLOT_BLUR_H ? texture->getWidth()
                                                           : texture->getHeight();
        material.setParameter(data.blurSize, 0, side ? blurSize_ / float(side) : 0.0f);
    } else if (activeSlot_ == SLOT_COLOR_MATRIX) {
        material.setParameter(data.colorMatrix, 0, colorMatrix_);
        material.setParameter(
            data.colorOffset, 0,
            lumora::core::vector4df(colorOffset_.r, colorOffset_.g, colorOffset_.b, colorOffset_.a));
    } else if (activeSlot_ == SLOT_DISPLACEMENT) {
        material.setParameter(data.textureMap, 0, displacement_.map.get());
        material.setParameter(
            data.mapComponent, 0,
            lumora::core::vector2d<int32_t>(displacement_.component[0], displacement_.component[1]));
        material.setParameter(data.scale, 0,
                              lumora::core::vector2df(displacement_.scale[0], displacement_.scale[1]));
        material.setParameter(data.mapPoint, 0,
                              lumora::core::vector2df(displacement_.mapPoint[0], displacement_.mapPoint[1]));
        material.setParameter(data.mapScale, 0,
                              lumora::core::vector2df(displacement_.mapScale[0], displacement_.mapScale[1]));
    }
}

// Switching to the white texture flushes what was queued under another one. Returns null when
// neither the active slot nor SLOT_NORMAL has a material.
MaterialData* BufferedRenderer::prepareWhiteDraw() {
    setTexture(whiteTexture_.get());
    MaterialData& data = drawingSlot();
    if (!data.material) return nullptr;
    setDrawParameters(data);
    return &data;
}

// Mode 1 draws blended filled polygons, and other non-zero modes draw unblended lines. The colour
// mask is opened as well, since a mask being submitted would otherwise hide the debug drawing.
void BufferedRenderer::prepareDebugMaterial() {
    MaterialData& debug = slots_[SLOT_DEBUG];
    const STechnique* technique = debug.material ? debug.material->getEffectiveTechnique() : nullptr;
    if (!technique || !technique->PassCount) return;
    renderpass::SRenderState state = technique->Passes[0].RenderState;
    state.LineWidth = 1.0f;
    state.set(renderpass::BlendEnable, debugMode_ == 1);
    state.set(renderpass::DepthTestEnable, 0);
    const uint32_t polygons = debugMode_ == 1 ? EPM_FILL : EPM_LINE;
    state.set(renderpass::PolygonMode, polygons);
    state.set(renderpass::SecondPolygonMode, polygons);
    debug.renderer->setRenderState(debug.material->getOwnTechnique(), 0, state);
    driver_->setColorMask(kAllChannels);
}

// Tells whether blending would give the source colour unchanged, so that it can be switched off
// for the draw. With alpha 1, a source of 200 over 50 gives 200 x 1 + 50 x 0 = 200. The check
// reads the technique in use, so setDrawParameters() must have run first.
bool BufferedRenderer::replacesTarget(const MaterialData& data) const {
    const uint8_t fill = data.fillTechnique;
    if (debugMode_ || fill == data.technique || data.material->getOwnTechnique() != fill) return false;
    const STechnique* technique = data.material->getEffectiveTechnique();
    if (!technique || !technique->PassCount) return false;
    const renderpass::SRenderState& state = technique->Passes[0].RenderState;
    const uint32_t source = state.get(renderpass::BlendSource);
    const uint32_t destination = state.get(renderpass::BlendDestination);
    if (!state.is(renderpass::BlendEnable) || state.get(renderpass::BlendEquation) != EBE_ADD ||
        (source != EBF_ONE && source != EBF_SRC_ALPHA) ||
        (destination != EBF_ZERO && destination != EBF_ONE_MINUS_SRC_ALPHA))
        return false;
    return batch_.opaque;
}

// Keeps opaque and translucent white fills in separate batches, because one translucent vertex
// would make replacesTarget() refuse the whole batch. Other textures are not split this way.
bool BufferedRenderer::changesOpaqueFill(bool opaque) const {
    return batch_.vertexCount > 0 && opaque != batch_.opaque && texture_ && texture_ == whiteTexture_;
}

// Reads the first pass without checking it; flush() calls this only after replacesTarget() has
// found one.
void BufferedRenderer::setBlending(MaterialData& data, bool on) {
    const STechnique* technique = data.material->getEffectiveTechnique();
    renderpass::SRenderState state = technique->Passes[0].RenderState;
    state.set(renderpass::BlendEnable, on);
    data.renderer->setRenderState(data.material->getOwnTechnique(), 0, state);
}

// True only if every covered pixel of the screen would be written: the viewport is the whole
// target, all channels are open, and no scissor, depth or stencil test can reject anything. Like
// setBlending(), it relies on the pass check in replacesTarget().
bool BufferedRenderer::drawsStraightOntoTheScreen(const MaterialData& data) const {
    const IRenderTarget* target = driver_->getCurrentRenderTarget();
    if (!target || target != driver_->getScreenRenderTarget(driver_->getCurrentScreen())) return false;
    const lumora::core::dimension2d<int32_t> size = driver_->getCurrentRenderTargetSize();
    if (!(target->getViewport() == lumora::core::recti(0, 0, size.Width, size.Height))) return false;
    const detail::driver::SRenderState& frame = driver_->getRenderState();
    if (frame.is(detail::driver::ScissorEnable) || frame.get(detail::driver::ColorMask) != kAllChannels)
        return false;
    const renderpass::SRenderState& pass = data.material->getEffectiveTechnique()->Passes[0].RenderState;
    return !pass.is(renderpass::DepthTestEnable) && !pass.is(renderpass::StencilTestEnable);
}

// Uses the transforms in force at flush time. The whole vertex array is passed because the indices
// count from its start.
void BufferedRenderer::recordOccluders() {
    const lumora::core::matrix4 toClip = driver_->getTransform(ETS_PROJECTION) *
                                         driver_->getTransform(ETS_VIEW) * driver_->getTransform(ETS_WORLD);
    occluders_.add(vertices_.data(), &indices_[batch_.firstIndex], batch_.indexCount,
                   batch_.primitive == kTriangleStrip, toClip);
}

// Draws the batch and empties it. The order inside matters: parameters first, since they choose
// the technique, then the blending test, which depends on that choice.
void BufferedRenderer::flush() {
    if (batch_.vertexCount == 0 || !streams_ || !vertexBuffer_ || !indexBuffer_) return;
    // Glyph caches are unlocked before the draw, as the batch may use their textures.
    for (TextureCache* cache : glyphCaches_)
        if (cache) cache->unlock();
    if (debugMode_) prepareDebugMaterial();
    MaterialData& data = debugMode_ ? slots_[SLOT_DEBUG] : drawingSlot();
    if (data.material) {
        setDrawParameters(data);
        // The arrays are handed over again for each draw, since grow() may have moved them; the
        // sizes cover the full capacity, not just the queued part.
        vertexBuffer_->resetClientData(uint32_t(sizeof(Vertex) * capacity_), vertices_.data(), false, false);
        vertexBuffer_->markDirty(0);
        indexBuffer_->resetClientData(uint32_t(sizeof(uint16_t) * capacity_ * kIndicesPerVertex),
                                      indices_.data(), false, false);
        indexBuffer_->markDirty(0);
        streams_->setVertexCount(uint32_t(batch_.firstVertex + batch_.vertexCount));
        CPrimitiveStream primitives;
        primitives.indexBuffer = indexBuffer_;
        primitives.indexOffset = uint32_t(batch_.firstIndex * sizeof(uint16_t));
        primitives.indexCount = uint32_t(batch_.indexCount);
        primitives.firstVertex = uint32_t(batch_.firstVertex);
        primitives.endVertex = uint32_t(batch_.firstVertex + batch_.vertexCount);
        primitives.indexType = EIT_16BIT;
        primitives.primitiveType = batch_.primitive;
        const bool unblended = replacesTarget(data);
        // Only unblended batches count as occluders: a translucent one would let what lies behind
        // show through.
        if (unblended && occluders_.isRecording() && drawsStraightOntoTheScreen(data)) recordOccluders();
        if (unblended) setBlending(data, false);
        driver_->setMaterial(data.material, nullptr);
        driver_->draw(streams_, primitives, nullptr, nullptr);
        // Blending goes back on because the render state is shared by later draws;
        // replacesTarget() accepted the batch only with blending on, so this restores the earlier
        // value.
        if (unblended) setBlending(data, true);
    }
    // Also reached when there is no material, in which case the queued geometry is dropped without
    // being drawn.
    batch_.firstVertex = batch_.firstIndex = 0;
    batch_.vertexCount = batch_.indexCount = 0;
}

// Discards queued geometry instead of drawing it: the batch is emptied first, so the flush inside
// clearAdditiveColor() finds nothing. The normal slot's current technique then returns to blended,
// filled drawing without depth or stencil tests.
void BufferedRenderer::reset() {
    batch_ = Batch();
    if (hasAdditive_) clearAdditiveColor();
    driver_->setColorMask(kAllChannels);
    const MaterialData& normal = slots_[SLOT_NORMAL];
    const STechnique* technique = normal.material ? normal.material->getEffectiveTechnique() : nullptr;
    if (!technique || !technique->PassCount) return;
    renderpass::SRenderState state = technique->Passes[0].RenderState;
    state.set(renderpass::BlendEnable, 1);
    state.set(renderpass::DepthTestEnable, 0);
    state.set(renderpass::PolygonMode, EPM_FILL);
    state.set(renderpass::SecondPolygonMode, EPM_FILL);
    state.set(renderpass::StencilTestEnable, 0);
    normal.renderer->setRenderState(normal.material->getOwnTechnique(), 0, state);
}

// Draws what still needs the texture, then removes it from every material as well, since a
// material keeps its parameter until it is set again.
void BufferedRenderer::clearTextures() {
    if (texture_) flush();
    texture_.reset();
    glyphTexture_.reset();
    for (MaterialData& data : slots_) {
        if (!data.material) continue;
        data.material->setParameter(data.texture, 0, static_cast<ITexture*>(nullptr));
        // Goes back to the base technique, the one techniqueFor() gives for no texture.
        chooseTechnique(data, data.technique);
    }
}

// The pending batch must be drawn first, since flush() looks up the material through activeSlot_.
void BufferedRenderer::setActiveSlot(int slot) {
    if (slot == activeSlot_) return;
    flush();
    activeSlot_ = slot;
}

// Ignored while the mask slot is active, so content drawn as a mask keeps that slot. Inside an
// effect, normal mode uses SLOT_EFFECT_NORMAL; other modes keep their own slot.
void BufferedRenderer::setBlendMode(int mode, int maskLevel, int effectDepth) {
    if (activeSlot_ == SLOT_MASK) return;
    const int slot = effectDepth > 0 && mode == SLOT_NORMAL ? SLOT_EFFECT_NORMAL : mode;
    if (slot < 0 || slot >= SLOT_COUNT) return;
    // Under a mask, the depth test is taken off the old slot before the switch and put on the new
    // one after it. The flush comes first so that queued geometry is still drawn masked.
    if (maskLevel > 0) {
        flush();
        applyMaskState(MASK_NONE);
    }
    setActiveSlot(slot);
    if (maskLevel > 0) applyMaskState(MASK_TEST);
}

// Masks are kept in the depth buffer. Submitting writes depth with all colour channels closed, and
// testing draws only where the depth is equal, without writing it. MASK_NONE turns both depth
// settings off and leaves blending as it was. This does not flush, so a caller must do so before
// changing state under a queued batch.
void BufferedRenderer::applyMaskState(int state) {
    if (state != MASK_NONE && state != MASK_SUBMIT && state != MASK_TEST) return;
    MaterialData& data = drawingSlot();
    const STechnique* technique = data.material ? data.material->getEffectiveTechnique() : nullptr;
    if (technique && technique->PassCount) {
        renderpass::SRenderState renderState = technique->Passes[0].RenderState;
        renderState.set(renderpass::DepthTestEnable, state != MASK_NONE);
        renderState.set(renderpass::DepthWriteEnable, state == MASK_SUBMIT);
        if (state == MASK_SUBMIT) renderState.set(renderpass::DepthFunction, ECF_LEQUAL);
        if (state == MASK_TEST) renderState.set(renderpass::DepthFunction, ECF_EQUAL);
        if (state != MASK_NONE) renderState.set(renderpass::BlendEnable, state == MASK_TEST);
        data.renderer->setRenderState(data.material->getOwnTechnique(), 0, renderState);
    }
    driver_->setColorMask(state == MASK_SUBMIT ? 0 : kAllChannels);
}

// Setting the same texture again keeps the batch open, which lets successive shapes share one
// draw.
void BufferedRenderer::setTexture(ITexture* texture) {
    if (texture == texture_.get()) return;
    flush();
    texture_ = texture;
}

// Flushes when no colour was set before, or when the new one differs by more than the tolerance.
void BufferedRenderer::setAdditiveColor(const SColorf& color) {
    if (!hasAdditive_ || !sameColour(color, additive_)) flush();
    additive_ = color;
    hasAdditive_ = true;
}

void BufferedRenderer::clearAdditiveColor() {
    flush();
    hasAdditive_ = false;
}

// Both planes are held until replaced, and passing null for either stops them being set on later
// draws.
void BufferedRenderer::setVideoTextures(ITexture* cb, ITexture* cr) {
    flush();
    videoCb_ = cb;
    videoCr_ = cr;
}

void BufferedRenderer::setDisplacementFilter(const Filter& filter, ITexture* map, ITexture* source,
                                             const Rect& texels, const Rect& frame,
                                             const lumora::core::recti& viewport) {
    displacement_.map = map;
    displacement_.component[0] = filter.componentX;
    displacement_.component[1] = filter.componentY;
    const float frameWidth = frame.xMax - frame.xMin;
    const float frameHeight = frame.yMax - frame.yMin;
    const float sourceWidth = source ? float(source->getWidth()) : 1;
    const float sourceHeight = source ? float(source->getHeight()) : 1;
    // Source texels covered by the frame's width: a frame 200 wide in a viewport 400 wide over a
    // 256 texel source gives 200 / (400 / 256) = 128. The map point is divided by this to become a
    // texture coordinate.
    const float fx = frameWidth / (float(viewport.getWidth()) / sourceWidth);
    const float fy = frameHeight / (float(viewport.getHeight()) / sourceHeight);
    displacement_.mapPoint[0] = filter.mapPointX / fx + texels.xMin;
    displacement_.mapPoint[1] = filter.mapPointY / fy + texels.yMin;
    // The displacement becomes a fraction of the frame: a scale of 20 over a width of 200 is 0.1.
    displacement_.scale[0] = filter.scaleX / frameWidth;
    displacement_.scale[1] = filter.scaleY / frameHeight;
    const float mapWidth = map ? float(map->getWidth()) : 1;
    const float mapHeight = map ? float(map->getHeight()) : 1;
    // Converts source coordinates to map coordinates: 128 texels over a map 64 wide at scale 2
    // gives 128 / (2 x 64) = 1. The frame, viewport, map sizes and filter map scales must not be
    // zero.
    displacement_.mapScale[0] = fx / (filter.mapScaleX * mapWidth);
    displacement_.mapScale[1] = fy / (filter.mapScaleY * mapHeight);
    setActiveSlot(SLOT_DISPLACEMENT);
}

// The values are read only while SLOT_COLOR_MATRIX is active, when setDrawParameters() passes them
// to the material.
void BufferedRenderer::setColorMatrix(const lumora::core::matrix4& matrix, const SColorf& offset) {
    colorMatrix_ = matrix;
    colorOffset_ = offset;
}

} // namespace plume
