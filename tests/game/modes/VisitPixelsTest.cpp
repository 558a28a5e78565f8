// A friend's island visited as the game visits one, over the sample data's world model, drawn through
// the game's own frame by the OpenGL ES 2.0 driver on the headless Mesa screen: the island fills the
// middle of the picture; without the world's model the game says so and the visit still loads.
#include "IslandLoaderFixture.h"

#include "engine/save/SaveArchive.h"
#include "engine/scene/GameSceneManager.h"
#include "game/modes/GameMode.h"
#include "game/social/Friend.h"
#include "game/social/FriendManager.h"
#include "lumora/ModelFileFixture.h"
#include "support/GLDriverDoubles.h"
#include "support/MesaScreen.h"

#include "lumora/core/EngineModules.h"
#include "lumora/scene/ICuller.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <pthread.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixel = testsupport::MesaScreen::Pixel;

constexpr int32_t kSize = 64;
constexpr int32_t kCentre = kSize / 2;
constexpr int32_t kVisitPixelsNeighbourVisit = 1;
constexpr float kFrameSeconds = 0.016f;
constexpr int32_t kMostLoadingFrames = 64;
constexpr uint32_t kShaderPackPoolSize = 1;
// The game's clear colour under the scene.
const lumora::video::SColor kClearColour(4, 169, 243, 255);
const Pixel kSkyBlue{4, 169, 243};
constexpr char kShaderPack[] = "shaders.pak";
constexpr char kWorldModel[] = "data/3D/world/world.bdae";

// The engine device of the game over the bundle's files, with the ES 2.0 driver on the current
// context in place of the model-file device's null one.
class MesaGameDevice : public lumoratest::ModelDevice {
public:
    MesaGameDevice(twf::Fs& fs, const lumora::video::detail::CProgrammableGLFunctionPointerSet& functions)
        : ModelDevice(fs) {
        driver = new testsupport::OpenGLES2DriverDouble(functions, {kSize, kSize}, this);
        driver_ = driver;
    }
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
};

// A neighbour's island as the island upload lays it out: no packs, the four middle tiles bought.
// Every one of the sample island's 4 x 4 tiles bought: no cover hides the ground.
std::vector<uint8_t> neighbourIsland() {
    constexpr int32_t kFirstTile = -2;
    constexpr int32_t kTilesAcross = 4;
    SaveArchive island(true);
    island.Apply(SaveArchive::Stream1).WriteSize(0);
    island.WriteInt(kTilesAcross * kTilesAcross);
    for (int32_t x = kFirstTile; x < kFirstTile + kTilesAcross; ++x)
        for (int32_t z = kFirstTile; z < kFirstTile + kTilesAcross; ++z)
            island.WriteInt(x).WriteInt(z);
    return island.SaveToMemory();
}

class VisitPixelsTest : public gametest::IslandLoaderFixture {
protected:
    void SetUp() override {
        IslandLoaderFixture::SetUp();
        lumora::initEngine();
        twf::Globals::getInstance()->setMainThread(pthread_self()); // the test's thread runs the frames
        const std::string bundle = environment_.bundlePath();
        std::filesystem::copy_file(SAMPLE_SHADER_PACK, bundle + "/" + kShaderPack);
        screen_ = std::make_unique<testsupport::MesaScreen>(kSize, kSize);
        ASSERT_TRUE(screen_->ready());
        ASSERT_TRUE(lumora::video::detail::loadProgrammableGLFunctions(functions_));
        files_.setBundlePath((bundle + "/").c_str());
        device_ = new MesaGameDevice(files_, functions_);
        ASSERT_TRUE(device_->driver->genericDriverInit({kSize, kSize}));
        // As the game's device mounts them: the shader pack beside the program, the data folder's
        // files by their names.
        lumora::io::IFileSystem* files = device_->getFileSystem();
        ASSERT_TRUE(
            files->addZipFileArchive((bundle + "/" + kShaderPack).c_str(), true, true, kShaderPackPoolSize));
        ASSERT_TRUE(files->addUnZipFileArchive((bundle + "/data/").c_str(), true, true));
        scene_ = new GameSceneManager(device_->driver, files, new lumora::scene::CSceneGraphCuller());
        game_->UseDriver(device_->driver.get());
        game_->UseScene(scene_.get());
        ASSERT_TRUE(game_->GetSceneLoader().Init(device_->driver));

        game_->friendManager = new FriendManager(game_->socialConnection);
        auto visited = std::make_shared<Friend>("neighbour", FriendManager::kCommunityProvider);
        visited->SetNeighbour(true);
        visited->island = neighbourIsland();
        game_->friendManager->AddFriend(visited);
        game_->friendManager->SetVisitedFriend(visited);
        FinishStartup();
        DrawnCentre(); // the driver's first frame after its set-up is not read
    }
    // The island's nodes and the driver's objects go while the context is current.
    void TearDown() override {
        game_->SetGameMode(nullptr);
        game_->GetManagers().ClearInstances();
        game_->UseScene(nullptr);
        game_->UseDriver(nullptr);
        game_->GetSceneLoader().Reset();
        if (scene_) {
            scene_->ReleaseStaticBatch();
            scene_->getRootSceneNode()->removeAll();
        }
        scene_.reset();
        if (device_) device_->driver->releaseUnusedResources();
        device_.reset();
        screen_.reset();
        lumora::shutdownEngine();
        IslandLoaderFixture::TearDown();
    }

    // The game's switch to the neighbour's island, run frame by frame until it is loaded.
    void LoadVisit() {
        game_->ChangeGameState(kVisitPixelsNeighbourVisit, false);
        GameMode* visit = game_->GetGameMode();
        ASSERT_NE(nullptr, visit);
        ASSERT_EQ(kVisitPixelsNeighbourVisit, visit->GetKind());
        for (int32_t frame = 0; frame < kMostLoadingFrames && !visit->IsLoaded(); ++frame)
            visit->Update(kFrameSeconds);
        ASSERT_TRUE(visit->IsLoaded());
    }
    // The middle of the next frame's 3D scene, drawn as the game's frame draws it over its clear colour.
    Pixel DrawnCentre() {
        lumora::video::IVideoDriver& driver = *device_->driver;
        driver.setClearColor(kClearColour);
        driver.clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        driver.beginScene(0);
        scene_->drawAll(nullptr, false, true);
        driver.endScene();
        return screen_->at(screen_->readPixels(), kCentre, kCentre);
    }

    std::unique_ptr<testsupport::MesaScreen> screen_;
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
    twf::Fs files_;
    boost::intrusive_ptr<MesaGameDevice> device_;
    boost::intrusive_ptr<GameSceneManager> scene_;
};

TEST_F(VisitPixelsTest, TheLoadedVisitDrawsTheSampleWorldInTheMiddle) {
    ::testing::internal::CaptureStderr();
    LoadVisit();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::string::npos, errors.find("world scene")) << errors;
    const Pixel centre = DrawnCentre();
    EXPECT_FALSE(centre == kSkyBlue) << "the clear colour";
    // The island's middle is grass.
    EXPECT_GT(centre.g, centre.r);
    EXPECT_GT(centre.g, centre.b);
}

TEST_F(VisitPixelsTest, WithoutTheWorldsModelTheVisitSaysSoAndLoads) {
    ASSERT_EQ(0, std::remove((environment_.bundlePath() + "/" + kWorldModel).c_str()));
    ::testing::internal::CaptureStderr();
    LoadVisit();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos,
              errors.find(std::string("Error: world scene ") + kWorldModel + " not loaded"))
        << errors;
    EXPECT_EQ(kSkyBlue, DrawnCentre());
}

} // namespace
