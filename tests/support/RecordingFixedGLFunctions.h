#pragma once

#include "support/RecordingGLFunctions.h"

#include "lumora/video/opengles/FixedGLFunctionPointerSet.h"

namespace testsupport {

// The recording set with the OpenGL ES 1.1 entry points: the shared ones as RecordingGL records them,
// the fixed-function ones written to the same `calls`. Calls taking a float array record its values,
// "glLightfv(16384, 4611, [0, 0, 1, 0])"; the pointer calls record the address value.
class RecordingFixedGL : public RecordingGL {
public:
    RecordingFixedGL();
    ~RecordingFixedGL();

    const lumora::video::detail::CFixedGLFunctionPointerSet& fixedFunctions() const { return fixed_; }

private:
    lumora::video::detail::CFixedGLFunctionPointerSet fixed_;
};

} // namespace testsupport
