/*
 * Names the extensions the drivers test and records which of them a context reports. An
 * E_GL_EXTENSION value, an ExtensionNames position and a bit of CGLExtensionSet are the same
 * number, so a position from findGLExtension can go straight to set and be read back with has.
 */
#pragma once

#include "lumora/video/opengles/ExtensionNames.h"

#include <bitset>
#include <cstdint>

namespace lumora {
namespace video {

// Positions in ExtensionNames of the extensions the drivers read.
enum E_GL_EXTENSION : uint16_t {
    // Values must follow ExtensionNames: inserting or reordering names there shifts the meaning of
    // every later constant. Vendor variants of one feature, such as the three BGRA8888 entries,
    // are separate bits and need separate tests.
    EGLX_ARB_occlusion_query = 21,
    EGLX_ARB_texture_rectangle = 30,
    EGLX_ARB_half_float_pixel = 32,
    EGLX_ARB_texture_float = 33,
    EGLX_ARB_occlusion_query2 = 68,
    EGLX_EXT_texture3D = 108,
    EGLX_EXT_texture_lod_bias = 217,
    EGLX_EXT_texture_filter_anisotropic = 218,
    EGLX_EXT_texture_compression_s3tc = 229,
    EGLX_NV_packed_depth_stencil = 249,
    EGLX_NV_texture_rectangle = 252,
    EGLX_NV_half_float = 292,
    EGLX_EXT_texture_compression_dxt1 = 310,
    EGLX_EXT_packed_depth_stencil = 313,
    EGLX_OES_compressed_ETC1_RGB8_texture = 404,
    EGLX_OES_depth24 = 422,
    EGLX_OES_depth32 = 423,
    EGLX_OES_element_index_uint = 424,
    EGLX_OES_mapbuffer = 427,
    EGLX_OES_rgb8_rgba8 = 428,
    EGLX_OES_stencil1 = 429,
    EGLX_OES_stencil4 = 430,
    EGLX_OES_stencil8 = 431,
    EGLX_OES_texture_3D = 432,
    EGLX_OES_texture_float = 435,
    EGLX_OES_texture_half_float = 436,
    EGLX_OES_texture_npot = 437,
    EGLX_AMD_compressed_3DC_texture = 439,
    EGLX_AMD_compressed_ATC_texture = 440,
    EGLX_EXT_texture_type_2_10_10_10_REV = 441,
    EGLX_OES_depth_texture = 442,
    EGLX_OES_packed_depth_stencil = 443,
    EGLX_EXT_texture_format_BGRA8888 = 448,
    EGLX_IMG_texture_compression_pvrtc = 450,
    EGLX_APPLE_texture_2D_limited_npot = 455,
    EGLX_NV_coverage_sample = 465,
    EGLX_APPLE_framebuffer_multisample = 469,
    EGLX_APPLE_texture_format_BGRA8888 = 470,
    EGLX_APPLE_texture_max_level = 471,
    EGLX_ARM_rgba8 = 473,
    EGLX_NV_fbo_color_attachments = 483,
    EGLX_EXT_occlusion_query_boolean = 491,
    EGLX_IMG_texture_format_BGRA8888 = 494,
    EGLX_IMG_texture_npot = 495,
};

// The extensions a context reports, a bit per ExtensionNames position.
class CGLExtensionSet {
public:
    // std::bitset::test throws std::out_of_range for a position past the set, so a constant must
    // stay below kGLExtensionCount.
    bool has(E_GL_EXTENSION extension) const { return bits_.test(extension); }
    void set(uint32_t position, bool on) {
        // Ignores the not-found result of findGLExtension, which equals kGLExtensionCount.
        if (position < kGLExtensionCount) bits_.set(position, on);
    }

private:
    // Starts with all bits clear, so nothing is reported until set is called.
    std::bitset<kGLExtensionCount> bits_;
};

// The position of the name in ExtensionNames, or kGLExtensionCount.
uint32_t findGLExtension(const char* name, uint32_t length);

} // namespace video
} // namespace lumora
