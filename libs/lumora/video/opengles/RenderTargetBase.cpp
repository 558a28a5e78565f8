#include "lumora/core/Printer.h"
#include "lumora/video/opengles/CommonGLDriverBase.h"

namespace lumora {
namespace video {

namespace {

constexpr uint32_t kFramebufferObjects = 19;
constexpr uint32_t kTexture3D = 2;

core::dimension2d<int32_t> sizeOf(const ITexture& texture) {
    return {static_cast<int32_t>(texture.getWidth()), static_cast<int32_t>(texture.getHeight())};
}

} // namespace

using CRenderTargetBase = CCommonGLDriverBase::CRenderTargetBase;

void CRenderTargetBase::SAttachment::release() {
    if (Texture) Texture->drop();
    if (Buffer) Buffer->drop();
    *this = SAttachment();
}

// The size of (-1, -1) says that no attachment has set it yet.
CRenderTargetBase::CRenderTargetBase(CCommonGLDriverBase* driver, E_ANTIALIASING_SETTING antialiasing)
    : IRenderTarget(driver, core::dimension2d<int32_t>(-1, -1)), driver_(driver),
      antialiasing_(antialiasing) {}

CRenderTargetBase::~CRenderTargetBase() {
    resolveTarget_.reset();
    for (SAttachment& record : attachments_)
        record.release();
}

E_PIXEL_FORMAT CRenderTargetBase::formatOf(const SAttachment& record) {
    if (record.Buffer) return record.Buffer->getPixelFormat();
    if (record.Texture) return record.Texture->getPixelFormat();
    return EPF_COUNT;
}

CRenderTargetBase::SAttachment* CRenderTargetBase::getAttachmentSlot(E_RENDER_TARGET_ATTACHMENT type,
                                                                     E_PIXEL_FORMAT format,
                                                                     const core::dimension2d<int32_t>& size,
                                                                     const IReferenceCounted* object,
                                                                     int32_t index) {
    if (getSize().Width == -1 && getSize().Height == -1) {
        setSize(size);
        setViewport(core::recti(0, 0, size.Width, size.Height));
    } else if (!(getSize() == size)) {
        return nullptr;
    }
    SAttachment& depth = attachments_[kDepthRecord];
    SAttachment& stencil = attachments_[kStencilRecord];
    SAttachment* record = nullptr;
    switch (type) {
    case ERTA_COLOR:
        if (index == kAppend) {
            if (colorCount_ >= driver_->getMaxColorAttachments()) {
                os::Printer::log("Color attachment overflow!", ELL_WARNING);
                return nullptr;
            }
            if (colorCount_ == 0)
                colorFormat_ = static_cast<uint8_t>(format);
            else if (colorFormat_ != format)
                return nullptr;
            record = &attachments_[colorCount_++];
        } else {
            if (index < 0 || index >= colorCount_) {
                os::Printer::log("color attachment index out of bounds", ELL_INFORMATION);
                return nullptr;
            }
            if (colorCount_ == 1)
                colorFormat_ = static_cast<uint8_t>(format);
            else if (colorFormat_ != format)
                return nullptr;
            record = &attachments_[index];
        }
        break;
    case ERTA_DEPTH:
        if (index == kAppend && depth.getObject()) {
            os::Printer::log("depth attachement already added", ELL_ERROR);
            return nullptr;
        }
        depthFormat_ = static_cast<uint8_t>(format);
        if (format == EPF_DEPTH24_STENCIL8 && stencil.getObject() && stencil.getObject() != object) {
            os::Printer::log(
                "invalid packed depth stencil attachment (does not match added stencil attachment)",
                ELL_ERROR);
            return nullptr;
        }
        if (format != EPF_DEPTH24_STENCIL8 && stencil.getObject() &&
            formatOf(stencil) == EPF_DEPTH24_STENCIL8) {
            os::Printer::log(
                "invalid depth attachment (does not match added packed depth stencil attachment)", ELL_ERROR);
            return nullptr;
        }
        record = &depth;
        break;
    case ERTA_STENCIL:
        if (index == kAppend && stencil.getObject()) {
            os::Printer::log("depth attachement already added", ELL_ERROR);
            return nullptr;
        }
        if (format == EPF_DEPTH24_STENCIL8 && depth.getObject() && depth.getObject() != object) {
            os::Printer::log(
                "invalid packed depth stencil attachment (does not match added depth attachment)", ELL_ERROR);
            return nullptr;
        }
        if (format != EPF_DEPTH24_STENCIL8 && depth.getObject() && formatOf(depth) == EPF_DEPTH24_STENCIL8) {
            os::Printer::log(
                "invalid stencil attachment (does not match added packed depth stencil attachment)",
                ELL_ERROR);
            return nullptr;
        }
        record = &stencil;
        break;
    case ERTA_DEPTH_STENCIL:
        if (format != EPF_DEPTH24_STENCIL8) {
            os::Printer::log("invalid depth stencil pixel format", ELL_ERROR);
            return nullptr;
        }
        if (index == kAppend && (depth.getObject() || stencil.getObject())) {
            os::Printer::log("depth or stencil attachment already added", ELL_ERROR);
            return nullptr;
        }
        stencil.release();
        record = &depth;
        break;
    default:
        return nullptr;
    }
    record->release();
    dirty_ = true;
    return record;
}

bool CRenderTargetBase::fill(E_RENDER_TARGET_ATTACHMENT type, ITexture* texture, IRenderBuffer* buffer,
                             uint8_t face, uint8_t level, int32_t index) {
    const E_PIXEL_FORMAT format = texture ? texture->getPixelFormat() : buffer->getPixelFormat();
    const core::dimension2d<int32_t> size = texture ? sizeOf(*texture) : buffer->getSize();
    const IReferenceCounted* object = texture ? static_cast<const IReferenceCounted*>(texture) : buffer;
    SAttachment* record = getAttachmentSlot(type, format, size, object, index);
    if (!record) return false;
    record->Kind = texture ? EAK_TEXTURE : EAK_RENDER_BUFFER;
    record->CubeFace = face;
    record->MipLevel = level;
    record->Texture = texture;
    record->Buffer = buffer;
    const int references = type == ERTA_DEPTH_STENCIL ? 2 : 1;
    for (int i = 0; i < references; ++i)
        object->grab();
    if (type == ERTA_DEPTH_STENCIL) attachments_[kStencilRecord] = *record;
    return true;
}

bool CRenderTargetBase::attach(E_RENDER_TARGET_ATTACHMENT type, IRenderBuffer* buffer, int32_t index) {
    if (!buffer || !driver_->queryCapability(kFramebufferObjects)) return false;
    if (type == ERTA_COLOR && !inMultisamplePath_ && driver_->getSampleCount(antialiasing_) >= 2)
        return attachMultisampled(nullptr, buffer, 0, 0, index);
    return fill(type, nullptr, buffer, 0, 0, index);
}

bool CRenderTargetBase::attach(E_RENDER_TARGET_ATTACHMENT type, ITexture* texture, uint8_t cubeFace,
                               uint8_t mipLevel, int32_t index) {
    if (!texture || texture->getType() == kTexture3D) return false;
    if (type != ERTA_COLOR && !driver_->queryCapability(kFramebufferObjects)) return false;
    if (type == ERTA_COLOR && !inMultisamplePath_ && driver_->getSampleCount(antialiasing_) >= 2)
        return attachMultisampled(texture, nullptr, cubeFace, mipLevel, index);
    return fill(type, texture, nullptr, cubeFace, mipLevel, index);
}

bool CRenderTargetBase::attachMultisampled(ITexture* texture, IRenderBuffer* buffer, uint8_t face,
                                           uint8_t level, int32_t index) {
    const bool appending = index == kAppend;
    if (appending) {
        if (resolveTarget_) return false;
        resolveTarget_ =
            boost::dynamic_pointer_cast<CRenderTargetBase>(driver_->createMultipleRenderTarget(0));
    }
    if (!resolveTarget_) return false;
    const bool resolved = texture ? resolveTarget_->attach(ERTA_COLOR, texture, face, level, index)
                                  : resolveTarget_->attach(ERTA_COLOR, buffer, index);
    if (!resolved) {
        if (appending) resolveTarget_.reset();
        return false;
    }
    const E_PIXEL_FORMAT format = texture ? texture->getPixelFormat() : buffer->getPixelFormat();
    const core::dimension2d<int32_t> size = texture ? sizeOf(*texture) : buffer->getSize();
    const boost::intrusive_ptr<IRenderBuffer> samples = driver_->createRenderBuffer(size, format);
    inMultisamplePath_ = true;
    const bool attached = samples && attach(ERTA_COLOR, samples.get(), index);
    inMultisamplePath_ = false;
    if (!attached) resolveTarget_.reset();
    return attached;
}

uint32_t CRenderTargetBase::hasAttachment(E_RENDER_TARGET_ATTACHMENT type) const {
    const SAttachment& depth = attachments_[kDepthRecord];
    const SAttachment& stencil = attachments_[kStencilRecord];
    switch (type) {
    case ERTA_COLOR:
        return colorCount_;
    case ERTA_DEPTH:
        return depth.getObject() != nullptr;
    case ERTA_STENCIL:
        return stencil.getObject() != nullptr;
    case ERTA_DEPTH_STENCIL:
        return depth.getObject() != nullptr && depth.getObject() == stencil.getObject();
    default:
        return 0;
    }
}

bool CRenderTargetBase::detach(E_RENDER_TARGET_ATTACHMENT type, uint32_t index) {
    switch (type) {
    case ERTA_COLOR:
        // An index past the used records would wrap the count and let compilation read past them.
        if (index >= colorCount_) return false;
        attachments_[index].release();
        std::move(attachments_ + index + 1, attachments_ + colorCount_, attachments_ + index);
        --colorCount_;
        attachments_[colorCount_] = SAttachment();
        break;
    case ERTA_DEPTH:
        attachments_[kDepthRecord].release();
        break;
    case ERTA_STENCIL:
        attachments_[kStencilRecord].release();
        break;
    case ERTA_DEPTH_STENCIL:
        if (attachments_[kDepthRecord].getObject() != attachments_[kStencilRecord].getObject()) return false;
        attachments_[kDepthRecord].release();
        attachments_[kStencilRecord].release();
        break;
    default:
        break;
    }
    dirty_ = true;
    return true;
}

} // namespace video
} // namespace lumora
