// Model files read as animation data through the device's model-file manager: the animation library,
// clip and event tables, every animation package with its controllers asked for weights, and the
// streamed segments played through the whole animation range.
#include "FuzzInput.h"
#include "ModelSandbox.h"

#include "lumora/animation/AnimationLibraryRecords.h"
#include "lumora/collada/AnimationPackage.h"
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/collada/DatabaseRecords.h"

namespace {

using namespace lumora;
using namespace lumora::collada;

constexpr const char* kModelName = "fuzz.bdae";
// Steps of playback through the animation range; the packages a file may hold are bounded the same way.
constexpr int32_t kPlaySteps = 64;
constexpr int32_t kMaxPackages = 64;
constexpr size_t kMostWeights = 4;

void askControllers(const CAnimationPackage& package) {
    const core::vector3df values[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-0.5f, 0.25f, 2}};
    for (const boost::intrusive_ptr<IParametricController>& controller : package.getControllers()) {
        if (!controller) continue;
        for (const core::vector3df& value : values) {
            IParametricController::SClipWeight out[kMostWeights];
            controller->getWeights(value, out);
        }
    }
}

void play(const CColladaDatabase& database, const SLibraryRecords& records) {
    CAnimationStreamingManager* streaming = CAnimationStreamingManager::getInstance();
    if (!streaming) return;
    SAnimationBlockRequest request;
    request.library = &database;
    request.animations = &records.animations;
    const SResRecord clip = CAnimationStreamingManager::defaultClip(database);
    const int64_t start = clip.i32(dbrecord::kClipStart);
    const int64_t span = int64_t{clip.i32(dbrecord::kClipEnd)} - start;
    CAnimationBlock* holder = nullptr;
    for (int32_t step = 0; step <= kPlaySteps; ++step) {
        const float time = static_cast<float>(start + span * step / kPlaySteps);
        request.time = CAnimationStreamingManager::requestTime(time, clip);
        streaming->getBlock(request, holder);
    }
    streaming->releaseBlock(holder);
}

// Reads through the model-file manager of the device the input came with.
void readAnimations() {
    const CColladaDatabase database(kModelName);
    if (!database) return;
    SLibraryRecords records;
    readLibraryRecords(database, records);
    SClipTableRecords clips;
    readClipTable(database, clips);
    SEventTableRecords events;
    readEventTable(database, events);
    for (int32_t i = 0; i < kMaxPackages; ++i) {
        const SResRecord record = CAnimationPackage::getRecord(database, i);
        if (!record) break;
        if (const boost::intrusive_ptr<CAnimationPackage> package =
                CColladaFactory::getDefault().createAnimationPackage(database, record))
            askControllers(*package);
    }
    play(database, records);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzzsupport::CModelSandbox sandbox;
    boost::intrusive_ptr<testsupport::SandboxModelDevice> device = sandbox.deviceWith(kModelName, data, size);
    readAnimations();
    device.reset();
    fuzzsupport::CModelSandbox::endInput();
    return 0;
}
