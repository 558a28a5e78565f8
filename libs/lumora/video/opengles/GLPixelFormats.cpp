// The pixel-format table of the OpenGL ES 2.0 context: what each engine format becomes as a texture
// and as a render buffer, given the extensions the context reports.
#include "lumora/video/opengles/CommonGLDriverBase.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

namespace lumora {
namespace video {

namespace {

// Both GL texture description triples some rows share.
constexpr uint32_t kUnknownLayout = 0xFFFFFFFFu;

// Core OpenGL ES 2.0 guarantees only 16-bit colour render buffers (565, 4444 and 5551), so
// eight-bit ones depend on these two extensions. That is why the last argument of pick is a 16-bit
// format in the calls below.
struct SRenderBufferChoice {
    bool rgba8; // GL_OES_rgb8_rgba8
    bool arm8;  // GL_ARM_rgba8

    // "a with RGBA8, b with only ARM8, else c".
    uint16_t pick(uint16_t withRgba8, uint16_t withArm8, uint16_t otherwise) const {
        // RGBA8 wins when both extensions are reported. The R8G8B8 row, for example, keeps R8G8B8
        // with RGBA8, becomes R8G8B8A8 with ARM alone and drops to R5G6B5 with neither.
        return rgba8 ? withRgba8 : arm8 ? withArm8 : otherwise;
    }
};

// Sets only the texture triple that glTexImage2D takes; the engine formats chosen by row and the
// render buffer's GL name stay as they are.
void setTexture(SGLPixelFormat& entry, uint32_t internal, uint32_t format, uint32_t type) {
    entry.InternalFormat = internal;
    entry.Format = format;
    entry.Type = type;
}

} // namespace

// Fills the table in one pass from the extension set, which therefore has to be complete before
// the call. Some rows copy the render buffer choice of an earlier row, so rows can't be reordered
// freely. A field that no statement assigns keeps what the table held before.
void CCommonGLDriverBase::initPixelFormats() {
    const CGLExtensionSet& x = extensions_;
    const SRenderBufferChoice rb{x.has(EGLX_OES_rgb8_rgba8), x.has(EGLX_ARM_rgba8)};
    const bool bgraApple = x.has(EGLX_APPLE_texture_format_BGRA8888);
    const bool bgraExt = x.has(EGLX_EXT_texture_format_BGRA8888);
    const bool s3tc = x.has(EGLX_EXT_texture_compression_s3tc);
    // The full S3TC extension includes DXT1, while the DXT1 extension says nothing about DXT3 or
    // DXT5. Those two rows therefore test s3tc and not this flag.
    const bool dxt1 = s3tc || x.has(EGLX_EXT_texture_compression_dxt1);
    const bool pvrtc = x.has(EGLX_IMG_texture_compression_pvrtc);
    const bool etc1 = x.has(EGLX_OES_compressed_ETC1_RGB8_texture);
    const bool atc = x.has(EGLX_AMD_compressed_ATC_texture);
    const bool threeDc = x.has(EGLX_AMD_compressed_3DC_texture);
    const bool oesHalf = x.has(EGLX_OES_texture_half_float);
    const bool arbFloat = x.has(EGLX_ARB_texture_float);
    // The ARB extension adds float textures, but the half-float pixel type comes from a separate
    // extension, so it counts only together with one of those two.
    const bool halfFloat =
        oesHalf || (arbFloat && (x.has(EGLX_ARB_half_float_pixel) || x.has(EGLX_NV_half_float)));
    const bool oesFloat = x.has(EGLX_OES_texture_float);
    const bool depthTextures = x.has(EGLX_OES_depth_texture);
    const bool packed = x.has(EGLX_OES_packed_depth_stencil) || x.has(EGLX_EXT_packed_depth_stencil) ||
                        x.has(EGLX_NV_packed_depth_stencil);
    const bool depth24 = x.has(EGLX_OES_depth24);
    const bool depth32 = x.has(EGLX_OES_depth32);
    const bool stencil1 = x.has(EGLX_OES_stencil1);
    const bool stencil4 = x.has(EGLX_OES_stencil4);
    const bool stencil8 = x.has(EGLX_OES_stencil8);

    SGLPixelFormat* f = pixelFormats_;
    // Sets the two engine formats and returns the row so that the caller can add GL names. Where a
    // format is replaced, the row names the substitute, and the GL names to use are those in the
    // substitute's own row.
    const auto row = [&](uint32_t format, uint16_t texture, uint16_t renderBuffer) -> SGLPixelFormat& {
        f[format].TextureFormat = texture;
        f[format].RenderBufferFormat = renderBuffer;
        return f[format];
    };

    setTexture(row(EPF_L8, EPF_L8, rb.pick(EPF_R8G8B8A8, EPF_R8G8B8A8, EPF_R5G6B5)), GL_LUMINANCE,
               GL_LUMINANCE, GL_UNSIGNED_BYTE);
    // Reads the render buffer choice back from the L8 row, which must already be filled.
    row(EPF_L16, EPF_L8, f[EPF_L8].RenderBufferFormat);
    setTexture(row(EPF_A8, EPF_A8, EPF_R8G8B8A8), GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE);
    // Textures of this format are created as L8A8, whose bytes are in the other order. The row's
    // own triple is therefore marked unknown, and the usable one is in the L8A8 row.
    setTexture(row(EPF_A8L8, EPF_L8A8, rb.pick(EPF_R8G8B8A8, EPF_R8G8B8A8, EPF_R4G4B4A4)), kUnknownLayout,
               kUnknownLayout, kUnknownLayout);
    setTexture(row(EPF_L8A8, EPF_L8A8, f[EPF_A8L8].RenderBufferFormat), GL_LUMINANCE_ALPHA,
               GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE);
    SGLPixelFormat& r5g6b5 = row(EPF_R5G6B5, EPF_R5G6B5, EPF_R5G6B5);
    setTexture(r5g6b5, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5);
    // glRenderbufferStorage takes only sized formats, so the unsized GL_RGB used for the texture
    // can't be reused for the buffer.
    r5g6b5.RenderBufferInternalFormat = GL_RGB565;
    row(EPF_A4R4G4B4, EPF_R4G4B4A4, EPF_R4G4B4A4);
    SGLPixelFormat& r4g4b4a4 = row(EPF_R4G4B4A4, EPF_R4G4B4A4, EPF_R4G4B4A4);
    setTexture(r4g4b4a4, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4);
    r4g4b4a4.RenderBufferInternalFormat = GL_RGBA4;
    row(EPF_A1R5G5B5, EPF_R5G5B5A1, EPF_R5G5B5A1);
    SGLPixelFormat& r5g5b5a1 = row(EPF_R5G5B5A1, EPF_R5G5B5A1, EPF_R5G5B5A1);
    setTexture(r5g5b5a1, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1);
    r5g5b5a1.RenderBufferInternalFormat = GL_RGB5_A1;
    SGLPixelFormat& r8g8b8 = row(EPF_R8G8B8, EPF_R8G8B8, rb.pick(EPF_R8G8B8, EPF_R8G8B8A8, EPF_R5G6B5));
    setTexture(r8g8b8, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE);
    // The ARM extension brings an RGBA8 buffer but no RGB8 one, so this name is set for the OES
    // extension only. With ARM alone the row points to R8G8B8A8 instead.
    if (rb.rgba8) r8g8b8.RenderBufferInternalFormat = GL_RGB8_OES;
    row(EPF_B8G8R8, EPF_R8G8B8, r8g8b8.RenderBufferFormat);
    row(EPF_A8R8G8B8, EPF_R8G8B8A8, EPF_R8G8B8A8);
    SGLPixelFormat& b8g8r8a8 = row(EPF_B8G8R8A8, (bgraApple || bgraExt) ? EPF_B8G8R8A8 : EPF_R8G8B8A8,
                                   rb.pick(EPF_R8G8B8A8, EPF_R8G8B8A8, EPF_A4R4G4B4));
    // The two BGRA extensions disagree on the internal format: Apple's wants GL_RGBA with BGRA
    // data, while the EXT one wants GL_BGRA_EXT in both places. If both are reported, Apple's form
    // is used.
    if (bgraApple)
        setTexture(b8g8r8a8, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
    else if (bgraExt)
        setTexture(b8g8r8a8, GL_BGRA_EXT, GL_BGRA_EXT, GL_UNSIGNED_BYTE);
    // Shared by the rows for R8G8B8A8, A8B8G8R8, DXT3, DXT5 and RGBA32F, which therefore agree on
    // their render buffer.
    const uint16_t rgbaBuffer = rb.pick(EPF_R8G8B8A8, EPF_R8G8B8A8, EPF_R4G4B4A4);
    SGLPixelFormat& r8g8b8a8 = row(EPF_R8G8B8A8, EPF_R8G8B8A8, rgbaBuffer);
    setTexture(r8g8b8a8, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    if (rb.rgba8 || rb.arm8) r8g8b8a8.RenderBufferInternalFormat = GL_RGBA8_OES;
    row(EPF_A8B8G8R8, EPF_R8G8B8A8, rgbaBuffer);
    const bool rev = x.has(EGLX_EXT_texture_type_2_10_10_10_REV);
    // Without the packed 10-bit type the texture falls back to eight bits per channel, losing two
    // bits of each colour but gaining alpha precision.
    SGLPixelFormat& a2b10 = row(EPF_A2B10G10R10, rev ? EPF_A2B10G10R10 : EPF_R8G8B8A8,
                                rb.pick(EPF_R8G8B8A8, EPF_R8G8B8A8, EPF_R5G5B5A1));
    a2b10.Format = GL_RGBA;
    if (rev) setTexture(a2b10, GL_RGBA, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV_EXT);

    // Without DXT1 support the texture becomes an uncompressed 16-bit one, and the zero internal
    // format shows that no compressed upload is possible.
    row(EPF_COMPRESSED_RGB_S3TC_DXT1, dxt1 ? EPF_COMPRESSED_RGB_S3TC_DXT1 : EPF_R5G6B5, EPF_R5G6B5)
        .InternalFormat = dxt1 ? GL_COMPRESSED_RGB_S3TC_DXT1_EXT : 0;
    // DXT1 alpha is a single bit, so the one alpha bit of R5G5B5A1 is enough for the substitute.
    row(EPF_COMPRESSED_RGBA_S3TC_DXT1, dxt1 ? EPF_COMPRESSED_RGBA_S3TC_DXT1 : EPF_R5G5B5A1, EPF_R5G5B5A1)
        .InternalFormat = dxt1 ? GL_COMPRESSED_RGBA_S3TC_DXT1_EXT : 0;
    row(EPF_COMPRESSED_RGBA_S3TC_DXT3, s3tc ? EPF_COMPRESSED_RGBA_S3TC_DXT3 : EPF_R8G8B8A8, rgbaBuffer)
        .InternalFormat = s3tc ? GL_COMPRESSED_RGBA_S3TC_DXT3_EXT : 0;
    row(EPF_COMPRESSED_RGBA_S3TC_DXT5, s3tc ? EPF_COMPRESSED_RGBA_S3TC_DXT5 : EPF_R8G8B8A8, rgbaBuffer)
        .InternalFormat = s3tc ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : 0;
    const struct {
        uint32_t format;
        uint16_t buffer;
        uint32_t gl;
    } pvrtcRows[] = {
        {EPF_COMPRESSED_RGB_PVRTC_2BPP, EPF_R5G6B5, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG},
        {EPF_COMPRESSED_RGBA_PVRTC_2BPP, EPF_R4G4B4A4, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG},
        {EPF_COMPRESSED_RGB_PVRTC_4BPP, EPF_R5G6B5, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG},
        {EPF_COMPRESSED_RGBA_PVRTC_4BPP, EPF_R4G4B4A4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG},
    };
    // PVRTC support is all or nothing for these four rows: each keeps its own format and GL name,
    // or becomes R8G8B8A8 with a zero name.
    for (const auto& p : pvrtcRows)
        row(p.format, pvrtc ? p.format : EPF_R8G8B8A8, p.buffer).InternalFormat = pvrtc ? p.gl : 0;
    // The loop relies on the PVRTCII enumerators being consecutive. EPF_COUNT marks a format with
    // no counterpart and no substitute.
    for (uint32_t format = EPF_COMPRESSED_RGB_PVRTCII_2BPP; format <= EPF_COMPRESSED_RGBA_PVRTCII_4BPP;
         ++format)
        row(format, EPF_COUNT, EPF_COUNT);
    row(EPF_COMPRESSED_RGB8_ETC, etc1 ? EPF_COMPRESSED_RGB8_ETC : EPF_R8G8B8, EPF_R4G4B4A4).InternalFormat =
        etc1 ? GL_ETC1_RGB8_OES : 0;
    row(EPF_COMPRESSED_RGB8_A0_ETC, EPF_COUNT, EPF_R5G6B5);
    row(EPF_COMPRESSED_RGB8_A4_ETC, EPF_COUNT, EPF_R4G4B4A4);
    row(EPF_COMPRESSED_ATC_RGB, atc ? EPF_COMPRESSED_ATC_RGB : EPF_COUNT, EPF_R5G6B5);
    row(EPF_COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA, atc ? EPF_COMPRESSED_ATC_RGBA_EXPLICIT_ALPHA : EPF_COUNT,
        EPF_R4G4B4A4)
        .InternalFormat = atc ? GL_ATC_RGBA_EXPLICIT_ALPHA_AMD : 0;
    row(EPF_COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA,
        atc ? EPF_COMPRESSED_ATC_RGBA_INTERPOLATED_ALPHA : EPF_COUNT, EPF_R4G4B4A4)
        .InternalFormat = atc ? GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD : 0;
    row(EPF_COMPRESSED_3DC_X, threeDc ? EPF_COMPRESSED_3DC_X : EPF_COUNT, EPF_R5G6B5);
    row(EPF_COMPRESSED_3DC_XY, threeDc ? EPF_COMPRESSED_3DC_XY : EPF_COUNT, EPF_R5G6B5);

    const uint16_t floatRgbBuffer = rb.pick(EPF_R8G8B8, EPF_R8G8B8A8, EPF_R5G6B5);
    const uint16_t floatRgbaBuffer = rb.pick(EPF_R8G8B8, EPF_R8G8B8A8, EPF_R4G4B4A4);
    // Falls back first to wider floats, then to eight bits. With only OES_texture_float, for
    // instance, RGB16F is created as RGB32F, and with no float extension as R8G8B8A8.
    SGLPixelFormat& rgb16f = row(EPF_RGB16F,
                                 halfFloat  ? EPF_RGB16F
                                 : oesFloat ? EPF_RGB32F
                                            : EPF_R8G8B8A8,
                                 floatRgbBuffer);
    if (oesHalf) setTexture(rgb16f, GL_RGB16F, GL_RGB, GL_HALF_FLOAT_OES);
    SGLPixelFormat& rgba16f = row(EPF_RGBA16F,
                                  halfFloat  ? EPF_RGBA16F
                                  : oesFloat ? EPF_RGBA32F
                                             : EPF_R8G8B8A8,
                                  floatRgbaBuffer);
    if (oesHalf) setTexture(rgba16f, GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT_OES);
    // Here the fallback goes to narrower floats before it gives up on them: with only
    // OES_texture_half_float, both 32-bit rows are created as RGBA16F.
    const uint16_t float32Texture = (arbFloat || oesFloat) ? EPF_RGBA32F
                                    : oesHalf              ? EPF_RGBA16F
                                                           : EPF_R8G8B8A8;
    SGLPixelFormat& rgb32f = row(EPF_RGB32F, float32Texture, floatRgbBuffer);
    if (oesFloat) rgb32f.InternalFormat = GL_RGB32F;
    if (arbFloat || oesFloat) {
        rgb32f.Format = GL_RGB;
        rgb32f.Type = GL_FLOAT;
    }
    SGLPixelFormat& rgba32f = row(EPF_RGBA32F, float32Texture, rgbaBuffer);
    if (arbFloat || oesFloat) setTexture(rgba32f, GL_RGBA32F, GL_RGBA, GL_FLOAT);
    SGLPixelFormat& lf = row(EPF_LF, EPF_COUNT, EPF_COUNT);
    if (arbFloat) {
        lf.Format = GL_LUMINANCE;
        lf.Type = GL_FLOAT;
    }

    SGLPixelFormat& d16 = row(EPF_DEPTH16, depthTextures ? EPF_DEPTH16 : EPF_COUNT, EPF_DEPTH16);
    if (depthTextures) setTexture(d16, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT);
    // Core ES 2.0 has a 16-bit depth render buffer, so this name needs no extension; only depth
    // textures do.
    d16.RenderBufferInternalFormat = GL_DEPTH_COMPONENT16;
    SGLPixelFormat& d24 =
        row(EPF_DEPTH24, depthTextures ? EPF_DEPTH16 : EPF_COUNT, depth24 ? EPF_DEPTH24 : EPF_DEPTH16);
    if (depth24) d24.RenderBufferInternalFormat = GL_DEPTH_COMPONENT24_OES;
    // The buffer takes the deepest format on offer, 32, then 24, then 16 bits. With only
    // OES_depth24 the row names DEPTH24, and the GL name is found in that row.
    SGLPixelFormat& d32 = row(EPF_DEPTH32, depthTextures ? EPF_DEPTH32 : EPF_COUNT,
                              depth32   ? EPF_DEPTH32
                              : depth24 ? EPF_DEPTH24
                                        : EPF_DEPTH16);
    if (depthTextures) setTexture(d32, GL_DEPTH_COMPONENT, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    if (depth32) d32.RenderBufferInternalFormat = GL_DEPTH_COMPONENT32_OES;
    // One flag decides both uses, so a packed depth-stencil format is available as texture and as
    // render buffer or as neither.
    const uint16_t packedFormat = packed ? EPF_DEPTH24_STENCIL8 : EPF_COUNT;
    SGLPixelFormat& d24s8 = row(EPF_DEPTH24_STENCIL8, packedFormat, packedFormat);
    if (packed) {
        setTexture(d24s8, GL_DEPTH_STENCIL_OES, GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES);
        d24s8.RenderBufferInternalFormat = GL_DEPTH24_STENCIL8_OES;
    }
    // Tries the next larger stencil size first, so the substitute holds at least the one bit asked
    // for.
    row(EPF_STENCIL1, EPF_COUNT,
        stencil1   ? EPF_STENCIL1
        : stencil4 ? EPF_STENCIL4
        : stencil8 ? EPF_STENCIL8
                   : EPF_COUNT)
        .RenderBufferInternalFormat = stencil1 ? GL_STENCIL_INDEX1_OES : 0;
    // Going up to eight bits loses nothing, so one bit, which can't hold the values 2 to 15, is
    // the last resort.
    row(EPF_STENCIL4, EPF_COUNT,
        stencil4   ? EPF_STENCIL4
        : stencil8 ? EPF_STENCIL8
        : stencil1 ? EPF_STENCIL1
                   : EPF_COUNT)
        .RenderBufferInternalFormat = stencil4 ? GL_STENCIL_INDEX4_OES : 0;
    // Eight stencil bits are core in ES 2.0, so this row doesn't consult the extension flag.
    row(EPF_STENCIL8, EPF_COUNT, EPF_STENCIL8).RenderBufferInternalFormat = GL_STENCIL_INDEX8;
}

} // namespace video
} // namespace lumora
