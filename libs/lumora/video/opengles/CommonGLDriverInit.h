/*
 * Brings a GL context to the point where the driver can draw. genericDriverInit runs the steps in
 * a fixed order: the version text becomes a number, the shader handler starts, the extensions are
 * read, limits and capability bits are derived from them, and the window framebuffer is made and
 * bound. Later steps read members that earlier ones filled, such as glVersion_, extensions_ and
 * textureUnitCount_, so moving a step can change what the driver believes it supports. Steps
 * called through final() can be replaced by the concrete driver.
 */
#pragma once
// Start-up of the common OpenGL ES driver: version, extensions, limits, capability bits and the
// pixel-format table. Included by CommonGLDriver.h.

#include "lumora/core/Printer.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace lumora {
namespace video {

namespace detail {

// Bits every OpenGL ES 2.0 context has.
constexpr uint32_t kAlwaysOnCapabilities[] = {0,
                                              EVDC_MIPMAP_GENERATION,
                                              4,
                                              EVDC_NON_SQUARE_TEXTURES,
                                              EVDC_NPOT_TEXTURES,
                                              EVDC_MIRRORED_REPEAT,
                                              EGLC_CUBE_MAP_TEXTURES,
                                              EGLC_FRAMEBUFFER_OBJECTS,
                                              20,
                                              EGLC_BLEND_EQUATIONS,
                                              EGLC_SEPARATE_BLEND_FUNCTIONS,
                                              29,
                                              EVDC_TEXTURE_PRIMING};

constexpr uint32_t kLightLimit = 8;
// Contexts of this version and later have multisampled framebuffers in the core.
constexpr uint32_t kCoreMultisampleVersion = 300;

// major x 100 + minor of the first "%u.%u" from the first decimal digit; each part 0 when missing.
inline uint32_t parseGLVersion(const char* text) {
    // A null string, which glGetString returns on an error, counts as version 0.
    if (!text) return 0;
    while (*text && (*text < '0' || *text > '9'))
        ++text;
    // "OpenGL ES 3.2" is read from the 3 on: major 3 and minor 2 give 302. "OpenGL ES-CM 1.1"
    // gives 101. Text without a digit leaves both parts 0.
    unsigned major = 0, minor = 0;
    std::sscanf(text, "%u.%u", &major, &minor);
    return major * 100 + minor;
}

} // namespace detail

template <class Final, class Set> uint32_t CCommonGLDriver<Final, Set>::queryLightLimit() const {
    return detail::kLightLimit;
}

template <class Final, class Set> uint32_t CCommonGLDriver<Final, Set>::getGLInteger(uint32_t name) const {
    // The 0 stays when GL rejects the name, since a failing query writes nothing. Negative answers
    // become 0 too, so the unsigned result can't wrap to a huge limit.
    GLint value = 0;
    gl_.GetIntegerv(name, &value);
    return static_cast<uint32_t>(std::max(value, 0));
}

template <class Final, class Set>
bool CCommonGLDriver<Final, Set>::genericDriverInit(const core::dimension2d<int32_t>& screenSize) {
    const auto* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    glVersion_ = detail::parseGLVersion(version);
    // A failing shader handler ends the start-up here, before extensions, limits and capabilities
    // are read.
    if (!final().initShaderHandler(glVersion_)) return false;
    if (glVersion_ > 100)
        os::Printer::log("    OpenGL|ES driver version is 1.1 or better.", ELL_INFORMATION);
    else
        os::Printer::log("    Warning: OpenGL|ES driver version is not 1.1 or better.", ELL_INFORMATION);
    initExtensions(reinterpret_cast<const char*>(gl_.GetString(GL_EXTENSIONS)));
    if (extensions_.has(EGLX_EXT_texture_filter_anisotropic))
        gl_.GetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy_);
    // Has to be set before readCapabilities(), where the count decides EGLC_TWO_TEXTURE_UNITS.
    textureUnitCount_ = std::min(getGLInteger(Final::kTextureUnitLimitQuery), kMaxTextureUnits);
    const auto maxTextureSize = static_cast<int32_t>(
        std::min<uint32_t>(getGLInteger(GL_MAX_TEXTURE_SIZE), std::numeric_limits<int32_t>::max()));
    setMaxTextureSize({maxTextureSize, maxTextureSize});
    // Capped so that the cast to uint8_t below can't wrap: 256 would turn into 0.
    const uint32_t stencilBits = std::min<uint32_t>(getGLInteger(GL_STENCIL_BITS), 0xFF);
    readCapabilities();
    // The lower bound of 1 holds even when the query answers 0.
    maxColorAttachments_ = extensions_.has(EGLX_NV_fbo_color_attachments)
                               ? static_cast<uint8_t>(std::clamp<uint32_t>(
                                     getGLInteger(GL_MAX_COLOR_ATTACHMENTS_NV), 1, kMaxColorAttachments))
                               : 1;
    initPixelFormats();
    logDriverInformation();
    const uint32_t lights = final().queryLightLimit();
    // The first count is the driver's own light limit, the second is cut to 8: a Final that
    // answers 16 passes 16 and 8. Without framebuffer objects the last argument is 0.
    initGlobalParameters(
        static_cast<uint16_t>(lights), static_cast<uint16_t>(std::min(lights, detail::kLightLimit)),
        static_cast<uint8_t>(stencilBits),
        queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS) ? static_cast<uint16_t>(textureUnitCount_) : 0);
    // The screen's framebuffer becomes current with its whole surface as the viewport.
    const boost::intrusive_ptr<IScreenRenderTarget> window = createFramebuffer(screenSize, 0);
    setScreenRenderTarget(window);
    window->bind();
    // Rows read back are packed without gaps: three RGB pixels of a byte per channel take 9 bytes,
    // where GL's default alignment of 4 would pad them to 12.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    final().queryMaxVertexAttributes();
    final().initPipelineState();
    sceneMode_ = ESM_3D;
    final().restoreRenderStates();
    clearBuffers(ECB_COLOR);
    // The process, immediate-drawing and batch buffers, in host memory.
    initCommonResources();
    return true;
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::readFirstCapabilityWord() {
    using namespace detail;
    const CGLExtensionSet& x = extensions_;
    for (uint32_t bit : kAlwaysOnCapabilities)
        setCapability(bit, true);
    setCapability(EGLC_TWO_TEXTURE_UNITS, textureUnitCount_ >= 2);
    setCapability(EVDC_NPOT_MIPMAPS, x.has(EGLX_OES_texture_npot) || x.has(EGLX_IMG_texture_npot));
    setCapability(EGLC_3D_TEXTURES, x.has(EGLX_EXT_texture3D) || x.has(EGLX_OES_texture_3D));
    setCapability(EGLC_RECTANGLE_TEXTURES,
                  x.has(EGLX_ARB_texture_rectangle) || x.has(EGLX_NV_texture_rectangle));
    setCapability(EGLC_ANISOTROPIC_FILTERING, x.has(EGLX_EXT_texture_filter_anisotropic));
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::readCapabilities() {
    using namespace detail;
    const CGLExtensionSet& x = extensions_;
    final().readFirstCapabilityWord();
    setCapability(EVDC_MAP_BUFFERS, x.has(EGLX_OES_mapbuffer));
    // The product is above 0 only when both factors are: 1 x 4 turns the bit on, 0 x 4 turns it
    // off.
    if (x.has(EGLX_NV_coverage_sample))
        setCapability(EGLC_COVERAGE_SAMPLING,
                      getGLInteger(GL_COVERAGE_BUFFERS_NV) * getGLInteger(GL_COVERAGE_SAMPLES_NV) > 0);
    if (x.has(EGLX_APPLE_framebuffer_multisample) || glVersion_ >= kCoreMultisampleVersion) {
        // One sample is no multisampling: an answer of 4 sets the bit and makes maxSamples_ 4, an
        // answer of 1 clears the bit and leaves maxSamples_ as it was.
        setCapability(EGLC_MULTISAMPLED_FRAMEBUFFERS, getGLInteger(GL_MAX_SAMPLES) > 1);
        if (queryCapability(EGLC_MULTISAMPLED_FRAMEBUFFERS))
            maxSamples_ = static_cast<int32_t>(getGLInteger(GL_MAX_SAMPLES));
    }
    const bool arbQuery = x.has(EGLX_ARB_occlusion_query);
    const bool booleanQuery = x.has(EGLX_EXT_occlusion_query_boolean);
    // With just the ARB extension samples can be counted, and any-samples queries need its second
    // version. With just the boolean one nothing is counted, but any-samples and conservative
    // queries work.
    setCapability(EGLC_OCCLUSION_QUERIES, arbQuery || booleanQuery);
    setCapability(EGLC_SAMPLE_COUNTING_QUERIES, arbQuery);
    setCapability(EGLC_ANY_SAMPLES_QUERIES, arbQuery ? x.has(EGLX_ARB_occlusion_query2) : booleanQuery);
    setCapability(EGLC_CONSERVATIVE_ANY_SAMPLES_QUERIES, booleanQuery);
}

template <class Final, class Set> void CCommonGLDriver<Final, Set>::logDriverInformation() {
    os::Printer::log("Driver informations:", ELL_INFORMATION);
    const auto* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
    // Null becomes an empty string, as std::string can't be built from null. "OpenGL ES 2.0" is
    // then kept as it is, while "2.1" becomes "OpenGL 2.1".
    std::string name = version ? version : "";
    if (name.find("OpenGL ") == std::string::npos) name = "OpenGL " + name;
    os::Printer::logf(ELL_INFORMATION, "    Driver : %s", name.c_str());
    const auto* renderer = reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER));
    const auto* vendor = reinterpret_cast<const char*>(gl_.GetString(GL_VENDOR));
    if (renderer && vendor) {
        os::Printer::logf(ELL_INFORMATION, "    Renderer : %s", renderer);
        os::Printer::logf(ELL_INFORMATION, "    Vendor  %s", vendor);
    }
    setIdentity(name.c_str(), renderer && vendor ? vendor : "");
    // Early drivers of one tile-based renderer upload some textures wrongly.
    constexpr int kLastOldMBXBuild = 48;
    // The build number is read right after the first bracket: "(48)" sets oldMBX_ and "(49)"
    // clears it. Another renderer, no bracket or text that isn't a number leaves the flag
    // untouched.
    const char* build = version ? std::strchr(version, '(') : nullptr;
    int buildNumber = 0;
    if (renderer && std::strncmp(renderer, "PowerVR MBX", 11) == 0 && build &&
        std::sscanf(build + 1, "%d", &buildNumber) == 1)
        oldMBX_ = buildNumber <= kLastOldMBXBuild;
}

} // namespace video
} // namespace lumora
