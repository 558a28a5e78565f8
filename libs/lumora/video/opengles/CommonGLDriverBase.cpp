/*
 * Gives the OpenGL ES drivers their thread hand-over, live-buffer tracking, extension lookup and
 * coordinate conversion. Binds and buffer writes made without a context become tasks on the
 * graphics queue; each task owns a reference to its object, taken before the push and dropped at
 * its end. The live-buffer list is guarded by one static lock: the enlist and unlist calls rely on
 * the caller holding it, while the two release calls take it themselves. The rectangle and
 * projection helpers read the current target and orientation at the time of the call, so the
 * target must be set first.
 */
#include "lumora/video/opengles/CommonGLDriverBase.h"

#include "lumora/core/EngineAllocation.h"
#include "lumora/core/Printer.h"
#include "lumora/device/DeviceStub.h"
#include "lumora/video/opengles/GLBufferBase.h"
#include "twf/app/CreationSettings.h"
#include "twf/task/TaskManager.h"
#include "twf/thread/Mutex.h"

#include <EGL/egl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace lumora {
namespace video {

namespace {

// The pixel centre the 2D projection aims at, as the hardware rasterises.
constexpr float kPixelCentre = 0.375f;

// Elements of a projection that make the x and the y clip coordinate.
constexpr int kXRow[4] = {0, 4, 8, 12};
constexpr int kYRow[4] = {1, 5, 9, 13};

// A row yields one clip coordinate, so negating it mirrors the picture along that axis.
void negateRow(core::matrix4& matrix, const int (&row)[4]) {
    for (int element : row)
        matrix[element] = -matrix[element];
}

// Pushes the work to the graphics task queue. A waited task that is still queued when the time-out ends
// is waited for to the end: it lives on the caller's side and must not be freed while the graphics
// thread may still run it.
template <class Work> void pushGraphicsWork(Work work, bool wait, uint32_t waitTimeOut) {
    twf::Task* task = twf::makeTask(std::move(work), !wait);
    twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(task);
    if (!wait) return;
    if (!task->wait(waitTimeOut)) task->wait(0);
    delete task;
}

// Binds the object with the flags less EBBF_WAIT, holding a reference meanwhile.
template <class Object> void scheduleBind(Object* object, uint32_t flags, uint32_t waitTimeOut) {
    if (!object) return;
    // The reference must be taken before the push, since the caller may drop its own before the
    // task runs.
    object->grab();
    // If the bind has to be scheduled again from the graphics thread, the cleared flag keeps that
    // thread from waiting on its own queue.
    const uint32_t passed = flags & ~uint32_t(EBBF_WAIT);
    pushGraphicsWork(
        [object, passed] {
            object->bind(passed, 0);
            // This may be the last reference, in which case the object is destroyed here, on the
            // graphics thread.
            object->drop();
        },
        (flags & EBBF_WAIT) != 0, waitTimeOut);
}

} // namespace

bool CCommonGLDriverBase::hasCurrentGLContext() const {
    return eglGetCurrentContext() != EGL_NO_CONTEXT;
}

void CCommonGLDriverBase::scheduleBufferBind(IBuffer* buffer, uint32_t flags, uint32_t waitTimeOut) {
    scheduleBind(buffer, flags, waitTimeOut);
}

void CCommonGLDriverBase::scheduleTextureBind(ITexture* texture, uint32_t flags, uint32_t waitTimeOut) {
    scheduleBind(texture, flags, waitTimeOut);
}

twf::Mutex& CCommonGLDriverBase::getLiveBufferLock() {
    static twf::Mutex lock;
    return lock;
}

void CCommonGLDriverBase::enlistBuffer(CBufferBase* buffer) {
    liveBuffers_.push_back(buffer);
}

// A buffer that is not in the list is ignored.
void CCommonGLDriverBase::unlistBuffer(CBufferBase* buffer) {
    const auto found = std::find(liveBuffers_.begin(), liveBuffers_.end(), buffer);
    if (found != liveBuffers_.end()) liveBuffers_.erase(found);
}

// The buffers stay listed, because each can make a new GL object at a later bind. What the loop
// calls must neither take this lock nor change the list.
void CCommonGLDriverBase::releaseLiveBufferObjects() {
    twf::ScopedLock<twf::Mutex> hold(getLiveBufferLock());
    for (CBufferBase* buffer : liveBuffers_)
        buffer->releaseGLObject();
}

void CCommonGLDriverBase::releaseLiveBuffers() {
    twf::ScopedLock<twf::Mutex> hold(getLiveBufferLock());
    for (CBufferBase* buffer : liveBuffers_)
        buffer->leaveDriver();
    // After leaveDriver a buffer no longer knows the driver and will not unlist itself on
    // destruction, so its pointer has to go from the list here.
    liveBuffers_.clear();
}

void CCommonGLDriverBase::CBufferBase::scheduleSubData(CBufferBase* buffer, uint32_t offset, uint32_t size,
                                                       const void* data, uint32_t flags,
                                                       uint32_t waitTimeOut) {
    if (!buffer || !data) return; // nothing to write
    const bool deferred = (flags & ESDT_DEFERRED) != 0;
    const void* source = data;
    void* owned = nullptr;
    // A deferred caller returns before the write happens. Without a copy, the data must stay valid
    // until the task has run; a caller that is not deferred waits, so its block can be read in
    // place.
    if (deferred && (flags & ESDT_COPY_DATA)) {
        owned = EngineAlloc(size, 0); // never null: running out of memory ends the program
        std::memcpy(owned, data, size);
        source = owned;
    }
    const bool freeCallerBlock = (flags & ESDT_TAKE_BLOCK) != 0;
    buffer->grab();
    // The task writes at once when it runs: recording the range for a later upload would lose the bytes
    // of a buffer without client data, which live only in this block.
    pushGraphicsWork(
        [buffer, offset, size, source, owned, freeCallerBlock] {
            buffer->writeRangeNow(offset, size, source);
            if (owned) EngineFree(owned);
            if (freeCallerBlock) delete[] static_cast<const uint8_t*>(source);
            buffer->drop();
        },
        !deferred, waitTimeOut);
}

uint32_t findGLExtension(const char* name, uint32_t length) {
    for (uint32_t position = 0; position < kGLExtensionCount; ++position) {
        const char* known = ExtensionNames[position];
        // The terminator check rejects mere prefixes: a query of length 3 for "ABC" does not match
        // a known "ABCD", whose character at index 3 is 'D'. An unmatched name yields
        // kGLExtensionCount.
        if (std::strncmp(known, name, length) == 0 && known[length] == '\0') return position;
    }
    return kGLExtensionCount;
}

CCommonGLDriverBase::CCommonGLDriverBase(CDeviceStub* device, const core::dimension2d<int32_t>& screenSize,
                                         const boost::intrusive_ptr<IShaderManager>& shaderManager)
    : IVideoDriver(device, screenSize, shaderManager) {}

SScreenWindow CCommonGLDriverBase::getScreenWindow() const {
    SScreenWindow window;
    window.Width = getCurrentRenderTargetSize().Width;
    window.Height = getCurrentRenderTargetSize().Height;
    window.Orientation = getOrientation();
    return window;
}

void CCommonGLDriverBase::initExtensions(const char* extensions) {
    if (!extensions) return;
    const std::string scratch(extensions);
    os::Printer::log("Available OpenGL extensions:", ELL_INFORMATION);
    size_t start = 0;
    // For "AA BB " the spaces are found at 2 and 5, giving "AA" and "BB"; the search from 6 then
    // finds nothing and ends the loop.
    for (size_t end = scratch.find(' '); end != std::string::npos; end = scratch.find(' ', start)) {
        const std::string name = scratch.substr(start, end - start);
        extensions_.set(findGLExtension(name.c_str(), static_cast<uint32_t>(name.size())), true);
        os::Printer::logf(ELL_INFORMATION, "\t%s", name.c_str());
        start = end + 1;
    }
    // The IMG name announces what the APPLE one does.
    if (extensions_.has(EGLX_IMG_texture_format_BGRA8888)) {
        extensions_.set(EGLX_IMG_texture_format_BGRA8888, false);
        extensions_.set(EGLX_APPLE_texture_format_BGRA8888, true);
    }
}

uint32_t CCommonGLDriverBase::getSampleCount(E_ANTIALIASING_SETTING setting) const {
    constexpr uint32_t kMultisampledFramebuffers = 37;
    if (!queryCapability(kMultisampledFramebuffers)) return 0;
    const uint32_t samples = setting == 1 ? 2 : (setting == 2 || setting == 3) ? 4 : 0;
    // A negative maximum is raised to 0 before the cast, as it would otherwise become a huge
    // unsigned limit. Setting 3 asks for 4 samples and gets 2 where the maximum is 2.
    return std::min<uint32_t>(samples, static_cast<uint32_t>(std::max(maxSamples_, 0)));
}

// On a false return width and height have been written, but x and y have not.
bool CCommonGLDriverBase::getGLRect(const core::recti& rect, int32_t& x, int32_t& y, int32_t& width,
                                    int32_t& height, bool allowEmpty, bool forceConvert) const {
    width = rect.getWidth();
    height = rect.getHeight();
    if ((width <= 0 || height <= 0) && !allowEmpty) return false;
    // Off-screen targets keep the top-down y unless forceConvert is set.
    if (isOffscreenTargetBound() && !forceConvert) {
        x = rect.UpperLeftCorner.X;
        y = rect.UpperLeftCorner.Y;
        return true;
    }
    const SScreenWindow window = getScreenWindow();
    const core::recti turned = toPhysical(window, rect);
    int32_t base = window.Height + window.OriginY;
    // After a quarter turn (odd orientation) the physical height is the logical width, so the
    // extents swap and y is measured from the width. The swap must precede the y computation,
    // which uses the new height.
    if (!isOffscreenTargetBound() && (window.Orientation & 1) != 0) {
        std::swap(width, height);
        base = window.Width + window.OriginX;
    }
    x = turned.UpperLeftCorner.X;
    // With a base of 480, a top of 10 and a height of 20, y is 450, the distance from the bottom
    // of the window to the bottom of the rectangle.
    y = base - turned.UpperLeftCorner.Y - height;
    return true;
}

// Maps x to 2(x + 0.375)/w - 1 and y to 1 - 2(y + 0.375)/h, so y grows downwards. For w = 800, x =
// 0 lands at -0.9990625. Sizes below 1 count as 1 to avoid dividing by zero.
void CCommonGLDriverBase::set2DTransform() {
    const core::dimension2d<int32_t>& size = getCurrentRenderTargetSize();
    const float w = static_cast<float>(std::max(size.Width, 1));
    const float h = static_cast<float>(std::max(size.Height, 1));
    core::matrix4 projection(core::matrix4::EM4CONST_NOTHING);
    std::fill(projection.pointer(), projection.pointer() + 16, 0.0f);
    projection[0] = 2.0f / w;
    projection[5] = -2.0f / h;
    projection[10] = -1.0f;
    projection[12] = 2.0f * kPixelCentre / w - 1.0f;
    projection[13] = 1.0f - 2.0f * kPixelCentre / h;
    projection[15] = 1.0f;
    setTransform(ETS_PROJECTION, projection);
}

// The steps do not commute: the upside-down flip comes first, then the axis swap, then the
// negations. Orientation 1 turns clip (x, y) into (-y, x), 2 into (-x, -y) and 3 into (y, -x).
// Off-screen targets report orientation 0, so they get at most the flip.
void CCommonGLDriverBase::applyOrientation(core::matrix4& matrix) const {
    if (upsideDown_) negateRow(matrix, kYRow);
    const int32_t orientation = getCurrentOrientation();
    if (orientation == 0) return;
    if ((orientation & 1) != 0)
        for (int i = 0; i < 4; ++i)
            std::swap(matrix[kXRow[i]], matrix[kYRow[i]]);
    if (orientation == 2 || orientation == 3) negateRow(matrix, kYRow);
    if (orientation == 1 || orientation == 2) negateRow(matrix, kXRow);
}

// A null context leaves the stored values as they were and still counts as success. The order is
// colour, samples, depth, stencil.
bool CCommonGLDriverBase::initDriver(const twf::ContextSettings* context) {
    if (context)
        windowValues_ = {context->colorBits, context->msaa, context->depthBits, context->stencilBits};
    return true;
}

} // namespace video
} // namespace lumora
