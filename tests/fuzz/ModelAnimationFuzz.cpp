// Model files built with their animator and played as the game plays a model: every clip of the root's
// animators in turn (the streamed ones through the streaming manager), looping and not, each for some
// frames of animation and drawing over a recording driver, so that skinned meshes skin and particle
// systems emit, move and die.
#include "FuzzInput.h"
#include "ModelSandbox.h"

#include <algorithm>

namespace {

using namespace lumora;

constexpr const char* kModelName = "fuzz.bdae";
constexpr int32_t kMostClips = 4;
constexpr int kFramesPerClip = 6;
constexpr float kFrameMs = 33.0f;
// A long step now and then, as after a pause.
constexpr float kLongFrameMs = 1500.0f;

void playFrames(scene::CSceneManager& scene) {
    for (int frame = 0; frame < kFramesPerClip; ++frame) {
        scene.animate(frame == kFramesPerClip / 2 ? kLongFrameMs : kFrameMs, false);
        scene.drawAll(nullptr, false, true);
    }
}

void animate(testsupport::SandboxModelDevice& device) {
    testsupport::PlainRendererFactory factory;
    if (const boost::intrusive_ptr<collada::CRootSceneNode> root =
            fuzzsupport::buildModelScene(device, kModelName, factory)) {
        scene::CSceneManager& scene = *device.getSceneManager();
        playFrames(scene);
        for (const boost::intrusive_ptr<scene::ISceneNodeAnimator>& animator : root->getAnimators()) {
            const boost::intrusive_ptr<scene::ITimelineController>& timeline =
                animator->getTimelineController();
            if (!timeline) continue;
            const int32_t clips = std::min(timeline->getClipCount(), kMostClips);
            for (int32_t clip = 0; clip < clips; ++clip) {
                timeline->setCurrentClip(clip);
                timeline->setLooping(clip % 2 == 0);
                playFrames(scene);
            }
        }
    }
    fuzzsupport::clearScene(device);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::CModelSandbox sandbox;
    animate(*sandbox.deviceWith(kModelName, data, size));
    fuzzsupport::CModelSandbox::endInput();
    return 0;
}
