/*
 * Turns a requested texture description into one this context accepts, then keeps a GL texture in
 * step with its client data through dirty bits. updateTextureDescription adjusts or refuses the
 * description, and the GL name is generated by the first bindImpl that runs with a current
 * context. Later binds send just what has been marked since. Mapping for writing and unbindImpl
 * set the same marks, so a released texture is rebuilt through the ordinary bind path.
 * boundTextures_, activeTextureUnit_ and unpackAlignment_ belong to the driver and are shared
 * between its textures, so code that changes the GL binding or alignment has to keep them in step.
 */
#pragma once
// Textures of the common OpenGL ES driver: what a description becomes on this context, the GL texture
// made at the first bind, level uploads, sampling parameters, mipmap generation, mapping and release on
// the graphics thread. Included by CommonGLDriver.h.

#include "lumora/core/Printer.h"
#include "lumora/video/EnumerationNames.h"
#include "lumora/video/PixelFormat.h"
#include "twf/thread/Thread.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>

namespace lumora {
namespace video {

namespace detail {

// Indexed by the filter enumerant, so the order must follow the enumeration. The two filters
// without mipmaps come first, which isMipmapFilter relies on.
constexpr uint32_t kGLTextureFilters[] = {GL_NEAREST,
                                          GL_LINEAR,
                                          GL_NEAREST_MIPMAP_NEAREST,
                                          GL_LINEAR_MIPMAP_NEAREST,
                                          GL_NEAREST_MIPMAP_LINEAR,
                                          GL_LINEAR_MIPMAP_LINEAR};
// Indexed by the wrap mode. Modes 1 to 3 all become edge clamping, so only modes 0 and 4 give a
// different result.
constexpr uint32_t kGLTextureWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE,
                                        GL_MIRRORED_REPEAT};
constexpr uint32_t kGLTextureWrapR = 0x8072;
// Indexed by axis, in the same order as the dirty bits ETD_WRAP_S << axis. The third entry is
// reached only with the 3D texture capability.
constexpr uint32_t kGLTextureWrapParameters[] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, kGLTextureWrapR};
constexpr uint32_t kGLTextureMaxLevelApple = 0x813D;
// The sampling bits of the dirty mask (2 to 12).
constexpr uint16_t kTextureParameterDirtyBits = 0x1FFC;
constexpr uint32_t kUnpackAlignments[] = {1, 2, 4};
constexpr uint32_t kUnknownTextureType = 255;

inline bool isMipmapFilter(uint32_t filter) {
    return filter > ETFT_LINEAR;
}

inline bool isPowerOfTwoSize(uint32_t value) {
    // For 8, 8 & 7 is 0 and the size passes; for 6, 6 & 5 is 4 and it fails. Zero needs its own
    // test because the mask alone would accept it.
    return value != 0 && (value & (value - 1)) == 0;
}

inline bool isPVRTCFormat(uint32_t format) {
    return format >= EPF_COMPRESSED_RGB_PVRTC_2BPP && format <= EPF_COMPRESSED_RGBA_PVRTCII_4BPP;
}

inline bool isDepthOrStencilFormat(uint32_t format) {
    return format >= EPF_DEPTH16 && format <= EPF_STENCIL8;
}

// GL_UNPACK_ALIGNMENT for rows of the pitch: 1 for odd pitches, 4 when it divides them, else 2.
inline uint32_t unpackAlignmentFor(uint32_t pitch) {
    // A pitch of 3 gives 1, 6 gives 2 and 12 gives 4. GL rounds each row up to the alignment, so
    // 6-byte rows read with an alignment of 4 would advance by 8 bytes and skew the image.
    return pitch % 2 != 0   ? kUnpackAlignments[0]
           : pitch % 4 == 0 ? kUnpackAlignments[2]
                            : kUnpackAlignments[1];
}

} // namespace detail

// A texture whose GL object is made at its first bind and rebuilt from the client data after it was
// released. On the frame thread it binds through the driver's caches; another thread with a context
// binds directly and unbinds and flushes after itself, and the next frame-thread bind goes to GL again.
template <class Final, class Set> class CCommonGLDriver<Final, Set>::CTexture : public CTextureBase {
public:
    CTexture(CCommonGLDriver* driver, const char* name, const STextureDesc& desc)
        : CTextureBase(name, driver, desc), driver_(driver) {}
    ~CTexture() override {
        // The GL object has to go here, while this class's part of the object still exists; a base
        // destructor could no longer reach this override. A texture that never got a GL object
        // lacks the flag and has nothing to release.
        if (getFlags() & ETF_BOUND) unbindImpl(0, 0);
    }

    // Sends the changed sampling values to the texture bound on the active unit.
    void updateParameters() const override {
        const uint16_t dirty = getDirtyBits();
        const Set& gl = driver_->gl();
        const uint32_t target = getTarget();
        if (dirty & ETD_MIN_FILTER)
            gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, detail::kGLTextureFilters[getMinFilter()]);
        if (dirty & ETD_MAG_FILTER)
            gl.TexParameteri(target, GL_TEXTURE_MAG_FILTER, detail::kGLTextureFilters[getMagFilter()]);
        const uint32_t axes = driver_->queryCapability(detail::EGLC_3D_TEXTURES) ? 3 : 2;
        for (uint32_t axis = 0; axis < axes; ++axis)
            if (dirty & (ETD_WRAP_S << axis))
                gl.TexParameteri(target, detail::kGLTextureWrapParameters[axis],
                                 detail::kGLTextureWraps[getWrap(axis)]);
        // A request above the context's limit is lowered to it: 16 on a context that allows 8
        // sends 8.
        if ((dirty & ETD_ANISOTROPY) && driver_->queryCapability(detail::EGLC_ANISOTROPIC_FILTERING))
            gl.TexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                             std::min(getAnisotropy(), driver_->getMaxAnisotropy()));
        if ((dirty & ETD_MAX_LOD) && driver_->getExtensions().has(EGLX_APPLE_texture_max_level)) {
            const uint32_t filter = getMinFilter();
            const bool linearMipmaps =
                filter == ETFT_NEAREST_MIPMAP_LINEAR || filter == ETFT_LINEAR_MIPMAP_LINEAR;
            // Filters that blend two levels need the upper one as well, so 2.3 becomes 3. The
            // others pick the nearest level, so 2.3 becomes 2 and 2.5 becomes 3. A negative result
            // is raised to 0 below.
            const float level = linearMipmaps ? std::ceil(getMaxLOD()) : std::floor(getMaxLOD() + 0.5f);
            gl.TexParameteri(target, detail::kGLTextureMaxLevelApple,
                             static_cast<GLint>(std::max(level, 0.0f)));
        }
        // The whole sampling mask is cleared, including values skipped for want of a capability or
        // extension, so these are not tried again on each bind.
        const_cast<CTexture*>(this)->clearDirtyBits(detail::kTextureParameterDirtyBits);
    }

protected:
    bool bindImpl(uint32_t flags, uint32_t waitTimeoutMs) override {
        // Without a current context no GL call is possible. The bind is handed to
        // scheduleTextureBind with the same arguments, and the caller is told that nothing was
        // uploaded.
        if (!driver_->hasCurrentGLContext()) {
            scheduleTextureBind(this, flags, waitTimeoutMs);
            return false;
        }
        const bool onFrame = twf::Thread::isMainThread();
        const Set& gl = driver_->gl();
        // Read before the upload, because updateData clears this bit. The result is true only when
        // texel data was pending and the bind did not fail.
        const bool uploads = (getDirtyBits() & ETD_TEXEL_DATA) != 0;
        if (glName_ == 0) {
            setFlags(0, ETF_BIND_FAILED);
            gl.GenTextures(1, &glName_);
            if (glName_ == 0)
                setFlags(ETF_BIND_FAILED, 0);
            else
                createGLTexture(onFrame);
        } else {
            // The cached bindings describe the frame thread's context, so another thread binds
            // directly and leaves them alone.
            if (!onFrame)
                gl.BindTexture(getTarget(), glName_);
            else if (!isOnActiveUnit())
                bindOnLastUnit(needsRebind_);
            updateParameters();
            // The levels already have storage from the first bind, so their contents are normally
            // replaced in place.
            if (getDirtyBits() & ETD_TEXEL_DATA) updateData(false);
        }
        const bool failed = (getFlags() & ETF_BIND_FAILED) != 0;
        // A failed upload gives up the GL object at once. unbindImpl marks every level again, so a
        // later attempt starts from a full upload, and the client data is kept for it.
        if (failed && glName_ != 0)
            unbindImpl(0, 0);
        else if (!failed && (flags & ETBF_RELEASE_CLIENT_DATA) && getData())
            setData(nullptr, false, false);
        if (!onFrame && !failed) leaveOffFrameBinding();
        return uploads && !failed;
    }

    // Releases the GL object; the next bind rebuilds it from the client data with every value. A
    // failed upload stays marked, so that draws take the placeholder instead of retrying each bind.
    bool unbindImpl(uint32_t, uint32_t) override {
        needsRebind_ = false;
        bool heldByUnit = false;
        // One texture can sit on several units, so all are searched. An entry left behind would
        // make the cache claim a binding to a deleted GL name, or point to a destroyed texture.
        for (uint32_t unit = 0; unit < kMaxTextureUnits; ++unit) {
            if (driver_->boundTextures_[getType()][unit] != this) continue;
            heldByUnit = true;
            driver_->setTexture(unit, nullptr, getType());
        }
        // Deletion is immediate only with a current context, and off the frame thread only when no
        // unit held the texture. Otherwise deleteGLName is told not to do it now.
        const bool now = (twf::Thread::isMainThread() || !heldByUnit) && driver_->hasCurrentGLContext();
        driver_->deleteGLName(&Set::DeleteTextures, glName_, now);
        glName_ = 0;
        setFlags(0, ETF_BOUND);
        // A newly generated GL texture starts with GL's default parameters and no storage, so all
        // sampling values and levels must be sent again.
        markDirtyBits(detail::kTextureParameterDirtyBits);
        markAllLevelsDirty(true);
        return true;
    }

    // Reached while the texture has a GL object but no client data. Data that cannot be read again from
    // its file cannot be read back either: reading gets nothing, writing gets zeroed data whose face and
    // level the next bind sends.
    void* mapImpl(uint32_t access, uint32_t face, uint32_t level) override {
        if (!getData()) {
            CTextureManager& manager = driver_->getTextureManager();
            if (isReloadable()) {
                // The option is switched on just for this reload, so that the loaded data stays in
                // memory for the caller to map. The manager's previous options are put back
                // straight afterwards.
                const uint32_t options = manager.getOptions();
                manager.setOptions(options | ETMO_KEEP_CLIENT_DATA);
                manager.reloadTextureData(this);
                manager.setOptions(options);
            }
            if (!getData()) {
                if (access == ETA_READ || !ensureClientData()) return nullptr;
                os::Printer::logWithHint("CTexture::mapImpl", "reallocating client data", ELL_WARNING);
            }
        }
        // Marked when the mapping is handed out, since unmapImpl does nothing. The writes must be
        // finished before the next bind, which uploads the level and clears the mark.
        if (access != ETA_READ) markLevelDirty(face, level, true);
        mappedFace_ = face;
        mappedLevel_ = level;
        return getFaceLevelData(face, level);
    }
    // The written bytes are in the client data, marked for the next bind.
    void unmapImpl() override {}
    void* getMappedDataImpl() override { return getFaceLevelData(mappedFace_, mappedLevel_); }

    void generateMipmapsImpl() override {
        const bool onFrame = twf::Thread::isMainThread();
        const Set& gl = driver_->gl();
        const uint32_t target = getTarget();
        // On the frame thread the texture goes through the driver's last unit, so the cached
        // bindings stay true while GL works on it.
        if (onFrame) {
            const uint32_t unit = driver_->getTextureUnitCount() - 1;
            driver_->setTexture(unit, this, getType());
            driver_->selectTextureUnit(unit);
        } else {
            gl.BindTexture(target, glName_);
        }
        // Generation needs a filter that samples mipmaps.
        const bool plainFilter = !detail::isMipmapFilter(getMinFilter());
        // This goes straight to GL without touching the stored filter, so the call after
        // generation can restore the real value from getMinFilter.
        if (plainFilter) gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
        gl.GenerateMipmap(target);
        if (plainFilter)
            gl.TexParameteri(target, GL_TEXTURE_MIN_FILTER, detail::kGLTextureFilters[getMinFilter()]);
        if (!onFrame) leaveOffFrameBinding();
    }

private:
    uint32_t getTarget() const { return detail::kTextureTargets[getType()]; }

    bool isOnActiveUnit() const {
        return driver_->boundTextures_[getType()][driver_->activeTextureUnit_] == this;
    }

    // The last unit is the driver's scratch unit for binds outside a draw.
    void bindOnLastUnit(bool force) {
        // With 8 units this is unit 7. The unit must be selected before binding, since GL binds to
        // the active unit. The GL call is skipped when the cache already holds this texture,
        // unless force is set.
        const uint32_t unit = driver_->getTextureUnitCount() - 1;
        driver_->selectTextureUnit(unit);
        const ITexture*& cached = driver_->boundTextures_[getType()][unit];
        if (force || cached != this) driver_->gl().BindTexture(getTarget(), glName_);
        cached = this;
        needsRebind_ = false;
    }

    // First bind: while the levels go up, a texture with mipmaps samples them all.
    void createGLTexture(bool onFrame) {
        // The cache is updated by hand because the GL bind below is unconditional: the name is
        // new, so an entry for this texture cannot stand for a binding of it.
        if (onFrame && !isOnActiveUnit()) {
            const uint32_t unit = driver_->getTextureUnitCount() - 1;
            driver_->selectTextureUnit(unit);
            driver_->boundTextures_[getType()][unit] = this;
        }
        driver_->gl().BindTexture(getTarget(), glName_);
        // The caller's filter and maximum level are saved here and put back after the upload. A
        // texture of 4 levels runs with a maximum of 3 in between; one with a single level skips
        // all of this.
        const uint32_t filter = getMinFilter();
        const float maxLOD = getMaxLOD();
        const bool mipmapped = getLevelCount() >= 2;
        if (mipmapped) {
            if (!detail::isMipmapFilter(filter)) setMinFilter(ETFT_NEAREST_MIPMAP_NEAREST);
            setMaxLOD(static_cast<float>(getLevelCount() - 1));
        }
        setFlags(ETF_BOUND, 0);
        updateParameters();
        if (getDirtyBits() & ETD_TEXEL_DATA) updateData(true);
        if (!mipmapped) return;
        if (getMinFilter() != filter) setMinFilter(filter);
        if (getMaxLOD() != maxLOD) setMaxLOD(maxLOD);
        updateParameters();
    }

    // Sends the dirty levels of each face to the texture bound on the active unit. With respecify,
    // each level's storage is defined anew; without it, existing storage is overwritten, which
    // needs the same size and format as before.
    void updateData(bool respecify) {
        const Set& gl = driver_->gl();
        // Takes an error recorded by earlier calls off GL, which would otherwise be blamed on the
        // first level uploaded here.
        gl.GetError();
        const bool automatic = (getFlags() & ETF_CLIENT_LEVEL_0_ONLY) != 0;
        // When the client data holds just level 0, the smaller levels are generated at the end
        // instead of uploaded.
        const uint32_t levels = automatic ? 1 : getLevelCount();
        const E_PIXEL_FORMAT format = getPixelFormat();
        const SGLPixelFormat& info = driver_->getPixelFormatInfo(format);
        const bool compressed = pixel_format::isCompressed(format);
        if (compressed && !automatic && !isPowerOfTwo()) respecify = true;
        const bool uploads = getType() != ETT_1D && getType() != ETT_3D;
        for (uint32_t face = 0; uploads && face < getFaceCount(); ++face) {
            const uint32_t target =
                getType() == ETT_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : getTarget();
            for (uint32_t level = 0; level < levels; ++level) {
                if (getData()) setUnpackAlignment(detail::unpackAlignmentFor(getLevelPitch(level)));
                if (!isLevelDirty(face, level)) continue;
                // Each level halves the size, rounding down, and never goes below 1: a 5x3 texture
                // has levels of 5x3, 2x1 and 1x1.
                const GLsizei width = static_cast<GLsizei>(std::max(getWidth() >> level, 1u));
                const GLsizei height = static_cast<GLsizei>(std::max(getHeight() >> level, 1u));
                const void* data = getFaceLevelData(face, level);
                const GLint glLevel = static_cast<GLint>(level);
                if (!compressed && respecify)
                    gl.TexImage2D(target, glLevel, static_cast<GLint>(info.InternalFormat), width, height, 0,
                                  info.Format, info.Type, data);
                else if (!compressed)
                    gl.TexSubImage2D(target, glLevel, 0, 0, width, height, info.Format, info.Type, data);
                else if (respecify || driver_->oldMBX_)
                    gl.CompressedTexImage2D(target, glLevel, info.InternalFormat, width, height, 0,
                                            static_cast<GLsizei>(getLevelSize(level)), data);
                else
                    gl.CompressedTexSubImage2D(target, glLevel, 0, 0, width, height, info.InternalFormat,
                                               static_cast<GLsizei>(getLevelSize(level)), data);
                if (gl.GetError() != GL_NO_ERROR) setFlags(ETF_BIND_FAILED, 0);
            }
        }
        clearLevelsDirty();
        // Cleared before mipmap generation, so that a bind made on the way does not find the same
        // data pending again.
        clearDirtyBits(ETD_TEXEL_DATA);
        const bool failed = (getFlags() & ETF_BIND_FAILED) != 0;
        if (!automatic || failed || !getData() || !driver_->queryCapability(EVDC_MIPMAP_GENERATION)) return;
        generateMipmapsImpl();
        // Off the frame thread, generation ends by unbinding the texture. It is bound again
        // because createGLTexture still has parameters to send to it.
        if (!twf::Thread::isMainThread()) gl.BindTexture(getTarget(), glName_);
    }

    void setUnpackAlignment(uint32_t alignment) {
        // The alignment is context state rather than texture state, so the last value is kept in
        // the driver and repeated uploads with the same alignment cost no GL call.
        if (driver_->unpackAlignment_ == alignment) return;
        driver_->gl().PixelStorei(GL_UNPACK_ALIGNMENT, static_cast<GLint>(alignment));
        driver_->unpackAlignment_ = alignment;
    }

    // Outside the frame thread the texture is left unbound and flushed, so that the frame thread's
    // context sees it and its next bind reaches GL.
    void leaveOffFrameBinding() {
        const Set& gl = driver_->gl();
        gl.BindTexture(getTarget(), 0);
        needsRebind_ = true;
        gl.Flush();
    }

    CCommonGLDriver* driver_;
    uint32_t mappedFace_ = 0;
    uint32_t mappedLevel_ = 0;
};

// Fills out with the description a texture can really be made from, logging each substitution. On
// false the reason has been logged and out must not be used, as it may be partly adjusted. A null
// name is logged as empty.
template <class Final, class Set>
bool CCommonGLDriver<Final, Set>::updateTextureDescription(STextureDesc& out, const char* name,
                                                           const STextureDesc& in) const {
    out = in;
    const char* textureName = name ? name : "";
    // Depth counts only for 3D textures: 64x64x3 passes as any other type but fails as 3D.
    const bool pot = detail::isPowerOfTwoSize(in.Width) && detail::isPowerOfTwoSize(in.Height) &&
                     (in.Type != ETT_3D || detail::isPowerOfTwoSize(in.Depth));
    const auto width = static_cast<int32_t>(in.Width);
    const auto height = static_cast<int32_t>(in.Height);
    if (extensions_.has(EGLX_APPLE_texture_2D_limited_npot) && in.Type != ETT_2D &&
        in.Type != ETT_RECTANGLE && !pot) {
        // The unknown type has no entry in the name table, so it is named here instead of being
        // looked up.
        const char* type = in.Type == detail::kUnknownTextureType
                               ? "unknown"
                               : getEnumerationName(getTextureTypeNames(), in.Type);
        os::Printer::logf(ELL_ERROR, "creating %s: %s NPOT (%dx%dx%u) texture not supported", textureName,
                          type, width, height, in.Depth);
        return false;
    }
    if (detail::isDepthOrStencilFormat(in.PixelFormat) && in.Type != ETT_2D && in.Type != ETT_CUBE_MAP) {
        os::Printer::logf(ELL_ERROR, "creating %s: %s formats can only be used with 2D textures", textureName,
                          pixel_format::getName(in.PixelFormat));
        return false;
    }
    const SGLPixelFormat& info = getPixelFormatInfo(in.PixelFormat);
    // Render targets normally follow the render buffer column of the format table, but formats in
    // this depth range use the texture column even then.
    const bool asTexture =
        !in.IsRenderTarget || (in.PixelFormat >= EPF_DEPTH16 && in.PixelFormat <= EPF_DEPTH24_STENCIL8);
    const uint32_t substitute = asTexture ? info.TextureFormat : info.RenderBufferFormat;
    if (substitute != in.PixelFormat) {
        // Values from EPF_COUNT up are not formats but mean that the context has no substitute.
        if (substitute >= EPF_COUNT) {
            os::Printer::logf(ELL_ERROR, "creating %s: pixel format %s not supported", textureName,
                              pixel_format::getName(in.PixelFormat));
            return false;
        }
        out.PixelFormat = static_cast<E_PIXEL_FORMAT>(substitute);
        os::Printer::logf(ELL_WARNING, "creating %s: %s is not a supported %s pixel format; using %s instead",
                          textureName, pixel_format::getName(in.PixelFormat),
                          in.IsRenderTarget ? "render target" : "texture",
                          pixel_format::getName(out.PixelFormat));
        // The replacement need not be PVRTC, so the swizzled layout is dropped before the layout
        // checks below. If it is PVRTC after all, they set swizzled again.
        if (detail::isPVRTCFormat(in.PixelFormat)) out.Layout = ETL_LINEAR;
    }
    const char* const* layouts = getTextureLayoutNames();
    if (out.Layout == ETL_SWIZZLED && !pot) {
        os::Printer::logf(ELL_ERROR,
                          "creating %s: swizzled textures must have power-of-two size (provided: %dx%dx%u)",
                          textureName, width, height, in.Depth);
        return false;
    }
    if (out.Layout == ETL_TILED_32) {
        os::Printer::logf(ELL_ERROR, "creating %s: %s layout not supported", textureName,
                          getEnumerationName(layouts, out.Layout));
        return false;
    }
    if (detail::isPVRTCFormat(out.PixelFormat) && out.Layout != ETL_SWIZZLED) {
        os::Printer::logf(
            ELL_WARNING, "creating %s: Compressed PVR texture should be loaded as swizzled (is currently %s)",
            textureName, getEnumerationName(layouts, out.Layout));
        out.Layout = ETL_SWIZZLED;
    } else if (!detail::isPVRTCFormat(out.PixelFormat) && out.Layout != ETL_LINEAR) {
        os::Printer::logf(ELL_WARNING, "creating %s: %s layout not supported (will convert to linear)",
                          textureName, getEnumerationName(layouts, out.Layout));
        out.Layout = ETL_LINEAR;
    }
    return true;
}

template <class Final, class Set>
boost::intrusive_ptr<ITexture> CCommonGLDriver<Final, Set>::createTextureImpl(const char* name,
                                                                              const STextureDesc& desc) {
    STextureDesc adjusted;
    if (!updateTextureDescription(adjusted, name, desc)) return nullptr;
    return boost::intrusive_ptr<ITexture>(new CTexture(this, name, adjusted));
}

// The description is checked before the texture is touched, so on false the texture keeps its old
// state.
template <class Final, class Set>
bool CCommonGLDriver<Final, Set>::recreateTextureImpl(const boost::intrusive_ptr<ITexture>& texture,
                                                      const STextureDesc& desc) {
    STextureDesc adjusted;
    if (!updateTextureDescription(adjusted, texture->getName().c_str(), desc)) return false;
    texture->recreate(adjusted);
    return true;
}

} // namespace video
} // namespace lumora
