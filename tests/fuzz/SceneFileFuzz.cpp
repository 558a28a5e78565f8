// Scene files loaded into a fresh scene over a recording driver, with height images and other files
// from a sandbox's bundle.
#include "FuzzInput.h"

#include "lumora/io/TwfFileSystem.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/SceneManager.h"
#include "support/FsSandbox.h"
#include "support/PngWriter.h"
#include "support/RecordingVideoDriver.h"

namespace {

// The file system holds the height image the seeds' terrain names.
struct Engine {
    Engine() {
        sandbox.write("bundle/hills.png", testsupport::encodePng(testsupport::makeGreyPng(
                                              17, 17, [](uint32_t x, uint32_t z) { return 8 * x + z; })));
    }
    testsupport::FsSandbox sandbox;
    boost::intrusive_ptr<lumora::io::IFileSystem> fileSystem{new lumora::io::CTwfFileSystem(sandbox.fs())};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumora::scene;
    static Engine engine;
    // A driver of its own for each file: it keeps every call it is given.
    boost::intrusive_ptr<CSceneManager> manager(new CSceneManager(
        new testsupport::RecordingVideoDriver(), engine.fileSystem, new CSceneGraphCuller()));
    manager->loadScene(fuzzsupport::inputFile(data, size, "fuzz.xml").get());
    return 0;
}
