#pragma once

#include "lumora/video/NullDriver.h"

#include <string>
#include <vector>

namespace testsupport {

// A null driver that logs every call made to it in order ("setTransform projection",
// "createBuffer index usage=1 size=12") and makes client-memory buffers.
class RecordingVideoDriver : public lumora::video::CNullDriver {
public:
    explicit RecordingVideoDriver(const lumora::core::dimension2d<int32_t>& screenSize = {640, 480});

    boost::intrusive_ptr<lumora::video::IBuffer> createBuffer(lumora::video::E_BUFFER_TYPE type,
                                                              uint32_t usage, uint32_t size, void* data,
                                                              bool takeOver) override;

    std::vector<std::string> calls;

protected:
    uint32_t setTransformImpl(lumora::video::E_TRANSFORMATION_STATE kind, const lumora::core::matrix4& matrix,
                              uint32_t extra) override;
};

} // namespace testsupport
