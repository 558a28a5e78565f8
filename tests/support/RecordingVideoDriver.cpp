#include "support/RecordingVideoDriver.h"

#include "support/ClientMemoryBuffer.h"

namespace testsupport {

using namespace lumora;

RecordingVideoDriver::RecordingVideoDriver(const core::dimension2d<int32_t>& screenSize)
    : CNullDriver(nullptr, screenSize) {}

boost::intrusive_ptr<video::IBuffer> RecordingVideoDriver::createBuffer(video::E_BUFFER_TYPE type,
                                                                        uint32_t usage, uint32_t size,
                                                                        void* data, bool takeOver) {
    calls.push_back(std::string("createBuffer ") + (type == video::EBT_INDEX ? "index" : "vertex") +
                    " usage=" + std::to_string(usage) + " size=" + std::to_string(size));
    return new ClientMemoryBuffer(type, usage, size, data, takeOver);
}

uint32_t RecordingVideoDriver::setTransformImpl(video::E_TRANSFORMATION_STATE kind,
                                                const core::matrix4& matrix, uint32_t extra) {
    static const char* const names[] = {"view", "projection", "world"};
    calls.push_back(std::string("setTransform ") + names[kind]);
    return 0;
}

} // namespace testsupport
