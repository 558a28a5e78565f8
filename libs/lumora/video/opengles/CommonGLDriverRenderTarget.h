/*
 * Manages the surfaces that drawing goes to, and moves finished pictures out of them. Binding an
 * off-screen target compiles its framebuffer object from the attachments if needed, which in turn
 * gives render buffers their storage and textures their GL objects; unbinding it resolves the
 * samples or copies the window into a texture. GL names are stored with the context generation
 * they were made in, and a name of another generation is dropped, not deleted. Both kinds of
 * target share the driver's upsideDown_ flag, and whichever one changes it sends the front face
 * and the projection again.
 */
#pragma once
// Render buffers, off-screen render targets and the window framebuffer of the common OpenGL ES driver.
// Included by CommonGLDriverObjects.h.

#include "lumora/core/Printer.h"
#include "lumora/video/PixelFormat.h"
#include "twf/app/App.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <cstdio>

namespace lumora {
namespace video {

namespace detail {

// GL targets of the texture types; 0 where GL ES has none.
constexpr uint32_t kTextureTargets[] = {0x0DE0, GL_TEXTURE_2D, 0x806F, GL_TEXTURE_CUBE_MAP, 0x84F5, 0, 0, 0};

// The picture of a multisampled target goes to its resolve target; then these attachments are not
// needed any more.
constexpr GLenum kDiscardedAttachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT};
// Contexts of this version resolve and store samples with the core calls.
constexpr uint32_t kCoreResolveVersion = 300;

struct SFramebufferStatusMessage {
    uint32_t Status;
    const char* Message;
};

// compile() compares the framebuffer status with these entries. A status that isn't listed, which
// includes a complete framebuffer, logs nothing.
constexpr SFramebufferStatusMessage kFramebufferStatusMessages[] = {
    {0x8CD6, "Some attachments are incomplete"},
    {0x8CD7, "Some attachments are missing"},
    {0x8CD9, "Dimensions are not the same"},
    {0x8CDA, "Some attachments formats are not legal"},
    {0x8CDB, "Draw buffer is not set"},
    {0x8CDC, "Read buffer is not set"},
    {0x8CDD, "Framebuffer objects are not supported"},
    {0x8D56, "The value of GL_RENDERBUFFER_SAMPLES is not the same for all attached renderbuffers"},
};

} // namespace detail

// A render buffer gets its GL storage when a render target first attaches it, and again after the
// context that held it went.
template <class Final, class Set> class CCommonGLDriver<Final, Set>::CRenderBuffer : public IRenderBuffer {
public:
    // Makes no GL call, so a render buffer can be constructed without a current context; bind()
    // does the GL work.
    CRenderBuffer(CCommonGLDriver* driver, const core::dimension2d<int32_t>& size, E_PIXEL_FORMAT format)
        : IRenderBuffer(size, format), driver_(driver) {}
    ~CRenderBuffer() override { unbind(); }

    // Makes the GL object and its storage unless this context generation already has them. The
    // setting therefore counts only when storage is made: a later call with another setting
    // returns at once and keeps the old sample count. Needs a current context, and leaves the
    // buffer bound to GL_RENDERBUFFER after making it.
    void bind(E_ANTIALIASING_SETTING setting) {
        if (glName_ != 0 && generation_ == driver_->getContextGeneration()) return;
        const Set& gl = driver_->gl();
        gl.GenRenderbuffers(1, &glName_);
        generation_ = driver_->getContextGeneration();
        gl.BindRenderbuffer(GL_RENDERBUFFER, glName_);
        const uint32_t samples = driver_->getSampleCount(setting);
        const uint32_t internal = driver_->getPixelFormatInfo(getPixelFormat()).RenderBufferInternalFormat;
        const core::dimension2d<int32_t>& size = getSize();
        // Multisampled storage prefers the core call from version 300 on, then the extension's
        // call. With neither entry point, or with a sample count of 1 or less, the buffer gets
        // plain storage.
        if (samples > 1 && driver_->getGLVersion() >= detail::kCoreResolveVersion &&
            gl.RenderbufferStorageMultisample)
            gl.RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, internal, size.Width, size.Height);
        else if (samples > 1 && gl.RenderbufferStorageMultisampleAPPLE)
            gl.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, samples, internal, size.Width,
                                                   size.Height);
        else
            gl.RenderbufferStorage(GL_RENDERBUFFER, internal, size.Width, size.Height);
    }
    // Gives the GL object back but keeps size and format, so a later bind() can make it again.
    // Without a current context deleteGLName() pushes the deletion as a graphics task, unless the
    // driver is being released.
    void unbind() {
        // A name of a context that went names nothing, or another object of the new one.
        if (generation_ == driver_->getContextGeneration())
            driver_->deleteGLName(&Set::DeleteRenderbuffers, glName_, driver_->hasCurrentGLContext());
        // With the name at 0 a second unbind(), such as the destructor's, deletes nothing, and the
        // next bind() makes a new object.
        glName_ = 0;
    }
    // Answers 0 for a name of an earlier context. needsCompiling() relies on this to notice that
    // an attached buffer lost its GL object.
    uint32_t getGLName() const { return generation_ == driver_->getContextGeneration() ? glName_ : 0; }

private:
    // A plain pointer that keeps nothing alive: the driver must outlive the buffer, whose
    // destructor still calls it.
    CCommonGLDriver* driver_;
    uint32_t glName_ = 0;
    // The context generation in which glName_ was made; the name means something only while the
    // driver reports the same one.
    uint32_t generation_ = 0;
};

// The window's framebuffer: binding it puts the picture the right way up again.
template <class Final, class Set>
class CCommonGLDriver<Final, Set>::CFramebuffer : public IScreenRenderTarget {
public:
    CFramebuffer(CCommonGLDriver* driver, const core::dimension2d<int32_t>& size, uint32_t name,
                 bool application)
        : IScreenRenderTarget(driver, size), driver_(driver), glName_(name), application_(application) {}

    // In a new context the application's window has a framebuffer of its own again.
    void takeApplicationFramebuffer() {
        // A framebuffer that was given by its own number keeps that number.
        if (application_) glName_ = driver_->applicationFramebuffer();
    }

    // Leads drawing back to the window and must follow off-screen drawing, because it also undoes
    // the flipped orientation.
    void bind() override {
        // Without framebuffer objects off-screen targets draw into this same window surface, so
        // their leftovers are cleared away before the window's own picture starts.
        if (driver_->queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS))
            driver_->gl().BindFramebuffer(GL_FRAMEBUFFER, glName_);
        else
            driver_->clearBuffers(ECB_COLOR | ECB_DEPTH | ECB_STENCIL);
        driver_->setViewportImpl(getViewport());
        if (!driver_->upsideDown_) return;
        // The flag changes first because sendFrontFace() reads it. The projection matrix itself
        // stays the same; it is set again so that it goes out under the new orientation.
        driver_->upsideDown_ = false;
        driver_->sendFrontFace();
        driver_->setTransform(ETS_PROJECTION, driver_->getTransform(ETS_PROJECTION));
    }
    void unbind() override {}

private:
    CCommonGLDriver* driver_;
    uint32_t glName_;
    bool application_;
};

// An off-screen target: a framebuffer object compiled from the attachments when they change or an
// attached object lost its GL object. Drawing into it is upside down, so that textures read the right
// way up.
template <class Final, class Set>
class CCommonGLDriver<Final, Set>::CRenderTarget : public CRenderTargetBase {
public:
    CRenderTarget(CCommonGLDriver* driver, E_ANTIALIASING_SETTING setting)
        : CRenderTargetBase(driver, setting), driver_(driver) {}
    // The attachments have their own lifetime; just the framebuffer object goes here, and only if
    // its context still exists.
    ~CRenderTarget() override {
        if (generation_ == driver_->getContextGeneration())
            driver_->deleteGLName(&Set::DeleteFramebuffers, glName_, driver_->hasCurrentGLContext());
    }

    // Makes the target current, compiling its framebuffer first where needed. Viewport and
    // orientation are set even without framebuffer objects, when the drawing lands in the window.
    void bind() override {
        driver_->setViewportImpl(getViewport());
        // The framebuffer of a context that went is made again in this one.
        if (generation_ != driver_->getContextGeneration()) {
            // Dropped without a delete call, since in the new context the same number could belong
            // to another object. The dirty mark then makes compile() generate a new one.
            glName_ = 0;
            setDirty(true);
        }
        if (driver_->queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS)) {
            if (needsCompiling())
                compile();
            else
                driver_->gl().BindFramebuffer(GL_FRAMEBUFFER, glName_);
        }
        if (driver_->upsideDown_) return;
        driver_->upsideDown_ = true;
        driver_->sendFrontFace();
        driver_->setTransform(ETS_PROJECTION, driver_->getTransform(ETS_PROJECTION));
    }

    // Finishes the picture: call it after the last draw into the target and before its texture or
    // resolve target is read.
    void unbind() override {
        if (!driver_->queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS)) {
            copyWindowToTexture();
            return;
        }
        auto* resolve = static_cast<CRenderTarget*>(getResolveTarget());
        if (resolve) resolveInto(*resolve);
    }

private:
    // True when the attachments were changed, when a colour slot is empty, or when an attached
    // object has no GL name in this context. The last case catches textures and buffers that lost
    // their GL object without the target being told.
    bool needsCompiling() const {
        if (isDirty()) return true;
        for (uint32_t i = 0; i < getColorCount(); ++i)
            if (!getAttachment(i).getObject()) return true;
        // The loop runs up to and including the stencil record, so depth and stencil are checked
        // along with the colours; empty records are passed over.
        for (uint32_t record = 0; record <= kStencilRecord; ++record)
            if (getAttachment(record).getObject() && glNameOf(getAttachment(record)) == 0) return true;
        return false;
    }

    // Builds the framebuffer object from the attachment records and leaves it bound, which is why
    // bind() doesn't bind it again afterwards.
    void compile() {
        const Set& gl = driver_->gl();
        if (glName_ == 0) gl.GenFramebuffers(1, &glName_);
        generation_ = driver_->getContextGeneration();
        // Priming draws, which would go into this half-made framebuffer.
        const bool priming = driver_->isOptionOn(EDO_PRIME_TEXTURES);
        // Turned off before the framebuffer is bound and turned on again at the end, only if it
        // was on before.
        if (priming) driver_->setOption(EDO_PRIME_TEXTURES, false);
        gl.BindFramebuffer(GL_FRAMEBUFFER, glName_);
        for (uint32_t i = 0; i < getColorCount(); ++i)
            compileAttachment(GL_COLOR_ATTACHMENT0 + i, getAttachment(i));
        if (getAttachment(kDepthRecord).getObject())
            compileAttachment(GL_DEPTH_ATTACHMENT, getAttachment(kDepthRecord));
        if (getAttachment(kStencilRecord).getObject())
            compileAttachment(GL_STENCIL_ATTACHMENT, getAttachment(kStencilRecord));
        // A bad status is logged and nothing more: bind() has no result, so the caller isn't told.
        const uint32_t status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
        for (const detail::SFramebufferStatusMessage& known : detail::kFramebufferStatusMessages)
            if (known.Status == status) os::Printer::log(known.Message, ELL_ERROR);
        setDirty(false);
        if (priming) driver_->setOption(EDO_PRIME_TEXTURES, true);
    }

    void compileAttachment(uint32_t point, const SAttachment& record) {
        const Set& gl = driver_->gl();
        if (record.Texture) {
            ITexture* texture = record.Texture;
            // A changed texture, or one without a GL object, goes through setTexture() first so
            // that there is something to attach. It uses the last unit, for instance unit 7 of 8,
            // and replaces the texture that was set there.
            if (texture->getDirtyBits() != 0 || glNameOf(record) == 0)
                driver_->setTexture(driver_->getTextureUnitCount() - 1, texture, texture->getType());
            // GL numbers the six cube faces in a row from positive X, so CubeFace 2 selects
            // positive Y. Other types take their target from the table.
            const uint32_t target = texture->getType() == ETT_CUBE_MAP
                                        ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + record.CubeFace
                                        : detail::kTextureTargets[texture->getType()];
            // The name is asked for only now, because setTexture() above may just have created it.
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, point, target, glNameOf(record), record.MipLevel);
        } else if (auto* buffer = static_cast<CRenderBuffer*>(record.Buffer)) {
            // Storage has to exist before the buffer is attached; its sample count follows this
            // target's setting.
            buffer->bind(getAntialiasing());
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, point, GL_RENDERBUFFER, buffer->getGLName());
        }
    }

    // Without framebuffer objects the target drew into the window: its first texture takes the picture.
    void copyWindowToTexture() {
        // Records of another kind are skipped, and the first texture record ends the search even
        // if its texture is null. Further colour textures receive nothing.
        for (uint32_t i = 0; i < getColorCount(); ++i) {
            const SAttachment& record = getAttachment(i);
            if (record.Kind != EAK_TEXTURE) continue;
            if (!record.Texture) return;
            const uint32_t unit = driver_->getTextureUnitCount() - 1;
            driver_->setTexture(unit, record.Texture, record.Texture->getType());
            // GL copies into the texture bound on the active unit, so the unit has to be selected
            // before the copy.
            driver_->selectTextureUnit(unit);
            driver_->final().copyWindowToTexture(int32_t(record.Texture->getWidth()),
                                                 int32_t(record.Texture->getHeight()));
            return;
        }
    }

    // Turns this target's samples into the plain picture of the resolve target. Afterwards the
    // read and draw bindings differ, until a target binds GL_FRAMEBUFFER, which sets both.
    void resolveInto(CRenderTarget& resolve) {
        const Set& gl = driver_->gl();
        // Comes first because it may compile the resolve target, whose glName_ can be 0 until
        // then. It also binds GL_FRAMEBUFFER, so the separate read and draw bindings have to
        // follow it.
        resolve.bind();
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, glName_);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve.glName_);
        const GLsizei count =
            sizeof(detail::kDiscardedAttachments) / sizeof(detail::kDiscardedAttachments[0]);
        if (driver_->getGLVersion() >= detail::kCoreResolveVersion && gl.BlitFramebuffer) {
            const core::dimension2d<int32_t>& size = getSize();
            // Source and destination are the same rectangle, because a multisampled source can't
            // be scaled while it is resolved. Only colour is copied; depth and stencil stay
            // behind.
            gl.BlitFramebuffer(0, 0, size.Width, size.Height, 0, 0, size.Width, size.Height,
                               GL_COLOR_BUFFER_BIT, GL_NEAREST);
            // Invalidating has to wait for the blit, which still reads the samples. It saves
            // tile-based hardware from storing contents that nobody reads again.
            if (gl.InvalidateFramebuffer)
                gl.InvalidateFramebuffer(GL_READ_FRAMEBUFFER, count, detail::kDiscardedAttachments);
            return;
        }
        if (gl.ResolveMultisampleFramebufferAPPLE) gl.ResolveMultisampleFramebufferAPPLE();
        if (gl.DiscardFramebufferEXT)
            gl.DiscardFramebufferEXT(GL_READ_FRAMEBUFFER, count, detail::kDiscardedAttachments);
    }

    // Gives 0 for an empty record, for a texture that isn't a CTextureBase and for an object
    // without a GL name, so callers need a single test for all of these.
    static uint32_t glNameOf(const SAttachment& record) {
        if (record.Texture) {
            const auto* texture = dynamic_cast<const CTextureBase*>(record.Texture);
            return texture ? texture->getGLName() : 0;
        }
        const auto* buffer = static_cast<const CRenderBuffer*>(record.Buffer);
        return buffer ? buffer->getGLName() : 0;
    }

    CCommonGLDriver* driver_;
    uint32_t generation_ = 0;
};

template <class Final, class Set>
boost::intrusive_ptr<IRenderBuffer>
CCommonGLDriver<Final, Set>::createRenderBuffer(const core::dimension2d<int32_t>& size,
                                                E_PIXEL_FORMAT format) {
    // Callers have to expect null, here and when the format table offers no usable format.
    if (!queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS)) return nullptr;
    const uint32_t substitute = getPixelFormatInfo(format).RenderBufferFormat;
    const char* requested = pixel_format::getName(format);
    if (substitute >= EPF_COUNT) {
        os::Printer::logWithHint("Render buffer format not supported", requested, ELL_ERROR);
        return nullptr;
    }
    // A substitute is logged as an error, yet the buffer is still made, and its getPixelFormat()
    // then reports the substitute and not the requested format.
    if (substitute != format) {
        constexpr size_t kHintSize = 127;
        char hint[kHintSize];
        std::snprintf(hint, sizeof(hint), "using %s instead of %s",
                      pixel_format::getName(static_cast<E_PIXEL_FORMAT>(substitute)), requested);
        os::Printer::logWithHint("Render buffer format not supported", hint, ELL_ERROR);
    }
    return boost::intrusive_ptr<IRenderBuffer>(
        new CRenderBuffer(this, size, static_cast<E_PIXEL_FORMAT>(substitute)));
}

template <class Final, class Set>
boost::intrusive_ptr<IRenderTarget>
CCommonGLDriver<Final, Set>::createRenderTarget(const boost::intrusive_ptr<ITexture>& texture, uint32_t level,
                                                E_ANTIALIASING_SETTING setting) {
    if (!texture) return nullptr;
    const E_PIXEL_FORMAT format = texture->getPixelFormat();
    const uint32_t substitute = getPixelFormatInfo(format).RenderBufferFormat;
    // A texture already has its format, so unlike a render buffer it can't switch to the
    // substitute: any difference refuses the target, and the substitute is merely named in the
    // log.
    if (substitute != format) {
        constexpr size_t kHintSize = 127;
        char hint[kHintSize];
        std::snprintf(hint, sizeof(hint), "%s (%s is suggested instead)", pixel_format::getName(format),
                      pixel_format::getName(static_cast<E_PIXEL_FORMAT>(substitute)));
        os::Printer::logWithHint("Texture has an unsupported render target pixel format", hint, ELL_ERROR);
        return nullptr;
    }
    boost::intrusive_ptr<CRenderTarget> target(new CRenderTarget(this, setting));
    // When attaching fails, the intrusive pointer destroys the half-made target on return.
    if (!target->attach(ERTA_COLOR, texture.get(), 0, static_cast<uint8_t>(level))) return nullptr;
    return target;
}

template <class Final, class Set>
boost::intrusive_ptr<IRenderTarget>
CCommonGLDriver<Final, Set>::createMultipleRenderTarget(E_ANTIALIASING_SETTING setting) {
    // Starts without attachments; the caller attaches them, and GL work waits until the first
    // bind().
    return boost::intrusive_ptr<IRenderTarget>(new CRenderTarget(this, setting));
}

template <class Final, class Set>
boost::intrusive_ptr<IScreenRenderTarget>
CCommonGLDriver<Final, Set>::createFramebuffer(const core::dimension2d<int32_t>& size, int32_t framebuffer) {
    // 0 stands for the application's own framebuffer, which can have another number: if the
    // application answers 2, the window is bound as 2 and is asked for again in a new context. A 5
    // passed in stays 5.
    const bool application = framebuffer == 0 && queryCapability(detail::EGLC_FRAMEBUFFER_OBJECTS);
    const uint32_t name = application ? applicationFramebuffer() : static_cast<uint32_t>(framebuffer);
    return boost::intrusive_ptr<IScreenRenderTarget>(new CFramebuffer(this, size, name, application));
}

// Without an application (tests, tools), the framebuffer bound now is the window's.
template <class Final, class Set> uint32_t CCommonGLDriver<Final, Set>::applicationFramebuffer() const {
    twf::App* app = twf::App::getInstance();
    return app ? static_cast<uint32_t>(app->getFrameBuffer(0)) : getGLInteger(GL_FRAMEBUFFER_BINDING);
}

} // namespace video
} // namespace lumora
