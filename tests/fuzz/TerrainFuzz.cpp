// Terrains built from height images: the first two bytes choose the patch size and the level count,
// the rest is the image. A camera above the grid then makes every patch pick a level and index it.
#include "FuzzInput.h"

#include "lumora/scene/CameraSceneNode.h"
#include "lumora/scene/ICuller.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/scene/TerrainSceneNode.h"
#include "support/RecordingVideoDriver.h"

namespace {

constexpr uint32_t kAttributes = 1u << lumora::video::EVA_POSITION | 1u << lumora::video::EVA_TEXCOORD0 |
                                 1u << lumora::video::EVA_NORMAL | 1u << lumora::video::EVA_COLOR0;
constexpr size_t kChoiceBytes = 2;
constexpr int kMostPatchSize = 130;
constexpr int kMostLevels = 48;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumora;
    using namespace lumora::scene;
    if (size < kChoiceBytes) return 0;
    // A driver of its own for each image: it keeps every call it is given.
    boost::intrusive_ptr<CSceneManager> manager(
        new CSceneManager(new testsupport::RecordingVideoDriver(), nullptr, new CSceneGraphCuller()));
    boost::intrusive_ptr<CTerrainSceneNode> terrain(
        new CTerrainSceneNode(nullptr, -1, kAttributes, data[1] % kMostLevels, 2 + data[0] % kMostPatchSize,
                              core::vector3df(0, 0, 0), core::quaternion(), core::vector3df(1, 1, 1)));
    manager->getRootSceneNode()->addChild(terrain);
    const io::ReadFilePtr image =
        fuzzsupport::inputFile(data + kChoiceBytes, size - kChoiceBytes, "height.png");
    if (!terrain->loadHeightImage(image, video::SColor(255, 255, 255, 255), data[0] & 3)) return 0;
    const float middle = static_cast<float>(terrain->getGridSize()) / 2;
    boost::intrusive_ptr<CCameraSceneNode> camera(new CCameraSceneNode(
        0, core::vector3df(middle, 400, middle), core::vector3df(middle, 0, middle), false));
    manager->getRootSceneNode()->addChild(camera);
    manager->setActiveCamera(camera);
    camera->updateAbsoluteTransformation();
    camera->updateView();
    terrain->registerPart(0);
    return 0;
}
