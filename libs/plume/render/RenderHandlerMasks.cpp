/*
 * Clips drawing by nested masks kept in the depth buffer. beginSubmitMask opens a level,
 * processMaskIntersection receives its geometry, endSubmitMask switches to testing against it, and
 * disableMask drops it, so the calls nest like brackets. An outermost mask is queued by the caller
 * while its triangles are also kept; a nested one is cut against its parent's kept triangles and
 * drawn here from the result. The list of a level sits at the level minus one and has to last as
 * long as the level, because it is read again to cut inner masks and to redraw the level once they
 * end.
 */
#include "plume/render/BlendSlots.h"
#include "plume/render/HandlerConstants.h"
#include "plume/render/MaskIntersection.h"
#include "plume/render/RenderCache.h"
#include "plume/render/RenderHandlerLumora.h"
#include "plume/render/TesselatorAccepter.h"

#include "lumora/video/IVideoDriver.h"

namespace plume {

namespace {

// Every new mask level is drawn this much nearer than the one before it in the frame. The display
// transforms make a smaller z nearer on the engine's drivers, so the depth goes down.
constexpr float kMaskDepthStep = 0.001f;
// A multiple of three below the scratch size, so no queued piece ends inside a triangle.
constexpr int kMaskPieceVertices = 255;

} // namespace

void render_handler_lumora::resetMasks() {
    maskDepth_ = 0;
    maskLevel_ = 0;
    for (std::vector<float>& list : maskTriangles_)
        list.clear();
}

void render_handler_lumora::clearDepthForMasks() {
    // Under another target nothing is cleared and the flag stays unset, so the display's own first
    // mask still gets its clear.
    if (displayDepthCleared_ || driver_->getCurrentRenderTarget() != displayTarget_) return;
    driver_->clearBuffers(lumora::video::ECB_DEPTH | lumora::video::ECB_STENCIL);
    displayDepthCleared_ = true;
}

void render_handler_lumora::beginSubmitMask() {
    // Whatever is queued must be drawn before the slot and the mask state change.
    renderer_.flush();
    clearDepthForMasks();
    renderer_.setActiveSlot(SLOT_MASK);
    ++maskLevel_;
    // disableMask does not raise the depth again, so a mask begun after another has ended still
    // goes nearer: the first lies at -0.001, the second at -0.002.
    maskDepth_ -= kMaskDepthStep;
    if (int(maskTriangles_.size()) < maskLevel_) maskTriangles_.emplace_back();
    renderer_.applyMaskState(BufferedRenderer::MASK_SUBMIT);
    RenderCache::recordMask(recording_, RenderCache::BEGIN_MASK);
}

void render_handler_lumora::endSubmitMask() {
    // Nested shapes were withheld from the queue, so without this call they would never reach the
    // depth buffer.
    if (maskLevel_ > 1) renderMaskIntersection();
    renderer_.flush();
    renderer_.setActiveSlot(SLOT_NORMAL);
    renderer_.applyMaskState(BufferedRenderer::MASK_TEST);
    RenderCache::recordMask(recording_, RenderCache::END_MASK);
}

void render_handler_lumora::disableMask() {
    renderer_.flush();
    // Emptied before the level drops, as the next outermost mask appends to its list instead of
    // replacing it.
    if (maskLevel_ > 0) maskTriangles_[maskLevel_ - 1].clear();
    --maskLevel_;
    renderer_.applyMaskState(BufferedRenderer::MASK_NONE);
    RenderCache::recordMask(recording_, RenderCache::DISABLE_MASK);
    if (maskLevel_ <= 0) return;
    // The outer level again, nearer than everything so far, so what follows is clipped by it.
    renderer_.applyMaskState(BufferedRenderer::MASK_SUBMIT);
    renderMaskIntersection();
    renderer_.applyMaskState(BufferedRenderer::MASK_TEST);
}

bool render_handler_lumora::processMaskIntersection(const Vertex* v, int n, const uint16_t* indices,
                                                    int indexCount, uint16_t primitive) {
    if (maskLevel_ < 1 || renderer_.getActiveSlot() != SLOT_MASK || n < 3) return false;
    maskScratch_.clear();
    auto add = [this](const Vertex& p) {
        maskScratch_.push_back(p.x);
        maskScratch_.push_back(p.y);
    };
    // A strip of 5 vertices is spread into 3 separate triangles, 9 points.
    if (primitive == BufferedRenderer::kTriangleStrip) {
        for (int i = 0; i + 2 < n; ++i) {
            add(v[i]);
            add(v[i + 1]);
            add(v[i + 2]);
        }
    } else if (indices) {
        for (int i = 0; i + 2 < indexCount; i += 3)
            for (int k = 0; k < 3; ++k)
                if (indices[i + k] < n) add(v[indices[i + k]]);
    } else {
        for (int i = 0; i + 2 < n; i += 3)
            for (int k = 0; k < 3; ++k)
                add(v[i + k]);
    }
    std::vector<float>& level = maskTriangles_[maskLevel_ - 1];
    if (maskLevel_ == 1) {
        level.insert(level.end(), maskScratch_.begin(), maskScratch_.end());
        return false;
    }
    // One triangle is six floats. Out-of-range indices are skipped above and can leave a partial
    // one, so 16 floats are cut to 12.
    if (maskScratch_.size() % 6 != 0) maskScratch_.resize(maskScratch_.size() / 6 * 6);
    // The parent's list was itself cut by its own parent, so cutting against that one level is
    // enough at any nesting.
    intersectMaskTriangles(maskTessellator_.get(), maskScratch_, maskTriangles_[maskLevel_ - 2], &level);
    return true;
}

void render_handler_lumora::renderMaskIntersection() {
    renderer_.setTexture(renderer_.getWhiteTexture());
    growScratch(kScratchVertices);
    const std::vector<float>& level = maskTriangles_[maskLevel_ - 1];
    const int points = int(level.size() / 2);
    int queued = 0;
    for (int i = 0; i < points; ++i) {
        Vertex& vertex = scratch_[queued++];
        vertex = Vertex();
        vertex.r = vertex.g = vertex.b = vertex.a = kOpaque;
        vertex.x = level[2 * i];
        vertex.y = level[2 * i + 1];
        vertex.z = maskDepth_;
        // A list of 600 points goes out as pieces of 255, 255 and 90; an empty list queues
        // nothing.
        if (queued == kMaskPieceVertices || i + 1 == points) {
            renderer_.queueBuffer(scratch_.data(), queued, BufferedRenderer::kTriangleList);
            queued = 0;
        }
    }
    renderer_.flush();
}

} // namespace plume
