#pragma once

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

// The static-batching collector that a subtree is drawn into: it lends a collecting driver for the
// draw and is told when the draw has ended.
class IBatchCompiler {
public:
    virtual ~IBatchCompiler() = default;
    virtual video::IVideoDriver* getDriver() = 0;
    virtual void end() = 0;
};

} // namespace scene
} // namespace lumora
