// render_handler_lumora, part: effects drawn into offscreen targets and composited back through their
// filters.
#include "plume/base/Rect.h"
#include "plume/render/BitmapInfoImpl.h"
#include "plume/render/Effect.h"
#include "plume/render/HandlerConstants.h"
#include "plume/render/RenderHandlerLumora.h"

#include "lumora/video/IVideoDriver.h"

#include <algorithm>

namespace plume {

namespace {

using namespace lumora::video;

constexpr float kBlurStep = 6.5f;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Maps a blur amount to the size the shader material gets: 14 gives 13 / 6.5 = 2, and amounts of 1
// or less give 0.
float blurSize(float blur) {
    return std::max((blur - 1) / kBlurStep, 0.0f);
}

} // namespace

// Makes just the targets that are missing, so those handed to the constructor stay in use. A
// second target made here copies the first one's size, because the two swap roles in postProcess
// while endEffect computes one set of texture coordinates for both.
void render_handler_lumora::makeEffectTargets() {
    for (int i = 0; i < 2; ++i) {
        if (effectTargets_[i]) continue;
        BitmapInfo::Params target;
        target.kind = BitmapInfo::KIND_RENDER_TARGET;
        target.width = target.imageWidth = i ? effectTargets_[0]->getInternalWidth() : kEffectTargetSide;
        target.height = target.imageHeight = i ? effectTargets_[0]->getInternalHeight() : kEffectTargetSide;
        effectTargets_[i] = new BitmapInfoImpl(driver_.get(), target);
    }
}

// Works on the current render target, so the target has to be pushed first. It overwrites the
// driver's clear colour, which beginEffect saves beforehand and endEffect restores.
void render_handler_lumora::clearTarget() {
    setViewport(viewport_);
    driver_->setColorMask(0xF);
    driver_->setClearColor(SColor(0, 0, 0, 0));
    driver_->clearBuffers(ECB_COLOR | ECB_DEPTH | ECB_STENCIL);
}

void render_handler_lumora::beginEffect() {
    // Nested effects share the outermost one's target: with two begins, the second just raises the
    // depth to 2 and the first end lowers it to 1. The filters that run are those given to the
    // last end.
    if (effectDepth_++ > 0) return;
    // Batches still pending belong to the outer target and must be drawn before another one is
    // pushed.
    renderer_.flush();
    renderer_.setActiveSlot(SLOT_EFFECT_NORMAL);
    makeEffectTargets();
    BitmapInfoImpl* target = effectTargets_[0].get();
    if (!target->getRenderTarget() || !effectTargets_[1]->getRenderTarget()) return;
    if (viewport_.getWidth() > target->getInternalWidth())
        viewport_.LowerRightCorner.X = viewport_.UpperLeftCorner.X + target->getInternalWidth();
    if (viewport_.getHeight() > target->getInternalHeight())
        viewport_.LowerRightCorner.Y = viewport_.UpperLeftCorner.Y + target->getInternalHeight();
    // Set only once both targets exist. A null source_ is how endEffect knows that nothing was
    // pushed and nothing may be popped.
    source_ = target;
    savedClearColor_ = driver_->getRenderState().ClearColor;
    driver_->pushRenderTarget(target->getRenderTarget());
    clearTarget();
}

void render_handler_lumora::drawQuad(const Rect& positions, const Rect& texels, uint32_t color) {
    growScratch(4);
    const float xs[2] = {positions.xMin, positions.xMax};
    const float ys[2] = {positions.yMin, positions.yMax};
    const float us[2] = {texels.xMin, texels.xMax};
    const float vs[2] = {texels.yMin, texels.yMax};
    for (int i = 0; i < 4; ++i) {
        Vertex& vertex = scratch_[i];
        // Bit 0 of i picks the x side and bit 1 the y side, so vertex 1 is (xMax, yMin) and vertex
        // 2 is (xMin, yMax). drawBitmap uses the same order with kQuadIndices.
        vertex.x = xs[i & 1];
        vertex.y = ys[i >> 1];
        vertex.z = 0;
        vertex.u = us[i & 1];
        vertex.v = vs[i >> 1];
        vertex.r = uint8_t(color);
        vertex.g = uint8_t(color >> 8);
        vertex.b = uint8_t(color >> 16);
        vertex.a = uint8_t(color >> 24);
    }
    renderer_.queueIndexedTriangles(scratch_.data(), 4, kQuadIndices, kQuadIndexCount);
}

// Runs one filter pass: draws source_ into the other target and makes that one the new source_, so
// a pass does not read the texture it writes. The caller must have set the slot and the filter's
// parameters already.
void render_handler_lumora::postProcess(const Rect& source, const Rect& texels) {
    BitmapInfoImpl* destination =
        source_ == effectTargets_[0].get() ? effectTargets_[1].get() : effectTargets_[0].get();
    driver_->pushRenderTarget(destination->getRenderTarget());
    clearTarget();
    ITexture* texture = source_->getTexture();
    for (uint32_t axis = 0; texture && axis < kWrapAxes; ++axis)
        texture->setWrap(axis, kWrapClamp);
    renderer_.setTexture(texture);
    drawQuad(source, texels, kOpaqueWhite);
    // The quad has to be drawn while the destination is current; left in the batch, it would land
    // in the outer target. The flush also frees the caller to change filter parameters for the
    // next pass.
    renderer_.flush();
    driver_->popRenderTarget();
    source_ = destination;
}

void render_handler_lumora::endEffect(const Effect& effect, const Rect& bounds) {
    // An end without a begin is ignored, and an inner end just lowers the depth.
    if (effectDepth_ == 0 || --effectDepth_ > 0) return;
    renderer_.flush();
    if (!source_) {
        // No target could be made: the content was drawn in place.
        renderer_.setActiveSlot(SLOT_NORMAL);
        return;
    }
    driver_->popRenderTarget();

    // Blurs spread the content, so the area grows by the amounts of each one, added up: x from 100
    // to 200 with two blurs of 10 becomes 80 to 220.
    Rect source = bounds;
    for (const Filter& filter : effect.filters) {
        if (filter.kind != Filter::BLUR || (filter.blurX <= 1 && filter.blurY <= 1)) continue;
        source.xMin -= filter.blurX;
        source.xMax += filter.blurX;
        source.yMin -= filter.blurY;
        source.yMax += filter.blurY;
    }
    const BitmapInfoImpl* first = effectTargets_[0].get();
    // Converts frame units to the part of the target the viewport covers. With a viewport 512
    // wide, a target 1024 wide and a frame 400 wide starting at 0, x 200 maps to 0.25.
    const float scaleX = float(viewport_.getWidth()) / first->getInternalWidth() / frameWidth_;
    const float scaleY = float(viewport_.getHeight()) / first->getInternalHeight() / frameHeight_;
    Rect texels;
    texels.xMin = scaleX * (source.xMin - frameX0_);
    texels.xMax = scaleX * (source.xMax - frameX0_);
    texels.yMin = scaleY * (source.yMin - frameY0_);
    texels.yMax = scaleY * (source.yMax - frameY0_);

    const Rect frame{frameX0_, frameX0_ + frameWidth_, frameY0_, frameY0_ + frameHeight_};
    for (const Filter& filter : effect.filters) {
        if (filter.kind == Filter::DISPLACEMENT_MAP) {
            if (filter.mapBitmap) filter.mapBitmap->layout();
            renderer_.setDisplacementFilter(filter,
                                            filter.mapBitmap ? filter.mapBitmap->getTexture() : nullptr,
                                            effectTargets_[0]->getTexture(), texels, frame, viewport_);
            postProcess(source, texels);
        } else if (filter.kind == Filter::COLOR_MATRIX) {
            // The first 16 values are the factors of the matrix, the last four the colour that
            // goes with it.
            lumora::core::matrix4 matrix;
            for (int i = 0; i < 16; ++i)
                matrix[i] = filter.colorMatrix[i];
            renderer_.setColorMatrix(matrix, SColorf(filter.colorMatrix[16], filter.colorMatrix[17],
                                                     filter.colorMatrix[18], filter.colorMatrix[19]));
            renderer_.setActiveSlot(SLOT_COLOR_MATRIX);
            postProcess(source, texels);
        } else if (filter.kind == Filter::BLUR) {
            if (filter.blurX > 1) {
                renderer_.setBlurSize(blurSize(filter.blurX));
                renderer_.setActiveSlot(SLOT_BLUR_H);
                // With both axes blurred, the horizontal pass runs here and the vertical one in
                // the shared call below. blurX 14 and blurY 27 give a first pass of size 2 and a
                // second of size 4.
                if (filter.blurY > 1) {
                    postProcess(source, texels);
                    renderer_.setBlurSize(blurSize(filter.blurY));
                    renderer_.setActiveSlot(SLOT_BLUR_V);
                }
            } else {
                renderer_.setBlurSize(blurSize(filter.blurY));
                renderer_.setActiveSlot(SLOT_BLUR_V);
            }
            postProcess(source, texels);
        }
    }
    // The result goes back into the outer target.
    renderer_.setActiveSlot(SLOT_EFFECT_COMPOSITE);
    ITexture* texture = source_->getTexture();
    for (uint32_t axis = 0; texture && axis < kWrapAxes; ++axis)
        texture->setWrap(axis, kWrapClamp);
    renderer_.setTexture(texture);
    drawQuad(source, texels, kOpaqueWhite);
    // Drawn before the slot changes back, so that the quad is composited with the effect slot.
    renderer_.flush();

    renderer_.setActiveSlot(SLOT_NORMAL);
    source_ = nullptr;
    driver_->setClearColor(savedClearColor_);
    viewport_ = saved_.viewport;
    setViewport(viewport_);
}

} // namespace plume
