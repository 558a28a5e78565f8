// SWF movies played and drawn: the movie becomes the Player's root and plays a few frames, each drawn
// through a render handler that draws nothing and picked at a point, on a clock that ends long scripts
// and tessellations after a few thousand steps.
#include "FuzzInput.h"
#include "PlayerFuzzing.h"

#include "plume/player/Init.h"
#include "plume/player/Player.h"
#include "plume/player/Root.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/PlumeNullRenderer.h"
#include "support/PlumeRecordingHost.h"

namespace {

constexpr int kFrames = 6;
constexpr float kFrameSeconds = 1.0f / 30;
constexpr float kPickX = 10, kPickY = 10;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::PlumeRecordingHost host;
    host.addFile("fuzz.swf", fuzzsupport::inputText(data, size));
    plume::InitializationParameters params;
    params.host = &host;
    plume::init(params);
    {
        const fuzzsupport::FastPlayerClock clock;
        const testsupport::PlumeNullRenderer renderer;
        plume::smart_ptr<plume::Player> player(new plume::Player);
        plume::smart_ptr<plume::Root> root(player->loadFile("fuzz.swf"));
        for (int frame = 0; root && frame < kFrames; ++frame) {
            root->advance(kFrameSeconds, false);
            root->display();
            root->pick(kPickX, kPickY);
        }
    }
    plume::shutdown();
    return 0;
}
