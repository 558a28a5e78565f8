// The frame of a screen, the render-target stack and the display orientation.
#include "lumora/core/Timer.h"
#include "lumora/video/IVideoDriver.h"
#include "twf/app/App.h"
#include "twf/shell/AppDelegate.h"

#include <algorithm>

namespace lumora {
namespace video {
namespace {

// Counts quarter turns, so the odd values are the ones that exchange width and height.
enum EOrientation : int32_t { EO_NONE = 0, EO_QUARTER = 1, EO_HALF = 2, EO_THREE_QUARTERS = 3 };

// The four matrix elements (column-major storage) that make one clip coordinate.
constexpr int kRowX = 0;
constexpr int kRowY = 1;
constexpr int kColumns = 4;

// Rows lie across the column-major storage: row 1 is elements 1, 5, 9 and 13. Exchanging two rows
// of a projection exchanges those clip coordinates for every vertex.
void swapRows(core::matrix4& m, int a, int b) {
    for (int column = 0; column < kColumns; ++column)
        std::swap(m[column * kColumns + a], m[column * kColumns + b]);
}

void negateRow(core::matrix4& m, int row) {
    for (int column = 0; column < kColumns; ++column)
        m[column * kColumns + row] = -m[column * kColumns + row];
}

} // namespace

// Every check that can fail comes before the stack and currentScreen_ change, so a false result
// leaves the driver on its former screen. Beginning on the current screen skips the switch
// altogether.
bool IVideoDriver::beginScene(int32_t screen) {
    if (screen < 0 || screen >= int32_t(kScreenCount)) return false;
    if (screen != 0 && (secondaryScreenSize_.Width == 0 || secondaryScreenSize_.Height == 0)) return false;
    twf::App* app = twf::App::getInstance();
    if (screen != currentScreen_) {
        // A reference into the table: the target is made at the first switch to a screen and kept
        // for later ones.
        boost::intrusive_ptr<IScreenRenderTarget>& target = screenTargets_[screen];
        if (!target) {
            const int32_t framebuffer = app ? app->getFrameBuffer(screen) : 0;
            target = createFramebuffer(screen == 0 ? screenSize_ : secondaryScreenSize_, framebuffer);
        }
        // A driver that makes no screen targets cannot switch screens.
        if (!target) return false;
        if (renderTargets_.empty()) {
            renderTargets_.push_back(target);
        } else {
            // The front of the stack is the screen's own target, so switching replaces that entry
            // and leaves those above it in place.
            renderTargets_.front()->unbind();
            renderTargets_.front() = target;
        }
        if (app) app->prepare(screen);
        target->bind();
        currentScreen_ = screen;
    }
    inScene_ = true;
    // The option is applied to the pooled buffers here, between frames, and lowering the flag
    // spares later frames the loop.
    if (processBufferUsageDirty_) {
        const E_BUFFER_USAGE usage = isOptionOn(EDO_STREAM_PROCESS_BUFFERS) ? EBU_STREAM : EBU_NONE;
        for (const boost::intrusive_ptr<IBuffer>& buffer : processBufferPool_)
            buffer->setUsage(usage);
        processBufferUsageDirty_ = false;
    }
    // Cleared here and read in endScene, so the statistics of a screen cover just one scene.
    std::fill(std::begin(frameCounters_), std::end(frameCounters_), 0u);
    return true;
}

bool IVideoDriver::endScene() {
    frameStatistics_[currentScreen_].update(os::Timer::getTimeMs(), frameCounters_);
    inScene_ = false;
    return true;
}

const SFrameStatistics* IVideoDriver::getFrameStatistics(int32_t screen) const {
    return screen >= 0 && screen < int32_t(kScreenCount) ? &frameStatistics_[screen] : nullptr;
}

void IVideoDriver::setScreenRenderTarget(const boost::intrusive_ptr<IScreenRenderTarget>& target) {
    screenTargets_[0] = target;
    if (renderTargets_.empty())
        renderTargets_.push_back(target);
    else
        renderTargets_.front() = target;
}

void IVideoDriver::pushRenderTarget(const boost::intrusive_ptr<IRenderTarget>& target) {
    if (!target) return;
    // The flag is up while bind runs, so code reached from there can tell a push from other binds.
    setStateFlags(EDSF_PUSHING_TARGET, true);
    renderTargets_.push_back(target);
    target->bind();
    setStateFlags(EDSF_PUSHING_TARGET, false);
}

boost::intrusive_ptr<IRenderTarget> IVideoDriver::popRenderTarget() {
    if (renderTargets_.empty()) return nullptr;
    // The last entry is returned but stays on the stack. With a screen target and A on it, the
    // first pop returns A and binds the screen target; the second returns the screen target and
    // changes nothing.
    if (renderTargets_.size() == 1) return renderTargets_.front();
    boost::intrusive_ptr<IRenderTarget> top = renderTargets_.back();
    top->unbind();
    renderTargets_.pop_back();
    renderTargets_.back()->bind();
    return top;
}

core::dimension2d<int32_t> IVideoDriver::getCurrentRenderTargetSize() const {
    const IRenderTarget* target = getCurrentRenderTarget();
    return target ? target->getSize() : screenSize_;
}

void IVideoDriver::setOrientation(int32_t orientation) {
    if (orientation == orientation_) return;
    orientation_ = orientation;
    if (IScreenRenderTarget* screen = screenTargets_[currentScreen_].get())
        screen->setOrientation(orientation);
    twf::AppDelegate::SetPictureTurns(currentScreen_, orientation);
}

// For a sideways picture the sides are exchanged: 800 x 480 at EO_QUARTER becomes a surface of 480
// x 800.
void IVideoDriver::onResize(const core::dimension2d<int32_t>& size) {
    const bool sideways = orientation_ == EO_QUARTER || orientation_ == EO_THREE_QUARTERS;
    const core::dimension2d<int32_t> surface =
        sideways ? core::dimension2d<int32_t>(size.Height, size.Width) : size;
    IScreenRenderTarget* screen = screenTargets_[currentScreen_].get();
    if (!screen) {
        // Remembered for beginScene, which gives this size to the target it creates for screen 0.
        screenSize_ = surface;
        return;
    }
    screen->resize(surface);
    if (currentScreen_ >= 1) secondaryScreenSize_ = screen->getSize();
}

// Applies only with a single target on the stack, so the picture in a pushed target is not turned.
// The swap must come before the sign changes, which refer to the exchanged rows. A quarter turn
// takes clip (x, y) to (-y, x), a half turn to (-x, -y) and three quarters to (y, -x).
void IVideoDriver::adjustProjectionForOrientation(core::matrix4& projection) const {
    if (renderTargets_.size() != 1 || orientation_ == EO_NONE) return;
    if (orientation_ == EO_QUARTER || orientation_ == EO_THREE_QUARTERS) swapRows(projection, kRowX, kRowY);
    if (orientation_ == EO_HALF || orientation_ == EO_THREE_QUARTERS) negateRow(projection, kRowY);
    if (orientation_ == EO_QUARTER || orientation_ == EO_HALF) negateRow(projection, kRowX);
}

} // namespace video
} // namespace lumora
