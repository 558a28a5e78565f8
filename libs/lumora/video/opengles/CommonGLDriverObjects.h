#pragma once
// The GL objects of the common OpenGL ES driver other than textures: buffers, render buffers, render
// targets, the window framebuffer and queries. Included by CommonGLDriverFrame.h.

#include "lumora/device/DeviceStub.h"
#include "lumora/video/opengles/CommonGLDriverBuffer.h"
#include "lumora/video/opengles/CommonGLDriverQuery.h"
#include "lumora/video/opengles/CommonGLDriverRenderTarget.h"

namespace lumora {
namespace video {

template <class Final, class Set>
void CCommonGLDriver<Final, Set>::bindBuffer(E_BUFFER_TYPE type, uint32_t name, bool force) {
    if (!force && boundBuffers_[type] == name) return;
    gl_.BindBuffer(detail::kBufferTargets[type], name);
    boundBuffers_[type] = name;
}

template <class Final, class Set>
template <class Entry, class Owner>
void CCommonGLDriver<Final, Set>::deleteGLName(Entry Owner::*entry, uint32_t name, bool now) {
    if (name == 0) return;
    if (now || releasing_) {
        (gl_.*entry)(1, &name);
        return;
    }
    // The task keeps the GL entry point, not the driver: the driver may be gone when it runs.
    const Entry deleteNames = gl_.*entry;
    twf::TaskDefaultBehavior<CPU_GRAPHICS_TASK>::Push(
        twf::makeTask([deleteNames, name] { deleteNames(1, &name); }, true));
}

} // namespace video
} // namespace lumora
