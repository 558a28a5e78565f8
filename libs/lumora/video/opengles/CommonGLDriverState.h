/*
 * Sends render state to GL while avoiding calls that would change nothing. Two records hold what
 * was last applied, one for the driver state and one for the pass state; the apply methods compare
 * the requested record with its applied one, send the differences and then copy it over.
 * restoreRenderState goes the other way and sends the applied records without comparing, for when
 * GL no longer holds them. The records are right only as long as state changes go through these
 * methods.
 */
#pragma once
// Applying the two render-state records to GL against what GL holds, and sending it all again.
// Included by CommonGLDriver.h.

#include <GLES2/gl2.h>

namespace lumora {
namespace video {

namespace detail {

// This table and the ones below are indexed with the raw field value of a state record, without a
// range check, so their order has to match the engine's enumerations. Here the values 5 to 7 fall
// back to GL_FUNC_ADD.
constexpr uint32_t kGLBlendEquations[] = {GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT,
                                          0x8007,      0x8008,           GL_FUNC_ADD,
                                          GL_FUNC_ADD, GL_FUNC_ADD};
constexpr uint32_t kGLBlendFactors[] = {GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_CONSTANT_COLOR,
                                        GL_ONE_MINUS_CONSTANT_COLOR,
                                        GL_CONSTANT_ALPHA,
                                        GL_ONE_MINUS_CONSTANT_ALPHA,
                                        GL_SRC_ALPHA_SATURATE,
                                        GL_ZERO};
constexpr uint32_t kGLCompareFunctions[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                            GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
// The wrapping form follows its plain form: 3 is GL_INCR, 4 is GL_INCR_WRAP, 5 is GL_DECR.
constexpr uint32_t kGLStencilOperations[] = {GL_KEEP,      GL_ZERO, GL_REPLACE,   GL_INCR,
                                             GL_INCR_WRAP, GL_DECR, GL_DECR_WRAP, GL_INVERT};
constexpr uint32_t kGLCullFaces[] = {GL_BACK, GL_FRONT, GL_FRONT_AND_BACK, GL_BACK};

// Positions in boundBuffers_, which bindBuffer() indexes by buffer type.
constexpr uint32_t kArrayBufferSlot = 0;
constexpr uint32_t kElementBufferSlot = 1;

// glClearColor and glBlendColor take a colour as four floats of 0 to 1.
template <typename Call> void sendColor(Call call, const SColor& color) {
    call(color.r * kColorScale, color.g * kColorScale, color.b * kColorScale, color.a * kColorScale);
}

} // namespace detail

// Called through final(), so a driver with other blend equations can put its own version in place;
// the same holds for getGLStencilOperation().
template <class Final, class Set> void CCommonGLDriver<Final, Set>::sendBlendEquation(uint32_t equation) {
    gl_.BlendEquation(detail::kGLBlendEquations[equation]);
}

template <class Final, class Set>
uint32_t CCommonGLDriver<Final, Set>::getGLStencilOperation(uint32_t operation) const {
    return detail::kGLStencilOperations[operation];
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::sendFrontFace() {
    // Flipping the picture reverses the winding of each triangle, so the two conditions cancel
    // out: with the FrontFace bit off, the window gets GL_CCW and an upside-down target GL_CW;
    // with the bit on it is the other way round.
    const bool clockwise = appliedPassState_.is(detail::renderpass::FrontFace) != upsideDown_;
    gl_.FrontFace(clockwise ? GL_CW : GL_CCW);
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::sendScissorRect(const core::recti& rect) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    // When getGLRect() gives no rectangle, GL keeps its old scissor, yet the orientation below is
    // still recorded.
    if (getGLRect(rect, x, y, width, height, true, false)) gl_.Scissor(x, y, width, height);
    scissorOrientation_ = getCurrentOrientation();
}

// Brings the frame-wide state up to date: depth range, scissor, masks, clear values and dithering.
// Unlike in applyPassState(), a value is sent when it differs even if its feature is switched off.
template <class Final, class Set> void CCommonGLDriver<Final, Set>::applyDriverState() {
    using namespace detail::driver;
    const SRenderState& next = getRequestedRenderState();
    SRenderState& applied = appliedDriverState_;
    if (next.DepthRangeNear != applied.DepthRangeNear || next.DepthRangeFar != applied.DepthRangeFar)
        gl_.DepthRangef(next.DepthRangeNear, next.DepthRangeFar);
    if (next.is(ScissorEnable) != applied.is(ScissorEnable))
        next.is(ScissorEnable) ? gl_.Enable(GL_SCISSOR_TEST) : gl_.Disable(GL_SCISSOR_TEST);
    // The GL rectangle also depends on the orientation, so an unchanged scissor has to be sent
    // again after the orientation changed.
    if (!(next.Scissor == applied.Scissor) || getCurrentOrientation() != scissorOrientation_)
        sendScissorRect(next.Scissor);
    if (next.get(StencilMask) != applied.get(StencilMask)) gl_.StencilMask(next.get(StencilMask));
    // The four channel bits are compared as one field but sent as four flags, since GL takes them
    // in a single call.
    if (next.get(ColorMask) != applied.get(ColorMask))
        gl_.ColorMask(next.is(RedMask), next.is(GreenMask), next.is(BlueMask), next.is(AlphaMask));
    if (next.ClearColor != applied.ClearColor) detail::sendColor(gl_.ClearColor, next.ClearColor);
    if (next.ClearDepth != applied.ClearDepth) gl_.ClearDepthf(next.ClearDepth);
    if (next.is(DitherEnable) != applied.is(DitherEnable))
        next.is(DitherEnable) ? gl_.Enable(GL_DITHER) : gl_.Disable(GL_DITHER);
    if (next.get(ClearStencil) != applied.get(ClearStencil)) gl_.ClearStencil(next.get(ClearStencil));
    // Copied after the last comparison; any earlier and the remaining differences would vanish
    // unsent.
    applied = next;
    clearRenderStateDirty();
}

// Sends the parameters of a feature only while that feature is on. Changes made while it is off
// are recorded but not sent, so switching it on has to send its parameters whether they differ or
// not.
template <class Final, class Set> void CCommonGLDriver<Final, Set>::applyPassState() {
    using namespace detail::renderpass;
    using detail::kGLBlendFactors;
    const SRenderState& next = getRequestedPassState();
    SRenderState& applied = appliedPassState_;
    const auto changed = [&](detail::SStateField field) { return next.get(field) != applied.get(field); };
    const auto toggle = [&](detail::SStateField field, uint32_t capability) {
        next.is(field) ? gl_.Enable(capability) : gl_.Disable(capability);
    };

    if (next.is(BlendEnable)) {
        // Suppose blending is off and BlendSource goes from 1 to 4: the record then says 4 while
        // GL still has GL_ONE. When blending comes on, changed() sees no difference, and only
        // wasOff makes BlendFunc run.
        const bool wasOff = !applied.is(BlendEnable);
        if (wasOff) gl_.Enable(GL_BLEND);
        if (wasOff || changed(BlendEquation)) final().sendBlendEquation(next.get(BlendEquation));
        // GL takes both factors in one call, so a change of either sends the pair.
        if (wasOff || changed(BlendSource) || changed(BlendDestination))
            gl_.BlendFunc(kGLBlendFactors[next.get(BlendSource)],
                          kGLBlendFactors[next.get(BlendDestination)]);
        if (wasOff || next.BlendColor != applied.BlendColor)
            detail::sendColor(gl_.BlendColor, next.BlendColor);
    } else if (applied.is(BlendEnable)) {
        // Equation, factors and colour stay as they are in GL; they have no effect until blending
        // is on again.
        gl_.Disable(GL_BLEND);
    }

    if (next.is(CullEnable)) {
        if (!applied.is(CullEnable)) gl_.Enable(GL_CULL_FACE);
        // The face is sent again on switching on, for the same reason as the blend parameters.
        if (!applied.is(CullEnable) || changed(CullFace))
            gl_.CullFace(detail::kGLCullFaces[next.get(CullFace)]);
    } else if (applied.is(CullEnable)) {
        gl_.Disable(GL_CULL_FACE);
    }

    if (next.is(DepthTestEnable)) {
        const bool wasOff = !applied.is(DepthTestEnable);
        if (wasOff) gl_.Enable(GL_DEPTH_TEST);
        if (wasOff || changed(DepthFunction))
            gl_.DepthFunc(detail::kGLCompareFunctions[next.get(DepthFunction)]);
        // GL writes no depth while the depth test is off, so the mask can wait until the test is
        // on.
        if (wasOff || changed(DepthWriteEnable))
            gl_.DepthMask(next.is(DepthWriteEnable) ? GL_TRUE : GL_FALSE);
    } else if (applied.is(DepthTestEnable)) {
        gl_.Disable(GL_DEPTH_TEST);
    }

    // OpenGL ES has an enable for filled polygons only. The line and point bits take part in
    // deciding whether factor and units are sent, but switch nothing on themselves.
    const auto anyOffset = [](const SRenderState& state) {
        return state.is(PolygonOffsetFill) || state.is(PolygonOffsetLine) || state.is(PolygonOffsetPoint);
    };
    if (anyOffset(next)) {
        // Also handles fill going off while the line or point bit stays on, a case the branch
        // below doesn't reach.
        if (changed(PolygonOffsetFill)) toggle(PolygonOffsetFill, GL_POLYGON_OFFSET_FILL);
        // Sent without a difference too when no offset bit was applied before, because the values
        // may have changed unsent in the meantime.
        if (!anyOffset(applied) || next.PolygonOffsetFactor != applied.PolygonOffsetFactor ||
            next.PolygonOffsetUnits != applied.PolygonOffsetUnits)
            gl_.PolygonOffset(next.PolygonOffsetFactor, next.PolygonOffsetUnits);
    } else if (applied.is(PolygonOffsetFill)) {
        gl_.Disable(GL_POLYGON_OFFSET_FILL);
    }

    if (next.is(SampleCoverageEnable)) {
        const bool wasOff = !applied.is(SampleCoverageEnable);
        if (wasOff) gl_.Enable(GL_SAMPLE_COVERAGE);
        if (wasOff || next.SampleCoverageValue != applied.SampleCoverageValue ||
            changed(SampleCoverageInvert))
            gl_.SampleCoverage(next.SampleCoverageValue, next.is(SampleCoverageInvert));
    } else if (applied.is(SampleCoverageEnable)) {
        gl_.Disable(GL_SAMPLE_COVERAGE);
    }

    if (next.is(StencilTestEnable)) {
        const bool wasOff = !applied.is(StencilTestEnable);
        if (wasOff) gl_.Enable(GL_STENCIL_TEST);
        // One GL call carries function, reference and mask, so a change of any one sends all
        // three; StencilOp below treats its three operations likewise.
        if (wasOff || changed(StencilFunction) || changed(StencilReference) || changed(StencilCompareMask))
            gl_.StencilFunc(detail::kGLCompareFunctions[next.get(StencilFunction)],
                            next.get(StencilReference), next.get(StencilCompareMask));
        if (wasOff || changed(StencilFail) || changed(StencilDepthFail) || changed(StencilDepthPass))
            gl_.StencilOp(final().getGLStencilOperation(next.get(StencilFail)),
                          final().getGLStencilOperation(next.get(StencilDepthFail)),
                          final().getGLStencilOperation(next.get(StencilDepthPass)));
    } else if (applied.is(StencilTestEnable)) {
        gl_.Disable(GL_STENCIL_TEST);
    }

    // These differences are worked out before the copy below, after which next and applied are
    // equal and changed() would answer false for every field.
    const bool frontFaceChanged = changed(FrontFace);
    const bool lineWidthChanged = next.LineWidth != applied.LineWidth;
    const bool pointSizeChanged = next.PointSize != applied.PointSize;
    const bool coverageChanged = changed(AlphaToCoverage);
    // Has to come before sendFrontFace(), which reads the FrontFace bit from the applied record
    // and would otherwise send the old one.
    applied = next;
    if (frontFaceChanged) sendFrontFace();
    if (lineWidthChanged) gl_.LineWidth(next.LineWidth);
    if (pointSizeChanged) final().sendPointSize(next.PointSize);
    if (coverageChanged) toggle(AlphaToCoverage, GL_SAMPLE_ALPHA_TO_COVERAGE);
    setPassStateChanged(false);
}

// Sends parameters even for features that are off, as GL may hold anything at this point. It reads
// the applied records, not the requested ones, so requests still waiting are left for the next
// apply call.
template <class Final, class Set> void CCommonGLDriver<Final, Set>::restoreRenderState() {
    using namespace detail::renderpass;
    namespace d = detail::driver;
    const SRenderState& pass = appliedPassState_;
    const d::SRenderState& frame = appliedDriverState_;
    const auto toggle = [&](bool on, uint32_t capability) {
        on ? gl_.Enable(capability) : gl_.Disable(capability);
    };
    toggle(pass.is(BlendEnable), GL_BLEND);
    // The equation is sent only where the context has blend equations.
    if (queryCapability(detail::EGLC_BLEND_EQUATIONS)) final().sendBlendEquation(pass.get(BlendEquation));
    gl_.BlendFunc(detail::kGLBlendFactors[pass.get(BlendSource)],
                  detail::kGLBlendFactors[pass.get(BlendDestination)]);
    gl_.ColorMask(frame.is(d::RedMask), frame.is(d::GreenMask), frame.is(d::BlueMask),
                  frame.is(d::AlphaMask));
    detail::sendColor(gl_.ClearColor, frame.ClearColor);
    toggle(pass.is(CullEnable), GL_CULL_FACE);
    gl_.CullFace(detail::kGLCullFaces[pass.get(CullFace)]);
    sendFrontFace();
    toggle(pass.is(DepthTestEnable), GL_DEPTH_TEST);
    gl_.DepthFunc(detail::kGLCompareFunctions[pass.get(DepthFunction)]);
    gl_.DepthMask(pass.is(DepthWriteEnable) ? GL_TRUE : GL_FALSE);
    gl_.ClearDepthf(frame.ClearDepth);
    gl_.DepthRangef(frame.DepthRangeNear, frame.DepthRangeFar);
    toggle(frame.is(d::DitherEnable), GL_DITHER);
    gl_.LineWidth(pass.LineWidth);
    final().sendPointSize(pass.PointSize);
    toggle(pass.is(PolygonOffsetFill), GL_POLYGON_OFFSET_FILL);
    gl_.PolygonOffset(pass.PolygonOffsetFactor, pass.PolygonOffsetUnits);
    toggle(pass.is(AlphaToCoverage), GL_SAMPLE_ALPHA_TO_COVERAGE);
    toggle(pass.is(SampleCoverageEnable), GL_SAMPLE_COVERAGE);
    gl_.SampleCoverage(pass.SampleCoverageValue, pass.is(SampleCoverageInvert));
    toggle(frame.is(d::ScissorEnable), GL_SCISSOR_TEST);
    // Also records the current orientation, so the next applyDriverState() doesn't repeat the
    // rectangle without need.
    sendScissorRect(frame.Scissor);
    toggle(pass.is(StencilTestEnable), GL_STENCIL_TEST);
    gl_.StencilFunc(detail::kGLCompareFunctions[pass.get(StencilFunction)], pass.get(StencilReference),
                    pass.get(StencilCompareMask));
    gl_.StencilOp(final().getGLStencilOperation(pass.get(StencilFail)),
                  final().getGLStencilOperation(pass.get(StencilDepthFail)),
                  final().getGLStencilOperation(pass.get(StencilDepthPass)));
    // Relies on the capability bits of the texture types following each other from EVDC_TEXTURE_1D
    // in the order of the types: type 2 is checked with EVDC_TEXTURE_1D + 2. Types the context
    // lacks are skipped.
    for (uint32_t type = 0; type < kTextureTypeCount; ++type) {
        if (!queryCapability(EVDC_TEXTURE_1D + type)) continue;
        // Clears this type on each unit the driver uses.
        for (uint32_t unit = 0; unit < textureUnitCount_; ++unit)
            setTexture(unit, nullptr, type);
    }
    // Goes straight to GL because bindBuffer() would skip the call: the names it compares are the
    // very ones being sent. Array and element buffers are the two bindings restored here.
    gl_.BindBuffer(GL_ARRAY_BUFFER, boundBuffers_[detail::kArrayBufferSlot]);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, boundBuffers_[detail::kElementBufferSlot]);
}

} // namespace video
} // namespace lumora
