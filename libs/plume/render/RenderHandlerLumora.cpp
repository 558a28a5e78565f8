/*
 * Turns drawing calls into coloured, textured vertices for the batching renderer_. beginDisplay
 * saves the driver's transforms, viewport, batching option and render state and installs its own;
 * endDisplay puts them back, so drawing belongs between the two. Style calls capture the colour
 * transform current at that moment. The draw calls then build their vertices in the shared
 * scratch_ buffer, project them and, except for lines, pass them to the mask intersection before
 * queueing them. Lines bypass the batch and are drawn at once.
 */
#include "plume/render/RenderHandlerLumora.h"
#include "plume/render/HandlerConstants.h"
#include "plume/render/TesselatorAccepter.h"

#include "plume/base/Color.h"
#include "plume/base/Rect.h"
#include "plume/player/PlayerContext.h"
#include "plume/render/BitmapInfoImpl.h"
#include "plume/render/RenderCache.h"
#include "plume/text/GlyphTextureCache.h"

#include "lumora/video/IVideoDriver.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <GL/glu.h>

#include <cmath>

namespace plume {

namespace {

using namespace lumora::video;

constexpr int kWhiteSide = 8;

// Looks at the additive part of each channel. Negative additions do not count, so a transform that
// just darkens by subtraction yields false.
bool anyAddAbove0(const CxForm& cxform) {
    for (const auto& channel : cxform.m)
        if (channel[1] > 0) return true;
    return false;
}

void setWrap(ITexture* texture, uint32_t mode) {
    if (!texture) return;
    for (uint32_t axis = 0; axis < kWrapAxes; ++axis)
        texture->setWrap(axis, mode);
}

// Applies the 2D matrix to x and y; z is passed through, which lets callers put the mask depth
// there.
void place(Vertex& vertex, const Matrix& m, float x, float y, float z) {
    vertex.x = m.a * x + m.b * y + m.tx;
    vertex.y = m.c * x + m.d * y + m.ty;
    vertex.z = z;
}

} // namespace

render_handler_lumora::render_handler_lumora(const InitializationParameters& params, const char* effectsFile)
    : driver_(params.driver), renderer_(params.driver) {
    scratchBuffer_ = driver_->createBuffer(EBT_VERTEX, EBU_DYNAMIC, 0, nullptr, false);
    scratchStreams_ = BufferedRenderer::makeVertexStreams(scratchBuffer_);
    growScratch(kScratchVertices);
    // This winding rule keeps regions wound at least twice in either direction. Where two outlines
    // of the same direction overlap the winding is 2, while the parts covered by one alone have 1
    // and drop out, which leaves the intersection.
    maskTessellator_.reset(new TesselatorAccepter(TesselatorAccepter::STRIP, GLU_TESS_WINDING_ABS_GEQ_TWO));

    // An opaque texture lets solid fills take the same textured path as bitmap fills:
    // fillStyleColor uses it as their bitmap.
    uint8_t white[kWhiteSide * kWhiteSide];
    for (uint8_t& texel : white)
        texel = kOpaque;
    BitmapInfo::Params whiteParams;
    whiteParams.kind = BitmapInfo::KIND_ALPHA;
    whiteParams.width = whiteParams.imageWidth = kWhiteSide;
    whiteParams.height = whiteParams.imageHeight = kWhiteSide;
    whiteParams.alpha = white;
    white_ = new BitmapInfoImpl(params.driver, whiteParams);

    renderer_.createBlendModeMaterials(effectsFile);
    // The layout comes before the texture is asked for, as in the other places that draw a bitmap.
    white_->layout();
    renderer_.setWhiteTexture(white_->getTexture());

    const struct {
        IRenderTarget* target;
        ITexture* texture;
    } given[] = {{params.renderTarget1, params.texture1}, {params.renderTarget2, params.texture2}};
    for (int i = 0; i < 2; ++i) {
        // A host target is used when it comes with its texture. The same target given twice is
        // taken once, since a filter pass would otherwise read and write one surface;
        // makeEffectTargets fills a slot left empty.
        if (!given[i].target || !given[i].texture || (i == 1 && given[1].target == given[0].target)) continue;
        BitmapInfo::Params target;
        target.kind = BitmapInfo::KIND_RENDER_TARGET;
        target.width = target.imageWidth = int(given[i].texture->getWidth());
        target.height = target.imageHeight = int(given[i].texture->getHeight());
        target.renderTarget = given[i].target;
        target.texture = given[i].texture;
        effectTargets_[i] = new BitmapInfoImpl(params.driver, target);
    }
}

render_handler_lumora::~render_handler_lumora() = default;

void render_handler_lumora::setContext(PlayerContext* context) {
    context_ = context;
    TextureCache* deviceGlyphs = context ? context->getGlyphCache() : nullptr;
    // Passed on even when null, so that the renderer does not keep the caches of a previous
    // context.
    renderer_.setGlyphCaches(deviceGlyphs, context ? context->getBitmapGlyphCache() : nullptr);
    if (!context) return;
    BitmapInfo* atlas = deviceGlyphs ? deviceGlyphs->texture() : nullptr;
    renderer_.setGlyphTexture(atlas ? atlas->getTexture() : nullptr);
}

BitmapInfo* render_handler_lumora::createBitmapInfo(const BitmapInfo::Params& params) {
    return new BitmapInfoImpl(driver_.get(), params);
}

BitmapInfo::Params render_handler_lumora::createBitmapInfoParams(ITexture* texture) {
    BitmapInfo::Params params;
    if (!texture) return params;
    params.kind = BitmapInfo::KIND_TEXTURE;
    params.width = int(texture->getWidth());
    params.height = int(texture->getHeight());
    params.texture = texture;
    return params;
}

// Applies to whichever target is current and does nothing without one. After a push or pop the
// viewport therefore has to be set again for the new target.
void render_handler_lumora::setViewport(const lumora::core::recti& viewport) {
    IRenderTarget* target = driver_->getCurrentRenderTarget();
    if (target) target->setViewport(viewport);
}

void render_handler_lumora::beginDisplay(const Color&, int viewportX, int viewportY, int viewportWidth,
                                         int viewportHeight, float x0, float x1, float y0, float y1) {
    frameX0_ = x0;
    frameY0_ = y0;
    // The frame size is kept positive even if the edges come in reverse order; the signed
    // differences are used for the view matrix below.
    frameWidth_ = std::fabs(x1 - x0);
    frameHeight_ = std::fabs(y1 - y0);
    // Everything is saved before the first change, because endDisplay restores exactly these
    // values.
    for (uint32_t kind = 0; kind < ETS_COUNT; ++kind)
        saved_.transforms[kind] = driver_->getTransform(E_TRANSFORMATION_STATE(kind));
    IRenderTarget* target = driver_->getCurrentRenderTarget();
    saved_.viewport = target ? target->getViewport() : lumora::core::recti();
    saved_.batching = driver_->isOptionOn(EDO_BATCHING);
    saved_.renderState = driver_->getRenderState();

    viewport_ =
        lumora::core::recti(viewportX, viewportY, viewportX + viewportWidth, viewportY + viewportHeight);
    setViewport(viewport_);
    renderer_.reset();
    driver_->setOption(EDO_BATCHING, false);
    resetMasks();
    displayTarget_ = target;
    displayDepthCleared_ = false;

    lumora::core::matrix4 view;
    // Scales and shifts the frame to the range -1 to 1, so x0 must differ from x1 and y0 from y1.
    // With x from 0 to 800, view[0] is 0.0025 and view[12] is -1, which takes x 600 to 0.5. The
    // projection then negates y, so y0 ends up at +1.
    view[0] = 2 / (x1 - x0);
    view[5] = 2 / (y1 - y0);
    view[10] = -1;
    view[12] = -(x0 + x1) / (x1 - x0);
    view[13] = -(y0 + y1) / (y1 - y0);
    view[14] = -0.0f;
    view[15] = 1;
    lumora::core::matrix4 projection;
    projection[5] = -1;
    projection[10] = -1;
    projection[14] = -0.0f;
    display_[ETS_VIEW] = view;
    display_[ETS_PROJECTION] = projection;
    display_[ETS_WORLD] = lumora::core::matrix4();
    applyDisplayTransforms();
}

// Installs the kept copies in display_ without reading driver state, so it can be repeated during
// a display after other code has changed the transforms.
void render_handler_lumora::applyDisplayTransforms() {
    for (uint32_t kind = 0; kind < ETS_COUNT; ++kind)
        driver_->setTransform(E_TRANSFORMATION_STATE(kind), display_[kind]);
}

void render_handler_lumora::endDisplay() {
    // Pending batches still need the display's transforms and viewport, so they are drawn before
    // these are replaced.
    renderer_.flush();
    for (uint32_t kind = 0; kind < ETS_COUNT; ++kind)
        driver_->setTransform(E_TRANSFORMATION_STATE(kind), saved_.transforms[kind]);
    // This reaches the current target, so targets pushed during the display must be popped by now.
    setViewport(saved_.viewport);
    driver_->setOption(EDO_BATCHING, saved_.batching);
    driver_->setRenderState(saved_.renderState);
}

void render_handler_lumora::setBlendMode(BlendMode::id mode) {
    renderer_.setBlendMode(mode, maskLevel_, effectDepth_);
}

// Works as a stack: a bitmap pushes its render target and null pops the latest one. A pushed
// target gets a viewport covering its whole internal size.
void render_handler_lumora::setTarget(BitmapInfo* bitmap) {
    if (!bitmap) {
        driver_->popRenderTarget();
        return;
    }
    IRenderTarget* target = bitmap->getRenderTarget();
    if (!target) return;
    driver_->pushRenderTarget(target);
    target->setViewport(lumora::core::recti(0, 0, bitmap->getInternalWidth(), bitmap->getInternalHeight()));
}

void render_handler_lumora::setBufferCapacity(BufferMode mode, int vertices) {
    renderer_.setBatchingMode(mode);
    renderer_.reserve(vertices);
}

void render_handler_lumora::fillStyleDisable(int side) {
    fills_[side].mode = FILL_NONE;
}

void render_handler_lumora::fillStyleColor(int side, const Color& color) {
    FillStyle& fill = fills_[side];
    fill.bitmap = white_.get();
    fill.bitmapMatrix = Matrix();
    // A copy is taken and clamped, so cxform_ itself stays unchanged and a later setCxForm does
    // not alter a style already set.
    fill.cxform = cxform_;
    fill.cxform.clamp();
    fill.hasAdditive = anyAddAbove0(fill.cxform);
    fill.color = packColor(cxform_.transform(color));
    fill.mode = FILL_COLOR;
}

void render_handler_lumora::fillStyleBitmap(int side, BitmapInfo* bitmap, const Matrix& matrix,
                                            BitmapWrapMode wrap) {
    FillStyle& fill = fills_[side];
    fill.mode = wrap == WRAP_REPEAT ? FILL_BITMAP_REPEAT : FILL_BITMAP_CLAMP;
    fill.bitmap = bitmap;
    fill.bitmapMatrix = matrix;
    fill.cxform = cxform_;
    fill.cxform.clamp();
    Color multiply;
    uint8_t* channels[CxForm::kChannels] = {&multiply.r, &multiply.g, &multiply.b, &multiply.a};
    for (int i = 0; i < CxForm::kChannels; ++i)
        *channels[i] = uint8_t(fill.cxform.m[i][0] * kOpaque);
    fill.color = packColor(multiply);
    fill.hasAdditive = anyAddAbove0(fill.cxform);
}

void render_handler_lumora::lineStyleColor(const Color& color) {
    lineColor_ = packColor(cxform_.transform(color));
    lineEnabled_ = true;
}

// Grows the shared vertices and does not shrink them. Growing resets their whole content and may
// move the memory, so call it before filling vertices and take pointers into scratch_ afterwards.
void render_handler_lumora::growScratch(int count) {
    if (count <= scratch_.size()) return;
    scratch_.resize(count);
    for (Vertex& vertex : scratch_)
        vertex = Vertex();
}

// Sets the renderer state one fill needs. The additive colour persists in the renderer from fill
// to fill, so a fill without one has to clear what an earlier fill left behind.
void render_handler_lumora::applyFillTexture(const FillStyle& fill) {
    if (fill.hasAdditive) {
        const float toUnit = 1.0f / kOpaque;
        renderer_.setAdditiveColor(SColorf(fill.cxform.m[0][1] * toUnit, fill.cxform.m[1][1] * toUnit,
                                           fill.cxform.m[2][1] * toUnit, fill.cxform.m[3][1] * toUnit));
    } else if (renderer_.hasAdditiveColor()) {
        renderer_.clearAdditiveColor();
    }
    if (!fill.bitmap) {
        renderer_.setTexture(nullptr);
        return;
    }
    fill.bitmap->layout();
    ITexture* texture = fill.bitmap->getTexture();
    renderer_.setTexture(texture);
    // Colour fills leave the shared white texture's wrap mode alone; their texture coordinates are
    // all 0.
    if (fill.mode != FILL_COLOR)
        setWrap(texture, fill.mode == FILL_BITMAP_REPEAT ? kWrapRepeat : kWrapClampToEdge);
}

// Builds the transformed, coloured and projected vertices of a fill in scratch_. False means there
// is nothing to draw, and it is returned before scratch_ or the renderer is touched. Fill side 0
// is the one read here.
bool render_handler_lumora::makeFillVertices(const float* points, int count, const EdgeAA* edges) {
    const FillStyle& fill = fills_[0];
    if (fill.mode == FILL_NONE || count <= 0) return false;
    // With alpha factor and alpha addition both 0, no texel could show.
    if (fill.cxform.m[3][0] == 0 && fill.cxform.m[3][1] == 0) return false;
    if (fill.mode == FILL_COLOR && (fill.color >> 24) == 0) return false;
    // Without rotation or skew an axis-aligned fill's edges fall on pixels: no fading strip is needed.
    if (edges && edges->allEdges && matrix_.b == 0 && matrix_.c == 0 && transformDepth() == 0) return false;
    growScratch(count + 2);
    applyFillTexture(fill);
    const bool bitmap = fill.mode != FILL_COLOR && fill.bitmap;
    // Texture coordinate per bitmap pixel: with a scale of 0.5 and a width of 100, bitmap x 50
    // gives u 0.25. An empty bitmap gets 0 instead of a division by zero.
    const float scaleU =
        bitmap && fill.bitmap->getWidth() ? fill.bitmap->getScaleU() / fill.bitmap->getWidth() : 0;
    const float scaleV =
        bitmap && fill.bitmap->getHeight() ? fill.bitmap->getScaleV() / fill.bitmap->getHeight() : 0;
    const Matrix& b = fill.bitmapMatrix;
    for (int i = 0; i < count; ++i) {
        const float px = points[2 * i];
        const float py = points[2 * i + 1];
        Vertex& vertex = scratch_[i];
        place(vertex, matrix_, px, py, maskDepth_);
        setVertexColor(fill.color, vertex);
        // Texture coordinates come from the untransformed point, so the bitmap moves with the
        // shape when matrix_ changes.
        vertex.u = bitmap ? scaleU * (b.a * px + b.b * py + b.tx) : 0;
        vertex.v = bitmap ? scaleV * (b.c * px + b.d * py + b.ty) : 0;
        // Points beyond the end of the flags keep the fill's alpha.
        if (edges && size_t(i) < edges->flags.size() && edges->flags[size_t(i)] == 0) vertex.a = 0;
    }
    // Projection comes last, as it expects points already placed on the stage.
    projectVertices(scratch_.data(), count);
    return true;
}

void render_handler_lumora::drawMeshStrip(const float* points, int count) {
    if (!makeFillVertices(points, count, nullptr)) return;
    if (processMaskIntersection(scratch_.data(), count, nullptr, 0, BufferedRenderer::kTriangleStrip)) return;
    renderer_.queueBuffer(scratch_.data(), count, BufferedRenderer::kTriangleStrip);
}

void render_handler_lumora::drawTriangleList(const float* points, const EdgeAA* edges, int count,
                                             const uint16_t* indices, int indexCount) {
    if (!makeFillVertices(points, count, edges)) return;
    // Recorded ahead of the mask intersection, so the cache holds the whole mesh and each replay
    // is tested against the masks of its own time. Meshes without indices are not recorded.
    if (recording_ && indices && indexCount > 0)
        RenderCache::recordMesh(recording_, fills_[0].bitmap.get(), scratch_.data(), fills_[0].color, count,
                                indices, indexCount);
    // True means nothing is left to queue here, so the normal path is skipped.
    if (processMaskIntersection(scratch_.data(), count, indices, indexCount, BufferedRenderer::kTriangleList))
        return;
    if (indices && indexCount > 0)
        renderer_.queueIndexedTriangles(scratch_.data(), count, indices, indexCount);
    else
        renderer_.queueBuffer(scratch_.data(), count, BufferedRenderer::kTriangleList);
}

// Scales the line width by the average length of the matrix's two rows. Width 2 with a = 3, d = 1
// and no skew gives 2 * (3 + 1) / 2 = 4. Results below 1 are raised to 1, so thin lines do not
// vanish.
float render_handler_lumora::linePixelWidth() const {
    const float width = lineWidth_ *
                        (std::sqrt(matrix_.a * matrix_.a + matrix_.b * matrix_.b) +
                         std::sqrt(matrix_.c * matrix_.c + matrix_.d * matrix_.d)) /
                        2;
    return width > 1 ? width : 1;
}

void render_handler_lumora::drawLineStrip(const float* points, int count) {
    // The line goes straight to the driver, so earlier batches must be drawn first to keep the
    // painting order.
    renderer_.flush();
    if (count <= 0 || !scratchStreams_) return;
    // A line is drawn at once, with everything a fill batch of the white texture would set.
    MaterialData* data = renderer_.prepareWhiteDraw();
    if (!data) return;
    const STechnique* technique = data->material->getEffectiveTechnique();
    if (technique && technique->PassCount) {
        // A copy of the first pass's state: just the line width differs from what the material
        // already uses.
        detail::renderpass::SRenderState state = technique->Passes[0].RenderState;
        state.LineWidth = linePixelWidth();
        data->renderer->setRenderState(data->material->getOwnTechnique(), 0, state);
    }
    driver_->setMaterial(data->material, nullptr);

    growScratch(count);
    for (int i = 0; i < count; ++i) {
        Vertex& vertex = scratch_[i];
        place(vertex, matrix_, points[2 * i], points[2 * i + 1], maskDepth_);
        vertex.u = vertex.v = 0;
        setVertexColor(lineColor_, vertex);
    }
    projectVertices(scratch_.data(), count);
    // The buffer is given the scratch memory anew for each line, as growScratch may have moved it
    // since the last one. It covers all of scratch_; the vertex count set below limits the draw to
    // this line's points.
    scratchBuffer_->resetClientData(uint32_t(sizeof(Vertex) * scratch_.size()), scratch_.data(), false,
                                    false);
    scratchBuffer_->markDirty(0);
    scratchStreams_->setVertexCount(uint32_t(count));
    CPrimitiveStream primitives;
    primitives.indexCount = uint32_t(count);
    primitives.endVertex = uint32_t(count);
    // No indices are used: the strip takes the vertices in order, and indexCount carries their
    // number.
    primitives.indexType = EIT_NONE;
    primitives.primitiveType = EPT_LINE_STRIP;
    driver_->draw(scratchStreams_, primitives, nullptr, nullptr);
}

void render_handler_lumora::drawBitmap(const Matrix& matrix, BitmapInfo* bitmap, const Rect& coords,
                                       const Rect& uvCoords, const Color& color) {
    if (!bitmap) return;
    growScratch(4);
    Vertex* quad = scratch_.data();
    place(quad[0], matrix, coords.xMin, coords.yMin, maskDepth_);
    place(quad[1], matrix, coords.xMax, coords.yMin, maskDepth_);
    place(quad[2], matrix, coords.xMin, coords.yMax, maskDepth_);
    // The fourth corner follows from the other three, since an affine matrix turns a rectangle
    // into a parallelogram: (0,0), (10,0) and (0,5) give (10,5).
    quad[3].x = quad[1].x + quad[2].x - quad[0].x;
    quad[3].y = quad[1].y + quad[2].y - quad[0].y;
    quad[3].z = maskDepth_;
    // Snaps by moving the whole quad in x, which keeps its width. Of the shifts that would align
    // corner 0 or corner 3, the smaller is used: with a snap scale of 1, corners at 10.4 and 20.9
    // need -0.4 and +0.1, so the quad moves to 10.5 and 21. y is not snapped.
    if (pixelSnapping) {
        const auto offset = [this](float x) {
            return std::floor(snapScale * x + 0.5f) * inverseSnapScale - x;
        };
        const float first = offset(quad[0].x);
        const float last = offset(quad[3].x);
        const float shift = std::fabs(first) <= std::fabs(last) ? first : last;
        for (int i = 0; i < 4; ++i)
            quad[i].x += shift;
    }
    bitmap->layout();
    ITexture* texture = bitmap->getTexture();
    setWrap(texture, kWrapClamp);
    renderer_.setTexture(texture);
    const float us[4] = {uvCoords.xMin, uvCoords.xMax, uvCoords.xMin, uvCoords.xMax};
    const float vs[4] = {uvCoords.yMin, uvCoords.yMin, uvCoords.yMax, uvCoords.yMax};
    for (int i = 0; i < 4; ++i) {
        quad[i].u = us[i];
        quad[i].v = vs[i];
        // The colour is used as given; cxform_ is not applied here.
        setVertexColor(packColor(color), quad[i]);
    }
    projectVertices(quad, 4);
    if (processMaskIntersection(quad, 4, kQuadIndices, kQuadIndexCount, BufferedRenderer::kTriangleList))
        return;
    renderer_.queueIndexedTriangles(quad, 4, kQuadIndices, kQuadIndexCount);
}

void render_handler_lumora::drawVideoBitmap(const Matrix& matrix, BitmapInfo* y, BitmapInfo* cb,
                                            BitmapInfo* cr, const Rect& coords, const Rect& uvCoords,
                                            const Color& color) {
    // The picture needs its three planes; with one missing, nothing is drawn and the active slot
    // stays as it was.
    if (!y || !cb || !cr) return;
    for (BitmapInfo* plane : {y, cb, cr})
        plane->layout();
    renderer_.setTexture(y->getTexture());
    renderer_.setVideoTextures(cb->getTexture(), cr->getTexture());
    // Picks the video variant of the active blend slot, so the picture blends as a bitmap would.
    // Slots without a variant fall back to plain video, and a video slot already active is kept.
    // The range test relies on the video slots being numbered consecutively.
    const int slot = renderer_.getActiveSlot();
    int video = SLOT_VIDEO;
    if (slot == SLOT_MULTIPLY)
        video = SLOT_VIDEO_MULTIPLY;
    else if (slot == SLOT_SCREEN)
        video = SLOT_VIDEO_SCREEN;
    else if (slot == SLOT_OVERLAY)
        video = SLOT_VIDEO_OVERLAY;
    else if (slot >= SLOT_VIDEO && slot <= SLOT_VIDEO_OVERLAY)
        video = slot;
    renderer_.setActiveSlot(video);
    drawBitmap(matrix, y, coords, uvCoords, color);
    // The quad must be drawn while the video slot is active. Afterwards the normal slot is
    // current, whichever was active before.
    renderer_.flush();
    renderer_.setActiveSlot(SLOT_NORMAL);
}

bool render_handler_lumora::isVisible(const Rect& bounds) {
    return !(bounds.xMin > frameWidth_ || bounds.xMax < 0 || bounds.yMax < 0 || bounds.yMin > frameHeight_);
}

void render_handler_lumora::reset() {
    // The textures first: a pending batch is drawn then, and no material of it stays current.
    renderer_.clearTextures();
    driver_->setMaterial(nullptr, nullptr);
}

} // namespace plume
