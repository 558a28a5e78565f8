#pragma once

#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace lumora

// Keeps the world's pixels under the interface's opaque fills unshaded: the fills the HUD and the menus
// drew in the frame before go into the depth buffer before the world, once two frames in a row drew the
// same. A frame whose own fills are not the ones drawn before its world must be drawn again without.
class WorldOcclusion {
public:
    // Before the world: draws the fills when they may be used; true when it did.
    bool DrawBeforeWorld(lumora::video::IVideoDriver& driver);
    // Before the interface: its fills are recorded from here.
    void BeginInterface();
    // After it: true when fills were drawn before the world (`drewBefore`) and this frame's differ, so
    // the world under the difference is not drawn.
    bool EndInterface(bool drewBefore);
    // Forgets the fills: the world is drawn whole until two frames in a row agree again.
    void Forget();

private:
    std::vector<float> last_;
    bool repeated_ = false;
};
