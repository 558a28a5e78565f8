// SWF movies for the Flash player: the whole movie is read, then its frames' control tags are asked what
// they place.
#include "FuzzInput.h"

#include "plume/movie/ExecuteTag.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "support/PlumeRecordingHost.h"

namespace {
volatile uint32_t sink; // keeps the answers asked for
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    testsupport::PlumeRecordingHost host;
    host.addFile("fuzz.swf", fuzzsupport::inputText(data, size));
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::MovieDefinition* movie = player->createMovie("fuzz.swf");
    if (!movie) return 0;
    uint32_t sum = 0;
    for (int frame = 0; frame < movie->getFrameCount(); ++frame) {
        const plume::MovieDefinition::FrameList* tags = movie->getPlaylist(frame);
        for (int i = 0; tags && i < tags->size(); ++i)
            sum +=
                uint32_t((*tags)[i]->getDepthIdOfReplaceOrAddTag()) + uint32_t((*tags)[i]->getActionOffset());
    }
    sink = sum;
    return 0;
}
