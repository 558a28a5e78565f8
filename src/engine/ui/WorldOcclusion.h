#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace lumora

// Keeps the world's pixels under the interface's opaque fills unshaded: the fill triangles the HUD and
// the menus drew in the frames before, those that stood still for kSteadyFrames frames, go into the
// depth buffer before the world. A frame in which one of them is no longer drawn must be drawn again
// without them, and for kDistrustFrames frames no triangle over the place it left is used: an icon that
// bobs and rests makes one frame of them drawn twice, not one of every bob.
class WorldOcclusion {
public:
    WorldOcclusion();

    static constexpr uint16_t kSteadyFrames = 10;
    static constexpr uint32_t kDistrustFrames = 600;
    static constexpr size_t kMostDistrusted = 16;

    // Before the world: draws the steady triangles, if any; true when it did.
    bool DrawBeforeWorld(lumora::video::IVideoDriver& driver);
    // Before the interface: its fills are recorded from here.
    void BeginInterface();
    // After it: true when triangles were drawn before the world (`drewBefore`) that this frame's fills
    // no longer have, so the world under them is missing.
    bool EndInterface(bool drewBefore);
    // Forgets the fills: the world is drawn whole until triangles stand still again.
    void Forget();

private:
    // Where a used triangle went missing, till the frame it is trusted again.
    struct Distrusted {
        float left, bottom, right, top;
        uint32_t until;
    };
    bool IsDistrusted(const float* triangle) const;
    void Distrust(const float* triangle);

    // x and y of three corners a triangle, as the fills are recorded.
    std::vector<float> last_;
    // Per triangle of last_: the frames it has stood still at its place in the list, up to kSteadyFrames.
    std::vector<uint16_t> steady_;
    std::vector<float> used_;
    std::vector<Distrusted> distrusted_;
    uint32_t frame_ = 0;
};
