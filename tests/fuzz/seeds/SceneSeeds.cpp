// Seeds of the scene-file reader: a scene built in code and saved by the scene manager, in its own
// UTF-32 and as plain text, next to the height image its terrain names.
#include "SeedFolders.h"

#include "MemoryWriteFile.h"
#include "lumora/io/TwfFileSystem.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/TerrainSceneNode.h"
#include "support/FsSandbox.h"
#include "support/NestedText.h"
#include "support/PngWriter.h"
#include "support/RecordingVideoDriver.h"
#include "support/XmlEncoder.h"

namespace fuzzseeds {
// Builds a small scene in a sandbox, saves it through the scene manager and derives the inputs
// from the saved bytes. The same bytes serve two targets: scene_file, which rebuilds nodes from
// them, and xml_reader, which gets just the markup.
void writeSceneSeeds(const SeedFolders& folders) {
    using namespace lumora;
    // Declared first so that it is destroyed last, after the file system and the manager that work
    // on its folder.
    testsupport::FsSandbox sandbox;
    // The largest height is 8 * 16 + 16 = 144, so the values fit a grey byte without wrapping.
    sandbox.write("bundle/hills.png", testsupport::encodePng(testsupport::makeGreyPng(
                                          17, 17, [](uint32_t x, uint32_t z) { return 8 * x + z; })));
    boost::intrusive_ptr<io::IFileSystem> fileSystem(new io::CTwfFileSystem(sandbox.fs()));
    boost::intrusive_ptr<scene::CSceneManager> manager(new scene::CSceneManager(
        new testsupport::RecordingVideoDriver(), fileSystem, new scene::CSceneGraphCuller()));
    // The raw pointer is good for as long as the scene holds its own reference to the node.
    scene::ISceneNode* group = manager->addSceneNode("empty").get();
    group->setName("group");
    group->setPosition(lumora::core::vector3df(1, 2, 3));
    // The camera hangs under the group, which gives the saved file a node inside a node.
    manager->addSceneNode("camera", group)->setName("eye");
    for (const char* kind : {"light", "cube", "sphere", "skyBox", "mesh"})
        manager->addSceneNode(kind)->setName(kind);
    boost::intrusive_ptr<scene::ISceneNode> terrain = manager->addSceneNode("terrain");
    static_cast<scene::CTerrainSceneNode&>(*terrain).loadHeightImage(
        fileSystem->createAndOpenFile("hills.png"), video::SColor(255, 255, 255, 255), 1);
    boost::intrusive_ptr<lumoratest::MemoryWriteFile> file(new lumoratest::MemoryWriteFile());
    manager->saveScene(file);
    folders.seed("scene_file", "saved.xml", file->bytes);
    folders.seed("scene_file", "plain.xml", testsupport::lowBytesOfUtf32(file->bytes));
    // UTF-32 takes four bytes a character and 1001 = 4 * 250 + 1, so the cut leaves a character
    // with one byte of its four.
    folders.regression("scene_file", "saved-cut-at-1001", file->bytes.substr(0, 1001));
    folders.regression("scene_file", "fifty-thousand-deep",
                       "<vir_eroza>" + testsupport::nestedText(50000, "<node type=\"empty\">", "</node>") +
                           "</vir_eroza>");
    folders.seed("xml_reader", "scene.xml", file->bytes);
    folders.regression("xml_reader", "scene-cut-at-1001", file->bytes.substr(0, 1001));
}

} // namespace fuzzseeds
