#include "engine/device/DeviceWrapper.h"
#include "engine/device/GameEngineFactory.h"
#include "engine/device/TexturePolicySelector.h"

#include "core/constants/ConstantsTable.h"
#include "core/memory/GameNew.h"

#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/device/TwfDevice.h"
#include "lumora/video/opengles/OpenGLES2Driver.h"

namespace {

constexpr const char* kShaderPack = "shaders.pak";
constexpr uint32_t kShaderPackPoolSize = 1;
constexpr int32_t kAnimationCacheBytes = 0x300000;

// From program start the engine asks the game's factory for its objects.
GameEngineFactory gameEngineFactory;

} // namespace

DeviceWrapper::DeviceWrapper() = default;

// The file system, the driver, the scene manager, then the device.
DeviceWrapper::~DeviceWrapper() {
    fileSystem_.reset();
    videoDriver_.reset();
    sceneManager_.reset();
    device_.reset();
}

bool DeviceWrapper::Init(twf::App& app) {
    lumora::video::registerOpenGLESDrivers(); // the game's build has the OpenGL ES drivers
    lumora::createDevice(device_, app);
    if (!device_) return false;
    videoDriver_ = device_->getVideoDriver();
    sceneManager_ = device_->getSceneManager();
    fileSystem_ = device_->getFileSystem();
    if (videoDriver_) {
        lumora::video::CTextureManager& textures = videoDriver_->getTextureManager();
        textures.setOptions(textures.getOptions() | lumora::video::ETMO_PACKED_FILES);
        textures.setTexturePolicySelector(GAME_NEW TexturePolicySelector(textures));
    }
    // A missing pack leaves the built-in shaders; the answer does not matter.
    if (fileSystem_) fileSystem_->addZipFileArchive(kShaderPack, true, true, kShaderPackPoolSize);
    // The device's cache of streamed animation keys; setting the size trims it at once.
    if (auto* streaming = lumora::collada::CAnimationStreamingManager::getInstance())
        streaming->setMaxCacheSize(kAnimationCacheBytes);
    if (videoDriver_) {
        videoDriver_->getDrawBatcher().setBatchVertexLimit(
            ConstantsTable::GetInstance().Get(ConstantId::BatchingVertexLimit).GetInt());
        videoDriver_->setOption(lumora::video::EDO_BATCHING, true);
        // The game's textures carry their own levels; the mipmap option goes with the feature.
        videoDriver_->disableFeature(lumora::video::EVDC_MIPMAP_GENERATION);
    }
    return true;
}

void DeviceWrapper::Update() {
    if (device_) device_->run();
}

boost::intrusive_ptr<lumora::CTimer> DeviceWrapper::GetTimer() const {
    return device_ ? device_->getTimer() : nullptr;
}
