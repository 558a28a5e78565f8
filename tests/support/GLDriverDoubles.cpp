/*
 * Implements the GL doubles' thread check, which stands in for asking a real context, and a
 * texture that takes its preset name on binding.
 */
#include "support/GLDriverDoubles.h"

#include "support/EngineDoubles.h"

namespace testsupport {

GLTextureDouble::GLTextureDouble(lumora::video::IVideoDriver* driver, uint32_t name, uint32_t width,
                                 uint32_t height)
    : CTextureBase("gl texture", driver,
                   describeTexture(lumora::video::ETT_2D, lumora::video::EPF_R8G8B8A8, width, height, false)),
      name_(name) {}

bool OpenGLES2DriverDouble::hasCurrentGLContext() const {
    const std::thread::id self = std::this_thread::get_id();
    // A default-constructed id equals no running thread, so until one is named only the owner
    // passes.
    return self == owner_ || self == sharedContextThread.load();
}

bool GLTextureDouble::bindImpl(uint32_t, uint32_t) {
    ++binds;
    glName_ = name_;
    clearDirtyBits(0xFFFF);
    return true;
}

} // namespace testsupport
