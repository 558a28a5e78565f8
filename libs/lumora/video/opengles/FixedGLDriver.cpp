/*
 * Fills in the fixed-function half of the common GL driver, for contexts below version 200.
 * Start-up derives capability bits from extensions and queries, sets the initial GL state and
 * passes the resulting limits to the shader manager. For a draw, beginDraw keeps the primitive
 * stream, setupPass commits the parameters of a pass and setupVertexAttributes sets up the arrays,
 * with drawPrimitives_ and drawContext_ carrying data between them. cache_ holds the
 * fixed-function state the driver believes GL has, and restoreFixedState sends it again after that
 * belief may have broken.
 */
#include "lumora/video/opengles/FixedGLDriver.h"

#include "lumora/core/Printer.h"
#include "lumora/video/material/FixedGLShaderManager.h"
#include "lumora/video/opengles/FixedGLEnumerants.h"

#include <GLES/glext.h>

#include <algorithm>
#include <cmath>

namespace lumora {
namespace video {

// Compiles the common driver's members for this function set here, so every member must build
// against the OpenGL ES 1.1 functions, even one this driver does not call.
template class CCommonGLDriver<CFixedGLDriver, detail::CFixedGLFunctionPointerSet>;

namespace {

// Extensions only the OpenGL ES 1.1 start-up reads, by their place in ExtensionNames.
constexpr auto EGLX_ARB_texture_non_power_of_two = E_GL_EXTENSION(26);
constexpr auto EGLX_ARB_framebuffer_object = E_GL_EXTENSION(37);
constexpr auto EGLX_EXT_blend_minmax = E_GL_EXTENSION(135);
constexpr auto EGLX_EXT_framebuffer_object = E_GL_EXTENSION(311);
constexpr auto EGLX_OES_blend_equation_separate = E_GL_EXTENSION(400);
constexpr auto EGLX_OES_blend_func_separate = E_GL_EXTENSION(401);
constexpr auto EGLX_OES_blend_subtract = E_GL_EXTENSION(402);
constexpr auto EGLX_OES_framebuffer_object = E_GL_EXTENSION(409);
constexpr auto EGLX_OES_texture_cube_map = E_GL_EXTENSION(418);
constexpr auto EGLX_OES_texture_mirrored_repeat = E_GL_EXTENSION(420);

// Capability bits of the OpenGL ES 1.1 start-up that the common bits do not name.
constexpr uint32_t kAlwaysOn[] = {0, EVDC_NON_SQUARE_TEXTURES, 20};
constexpr uint32_t kFramebufferCapabilities[] = {EVDC_MIPMAP_GENERATION, detail::EGLC_FRAMEBUFFER_OBJECTS};
constexpr uint32_t kStencilCapability = 4;
constexpr uint32_t kPointSpriteCapability = 30;
constexpr uint32_t kNeverOn[] = {29, kPointSpriteCapability};

// Versions from this one on are programmable contexts.
constexpr uint32_t kProgrammableVersion = 200;
constexpr float kAmbientEpsilon = 1e-6f;
// The constant, linear and quadratic factors. GL scales the point size by the square root of 1 /
// (10.01 * d * d), which is about 0.316 at distance 1 and 0.158 at distance 2.
constexpr GLfloat kPointAttenuation[3] = {0.0f, 0.0f, 10.01f};
constexpr GLfloat kPointFadeThreshold = 60.0f;

} // namespace

CFixedGLDriver::SFixedStateCache::SFixedStateCache() {
    for (SFixedGLShaderFragmentState::STexEnvState& unit : Units)
        unit.updateUsage();
}

// The base gets a CFixedGLShaderManager, and the unchecked cast in fixedShaderManager depends on
// that. Passing another manager type here would make the cast undefined.
CFixedGLDriver::CFixedGLDriver(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                               const detail::CFixedGLFunctionPointerSet& functions)
    : CCommonGLDriver(device, screenSize, new CFixedGLShaderManager(), functions) {}

CFixedGLShaderManager& CFixedGLDriver::fixedShaderManager() const {
    return static_cast<CFixedGLShaderManager&>(*getShaderManager());
}

// Version 110 is accepted; 200 and above return false, since programmable contexts have no
// fixed-function pipeline.
bool CFixedGLDriver::initShaderHandler(uint32_t glVersion) {
    return glVersion < kProgrammableVersion;
}

void CFixedGLDriver::sendBlendEquation(uint32_t equation) {
    if (queryCapability(detail::EGLC_BLEND_EQUATIONS)) {
        CCommonGLDriver::sendBlendEquation(equation);
    } else if (detail::kGLBlendEquations[equation] != GL_FUNC_ADD_OES) {
        os::Printer::logWithHint("Blend equation not supported", "ignoring", ELL_ERROR);
    }
}

// Turns the wrapping operations into the saturating ones: an increment at the largest stencil
// value then stays there instead of going to 0. Other operations pass through.
uint32_t CFixedGLDriver::getGLStencilOperation(uint32_t operation) const {
    const uint32_t wrapping = CCommonGLDriver::getGLStencilOperation(operation);
    if (wrapping == GL_INCR_WRAP_OES) return GL_INCR;
    if (wrapping == GL_DECR_WRAP_OES) return GL_DECR;
    return wrapping;
}

void CFixedGLDriver::applyTextureLODBias(uint32_t unit, const ITexture& texture) {
    // The call below acts on the active texture unit, so the caller must have selected this unit
    // first. A bias equal to the cached one is not sent again.
    if (unit >= kUnitCount || !extensions_.has(EGLX_EXT_texture_lod_bias)) return;
    const float bias = texture.getLODBias();
    if (bias == cache_.LODBias[unit]) return;
    gl_.TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, bias);
    cache_.LODBias[unit] = bias;
}

uint32_t CFixedGLDriver::queryLightLimit() const {
    GLint lights = 0;
    gl_.GetIntegerv(GL_MAX_LIGHTS, &lights);
    // A negative answer would become a huge count in the unsigned result, so it is raised to 0. If
    // the query writes nothing, the result is 0 as well.
    return static_cast<uint32_t>(std::max(lights, 0));
}

// Reads extensions_ and textureUnitCount_, so both must be filled before this runs.
void CFixedGLDriver::readFirstCapabilityWord() {
    using namespace detail;
    const CGLExtensionSet& x = extensions_;
    for (uint32_t bit : kAlwaysOn)
        setCapability(bit, true);
    for (uint32_t bit : kNeverOn)
        setCapability(bit, false);
    setCapability(EGLC_TWO_TEXTURE_UNITS, textureUnitCount_ >= 2);
    const bool framebuffers = x.has(EGLX_OES_framebuffer_object) || x.has(EGLX_EXT_framebuffer_object) ||
                              x.has(EGLX_ARB_framebuffer_object);
    for (uint32_t bit : kFramebufferCapabilities)
        setCapability(bit, framebuffers);
    GLint stencilBits = 0;
    gl_.GetIntegerv(GL_STENCIL_BITS, &stencilBits);
    const bool stencilExtension =
        x.has(EGLX_OES_stencil1) || x.has(EGLX_OES_stencil4) || x.has(EGLX_OES_stencil8);
    // Either source is enough: framebuffer objects with a stencil extension, or at least one
    // stencil bit in the current framebuffer.
    setCapability(kStencilCapability, (framebuffers && stencilExtension) || stencilBits >= 1);
    const bool npot = x.has(EGLX_APPLE_texture_2D_limited_npot) || x.has(EGLX_ARB_texture_non_power_of_two);
    setCapability(EVDC_NPOT_TEXTURES, npot);
    setCapability(EVDC_NPOT_MIPMAPS, npot && (x.has(EGLX_OES_texture_npot) || x.has(EGLX_IMG_texture_npot)));
    setCapability(EVDC_MIRRORED_REPEAT, x.has(EGLX_OES_texture_mirrored_repeat));
    setCapability(EGLC_3D_TEXTURES, x.has(EGLX_EXT_texture3D) || x.has(EGLX_OES_texture_3D));
    setCapability(EGLC_CUBE_MAP_TEXTURES, x.has(EGLX_OES_texture_cube_map));
    setCapability(EGLC_RECTANGLE_TEXTURES,
                  x.has(EGLX_ARB_texture_rectangle) || x.has(EGLX_NV_texture_rectangle));
    setCapability(EGLC_ANISOTROPIC_FILTERING, x.has(EGLX_EXT_texture_filter_anisotropic));
    const bool equations = x.has(EGLX_OES_blend_subtract) || x.has(EGLX_EXT_blend_minmax);
    setCapability(EGLC_BLEND_EQUATIONS, equations);
    const bool separateFunctions = x.has(EGLX_OES_blend_func_separate);
    const bool separateEquations = x.has(EGLX_OES_blend_equation_separate);
    // Separate functions alone are enough when there are no blend equations at all. Once equations
    // exist, they must be separable too, or the capability is dropped and the combination is
    // logged.
    setCapability(EGLC_SEPARATE_BLEND_FUNCTIONS, separateFunctions && (!equations || separateEquations));
    if (separateFunctions && equations && !separateEquations)
        os::Printer::logWithHint("separate blend func without separate blend equation not supported",
                                 "OpenGL|ES driver init", ELL_ERROR);
}

void CFixedGLDriver::initPipelineState() {
    // One colour attachment; a stencil-only render buffer takes the deepest stencil the context has.
    maxColorAttachments_ = 1;
    const CGLExtensionSet& x = extensions_;
    SGLPixelFormat& stencil8 = pixelFormats_[EPF_STENCIL8];
    // The first extension found wins, from 8 bits down to 1. EPF_COUNT marks the format as having
    // no render buffer, which updateTextureDescription refuses when it reads this column.
    stencil8.RenderBufferFormat = x.has(EGLX_OES_stencil8)   ? EPF_STENCIL8
                                  : x.has(EGLX_OES_stencil4) ? EPF_STENCIL4
                                  : x.has(EGLX_OES_stencil1) ? EPF_STENCIL1
                                                             : EPF_COUNT;
    stencil8.RenderBufferInternalFormat = x.has(EGLX_OES_stencil8) ? GL_STENCIL_INDEX8_OES : 0;
    SFixedGLDriverLimits limits;
    limits.textureUnits = textureUnitCount_;
    limits.lights = std::min<uint32_t>(getMaxHardwareLights(), kMaxLights);
    // Must come before the next line, because it is what sets clipPlaneLimit_.
    initFixedState();
    limits.clipPlanes = clipPlaneLimit_;
    fixedShaderManager().setDriverLimits(limits);
}

void CFixedGLDriver::initFixedState() {
    const SColorf& ambient = cache_.LightModelAmbient;
    // Ambient is reset only when a component is more than the tolerance away from zero. The cache
    // and GL are changed together, so that later comparisons against the cache hold.
    if (std::fabs(ambient.r) > kAmbientEpsilon || std::fabs(ambient.g) > kAmbientEpsilon ||
        std::fabs(ambient.b) > kAmbientEpsilon || std::fabs(ambient.a) > kAmbientEpsilon) {
        cache_.LightModelAmbient = SColorf(0, 0, 0, 0);
        const GLfloat zero[4] = {0, 0, 0, 0};
        gl_.LightModelfv(GL_LIGHT_MODEL_AMBIENT, zero);
    }
    gl_.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    matrixDirty_ = EMD_ALL;
    sceneMode_ = ESM_3D;
    gl_.EnableClientState(GL_VERTEX_ARRAY);
    gl_.MatrixMode(GL_MODELVIEW);
    GLint planes = 0;
    gl_.GetIntegerv(GL_MAX_CLIP_PLANES, &planes);
    // Raised to 0 before the unsigned conversion, since -1 would otherwise turn into the largest
    // count and end up as kMaxClipPlanes.
    clipPlaneLimit_ = std::min<uint32_t>(static_cast<uint32_t>(std::max(planes, 0)), kMaxClipPlanes);
    gl_.PointParameterfv(GL_POINT_DISTANCE_ATTENUATION, kPointAttenuation);
    gl_.PointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, kPointFadeThreshold);
    textureMatrixIdentity_ = 0;
}

uint32_t CFixedGLDriver::setTransformImpl(E_TRANSFORMATION_STATE kind, const core::matrix4&, uint32_t) {
    if (kind == ETS_VIEW || kind == ETS_PROJECTION) {
        // View and projection changes flush the batch first, so that primitives already collected
        // are not drawn with the new matrix. World changes only mark their matrix, and other kinds
        // mark nothing here.
        flushBatch();
        matrixDirty_ |= kind == ETS_VIEW ? EMD_VIEW : EMD_PROJECTION;
    } else if (kind == ETS_WORLD) {
        matrixDirty_ |= EMD_WORLD;
    }
    return 0;
}

void CFixedGLDriver::beginDraw(const CPrimitiveStream& primitives) {
    // Leaving the 2D scene or foreign drawing: the matrices go to GL again.
    if (sceneMode_ != ESM_3D && sceneMode_ != ESM_2D) matrixDirty_ = EMD_ALL;
    // Only the address is kept, so the stream must outlive the setupVertexAttributes calls of this
    // draw.
    drawPrimitives_ = &primitives;
}

void CFixedGLDriver::setupPass(uint8_t pass, const CVertexStreams* streams, const uint8_t* attributeMap) {
    if (pass > 0) {
        applyPassState();
        applyPass(pass);
    }
    // The result is stored in drawContext_, which setupVertexAttributes later hands to
    // setupVertexArrays. Pass 0 comes here directly, without applying a pass.
    drawContext_.pushedMatrices = commitDrawParameters(pass, streams, attributeMap);
}

void CFixedGLDriver::setupVertexAttributes(const SRenderPass&, const CVertexStreams* streams,
                                           const uint8_t* attributeMap) {
    if (currentShader_ && drawPrimitives_)
        setupVertexArrays(*currentShader_, streams, attributeMap, *drawPrimitives_, drawContext_);
}

void CFixedGLDriver::toggle(bool on, uint32_t capability) {
    on ? gl_.Enable(capability) : gl_.Disable(capability);
}

// Sends the cached values without comparing them first, because GL may no longer match the cache.
// The common state goes first, then the fixed-function state.
void CFixedGLDriver::restoreFixedState() {
    restoreRenderState();
    const SFixedStateCache& c = cache_;
    toggle(c.Lighting, GL_LIGHTING);
    // Covers lights that are off as well: with 8 hardware lights and 2 in use, GL_LIGHT0 and
    // GL_LIGHT1 are enabled and the other six disabled.
    for (uint32_t light = 0; light < std::max<uint32_t>(getMaxHardwareLights(), c.LightCount); ++light)
        toggle(light < c.LightCount, GL_LIGHT0 + light);
    const GLfloat ambient[4] = {c.LightModelAmbient.r, c.LightModelAmbient.g, c.LightModelAmbient.b,
                                c.LightModelAmbient.a};
    gl_.LightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    gl_.LightModelf(GL_LIGHT_MODEL_TWO_SIDE, c.TwoSided ? 1.0f : 0.0f);
    toggle(c.Normalize, GL_NORMALIZE);
    toggle(c.ColorMaterial, GL_COLOR_MATERIAL);
    gl_.ShadeModel(c.SmoothShading ? GL_SMOOTH : GL_FLAT);
    toggle(c.Fog, GL_FOG);
    // EFM_NONE has no GL mode to send; fog is already switched by the toggle above.
    if (c.FogMode != SFixedGLShaderVertexState::EFM_NONE) sendFogMode(c.FogMode);
    gl_.Hint(GL_FOG_HINT, detail::kGLFogHints[c.FogHint]);
    gl_.Fogf(GL_FOG_START, c.FogStart);
    gl_.Fogf(GL_FOG_END, c.FogEnd);
    gl_.Fogf(GL_FOG_DENSITY, c.FogDensity);
    for (uint32_t unit = 0; unit < textureUnitCount_; ++unit) {
        // Calls GL directly, as the cached active unit may be out of date here. activeTextureUnit_
        // follows each step, so after the loop it names the last unit, which is the one GL has
        // active.
        gl_.ActiveTexture(GL_TEXTURE0 + unit);
        activeTextureUnit_ = unit;
        toggle(unit < c.EnabledUnitCount, GL_TEXTURE_2D);
        sendTexEnv(c.Units[unit]);
        if (extensions_.has(EGLX_EXT_texture_lod_bias))
            gl_.TexEnvf(GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, c.LODBias[unit]);
    }
    for (uint32_t plane = 0; plane < clipPlaneLimit_; ++plane)
        toggle(c.ClipPlanes[plane], GL_CLIP_PLANE0 + plane);
    toggle(c.AlphaTest, GL_ALPHA_TEST);
    gl_.AlphaFunc(detail::kGLCompareFunctions[c.AlphaFunc], c.AlphaRef);
    if (queryCapability(kPointSpriteCapability)) {
        toggle(c.PointSprite, GL_POINT_SPRITE_OES);
        for (uint32_t unit = 0; unit < kUnitCount; ++unit) {
            selectTextureUnit(unit);
            // Each unit takes its own bit of the mask: a mask of 5 turns coordinate replacement on
            // for units 0 and 2 and off for the rest.
            gl_.TexEnvi(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, (c.CoordReplaceMask >> unit) & 1);
        }
    }
}

} // namespace video
} // namespace lumora
