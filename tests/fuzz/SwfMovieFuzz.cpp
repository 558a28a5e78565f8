// SWF movies for the Flash player: the whole movie is read, then its frames' control tags are asked what
// they place and its morph shapes are shown half-way.
#include "FuzzInput.h"

#include "plume/display/GenericCharacter.h"
#include "plume/movie/ExecuteTag.h"
#include "plume/movie/MovieDefImpl.h"
#include "plume/player/Player.h"
#include "plume/shapes/MorphShapeCharacterDef.h"
#include "support/PlumeRecordingHost.h"

namespace {

volatile uint32_t sink; // keeps the answers asked for
constexpr int kCharacterIds = 64;
constexpr float kHalfWay = 0.5f;

void showMorphShapes(plume::Player* player, plume::MovieDefinition* movie) {
    for (int id = 0; id < kCharacterIds; ++id) {
        auto* morph = dynamic_cast<plume::MorphShapeCharacterDef*>(movie->getCharacterDef(id));
        if (!morph) continue;
        plume::smart_ptr<plume::GenericCharacter> instance(
            player->createGenericCharacter(morph, nullptr, id));
        instance->setRatio(kHalfWay);
        morph->display(instance.get());
    }
}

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
    showMorphShapes(player.get(), movie);
    return 0;
}
