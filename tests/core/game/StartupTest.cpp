#include "core/cipher/EncipheredText.h"
#include "core/constants/ConstantsTable.h"
#include "core/files/FileSize.h"
#include "core/game/Game.h"
#include "core/xml/XmlDocumentCache.h"
#include "engine/device/GameTexturePolicy.h"
#include "engine/device/TexturePolicySelector.h"
#include "engine/scene/GameSceneManager.h"
#include "lumora/collada/AnimationStreamingManager.h"
#include "lumora/io/IFileSystem.h"
#include "lumora/video/DrawBatcher.h"
#include "lumora/video/TextureManager.h"
#include "online/cloudsave/SaveGameManager.h"
#include "platform/app/ApplicationMain.h"
#include "platform/app/LaunchOptions.h"
#include "platform/apple/GameDelegate.h"
#include "support/AppFixture.h"
#include "support/PngHeader.h"
#include "support/ZipWriter.h"
#include "support/game/ConstantsTableReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the application object goes through, as the shell drives it.
class RecordingGame : public Game {
public:
    RecordingGame() : recorder_(*this) { getEventManager().addEventReceiver(&recorder_, 300, {}); }
    ~RecordingGame() override { getEventManager().removeEventReceiver(&recorder_); }

    bool init(twf::CreationSettings& settings) override {
        orientationBeforeChain = settings.initialOrientation;
        settingsInInit = &settings;
        initializing = this;
        const bool answer = Game::init(settings);
        initializing = nullptr;
        settingsInInit = nullptr;
        settingsAfterChain = settings;
        framebufferAfterChain = getFrameBuffer(0);
        return answer;
    }

    void update() override {
        const int delivered = frameMarks;
        twf::CodeEvent mark = twf::makeCodeEvent(static_cast<uint16_t>(markType()), kMarkCode);
        getEventManager().postEvent(mark);
        Game::update();
        frameMarkDeliveries.push_back(frameMarks - delivered);
    }

    void record(twf::CoreEvent& event) {
        if (event.type == twf::AET_SYSTEM) systemCodes.push_back(static_cast<twf::CodeEvent&>(event).code);
        // The engine keeps its event numbers for the whole process, so a later application can hand
        // out the same number again: the code tells the marks apart.
        if (event.type == markType() && static_cast<twf::CodeEvent&>(event).code == kMarkCode) ++frameMarks;
    }

    int32_t markType() {
        return getEventManager().registerEventType(markSlot, "test::FrameMark", sizeof(twf::CodeEvent));
    }

    int32_t orientationBeforeChain = -1;
    twf::CreationSettings* settingsInInit = nullptr;
    static RecordingGame* initializing; // the game whose init is running
    // What the framework's part of the chain (its view) saw: the settings and whether the engine existed.
    twf::CreationSettings settingsAtView;
    bool deviceAtView = true;
    twf::CreationSettings settingsAfterChain;
    int32_t framebufferAfterChain = -1;
    std::vector<int32_t> systemCodes;
    std::vector<int> frameMarkDeliveries;
    int frameMarks = 0;
    static constexpr int32_t kMarkCode = 0x4d61726b;
    int32_t markSlot = -1;

private:
    struct Recorder : twf::EventReceiver {
        explicit Recorder(RecordingGame& game) : game(game) {}
        bool onEvent(twf::CoreEvent& event) override {
            game.record(event);
            return false;
        }
        RecordingGame& game;
    } recorder_;
};

RecordingGame* RecordingGame::initializing = nullptr;

// Notes, when the framework's init makes the main window, how far the application's init has come.
class RecordingDelegate : public GameDelegate {
public:
    using GameDelegate::GameDelegate;

protected:
    void createMainWindow() override {
        RecordingGame* game = RecordingGame::initializing;
        if (game) {
            game->settingsAtView = *game->settingsInInit;
            game->deviceAtView = game->GetDeviceWrapper().GetDevice() != nullptr;
        }
        GameDelegate::createMainWindow();
    }
};

int gFactoryCalls = 0;
twf::App* makeRecordingGame(int, char**) {
    ++gFactoryCalls;
    return new RecordingGame();
}

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override { gFactoryCalls = 0; }
    void TearDown() override {
        // The shell never frees the application; the process's end would, so the test does.
        if (twf::App* app = GameDelegate::drivenApplication()) app->destroy();
        delegate_.reset();
        // The save manager that the loading starts holds the services client until the process ends:
        // it goes here, so that a later test can end its own client.
        savemanager::SaveGameManager::DestroyInstance();
    }
    GameDelegate& makeDelegate() {
        delegate_ = std::make_unique<RecordingDelegate>(&makeRecordingGame, std::vector<std::string>{"game"});
        return *delegate_;
    }
    ConstantsTableReset constantsReset_;
    testsupport::AppEnvironment environment_;
    std::unique_ptr<GameDelegate> delegate_;
};

TEST_F(StartupTest, FirstActivationRunsTheInitChainAndLaterOnesOnlySendBecameActive) {
    GameDelegate& delegate = makeDelegate();
    ASSERT_TRUE(delegate.didFinishLaunching());
    ::testing::internal::CaptureStdout();
    delegate.didBecomeActive();
    const std::string log = ::testing::internal::GetCapturedStdout();

    auto* game = static_cast<RecordingGame*>(GameDelegate::drivenApplication());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(Game::GetInstance(), game);
    // Game → IOSApplication → Application → the framework: the orientation and the name are in place
    // when the framework makes its view, the engine comes after it, and the Game's own part last.
    EXPECT_EQ(game->orientationBeforeChain, 0);
    EXPECT_EQ(game->settingsAtView.initialOrientation, twf::ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(game->settingsAtView.allowedOrientations, 12);
    EXPECT_STREQ(game->settingsAtView.appName, "Fablemoor");
    EXPECT_FALSE(game->deviceAtView);
    ASSERT_NE(game->GetDeviceWrapper().GetDevice(), nullptr);
    // The game's engine factory made the scene manager.
    EXPECT_NE(dynamic_cast<GameSceneManager*>(game->GetDeviceWrapper().GetSceneManager()), nullptr);
    EXPECT_TRUE(game->GetDeviceWrapper().GetTimer()->isStopped()); // until the loading step starts it
    const twf::CreationSettings& settings = game->settingsAfterChain;
    EXPECT_EQ(settings.initialOrientation, twf::ORIENTATION_LANDSCAPE_RIGHT);
    EXPECT_EQ(settings.allowedOrientations, 12);
    EXPECT_STREQ(settings.appName, "Fablemoor");
    EXPECT_EQ(settings.width, 640); // the shell measured the screen inside the chain
    EXPECT_EQ(settings.height, 960);
    EXPECT_EQ(settings.renderApi, 3);
    EXPECT_GT(game->framebufferAfterChain, 0);
    const size_t initStart = log.find("Application Init start");
    const size_t initComplete = log.find("Application Init complete");
    ASSERT_NE(initStart, std::string::npos);
    ASSERT_NE(initComplete, std::string::npos);
    EXPECT_LT(initStart, initComplete);

    delegate.didBecomeActive();
    EXPECT_EQ(gFactoryCalls, 1);
    EXPECT_EQ(game->systemCodes,
              (std::vector<int32_t>{twf::SYSTEM_BECAME_ACTIVE, twf::SYSTEM_BECAME_ACTIVE}));
}

TEST_F(StartupTest, FileSizesComeFromTheEngineFileSystemOnceItExists) {
    EXPECT_EQ(GetFileSize("data/sizes.bin"), 0); // no application, no engine
    std::ofstream(environment_.bundlePath() + "/data/sizes.bin", std::ios::binary) << "12345";
    GameDelegate& delegate = makeDelegate();
    delegate.didFinishLaunching();
    ::testing::internal::CaptureStdout();
    delegate.didBecomeActive();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetFileSize("data/sizes.bin"), 5);
    EXPECT_EQ(GetFileSize("sizes.bin"), 5); // through the "./data/" archive
    EXPECT_EQ(GetFileSize("data/missing.bin"), 0);
}

TEST_F(StartupTest, DataFilesComeThroughTheEngineFileSystemOnceItExists) {
    const std::vector<uint8_t> enciphered = EncipherText("<zipped><leaf/></zipped>", DataFileKey());
    testsupport::ZipWriter zip;
    zip.addDeflated("templates/zipped.xml", std::string(enciphered.begin(), enciphered.end()));
    const std::string archive = environment_.bundlePath() + "/data/templates.zip";
    std::ofstream(archive, std::ios::binary) << zip.finish();
    EXPECT_TRUE(LoadXmlDocument("templates/zipped.xml", true)->NoChildren()); // no application, no engine
    GameDelegate& delegate = makeDelegate();
    delegate.didFinishLaunching();
    ::testing::internal::CaptureStdout();
    delegate.didBecomeActive();
    ::testing::internal::GetCapturedStdout();
    lumora::io::IFileSystem* files = Game::GetInstance()->GetDeviceWrapper().GetFileSystem();
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(files->addZipFileArchive(archive.c_str(), true, false, 1));
    ticpp::Document* document = LoadXmlDocument("templates/zipped.xml", true);
    const bool loaded = !document->NoChildren();
    const std::string root = loaded ? document->FirstChildElement()->Value() : "";
    ClearXmlDocumentCache();
    EXPECT_TRUE(loaded);
    EXPECT_EQ(root, "zipped");
}

// The device wrapper mounts the shader pack beside the program and configures the driver: the game's
// texture policy, the batching limit of the constants, draw batching on, mipmap generation off
// together with what depends on it.
TEST_F(StartupTest, TheDeviceMountsTheShaderPackAndConfiguresTheDriver) {
    testsupport::ZipWriter zip;
    zip.addStored("shaders/probe.vsh", "void main() {}");
    std::ofstream(environment_.bundlePath() + "/shaders.pak", std::ios::binary) << zip.finish();
    GameDelegate& delegate = makeDelegate();
    ASSERT_TRUE(delegate.didFinishLaunching());
    ::testing::internal::CaptureStdout();
    delegate.didBecomeActive();
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(Game::GetInstance(), nullptr);
    DeviceWrapper& device = Game::GetInstance()->GetDeviceWrapper();
    ASSERT_NE(device.GetFileSystem(), nullptr);
    EXPECT_TRUE(device.GetFileSystem()->existFile("probe.vsh"));
    lumora::video::IVideoDriver* driver = device.GetVideoDriver();
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->isOptionOn(lumora::video::EDO_BATCHING));
    // The sample's limit differs from the driver's own, so only a limit handed over matches it.
    const int32_t limit = ConstantsTable::GetInstance().Get(ConstantId::BatchingVertexLimit).GetInt();
    EXPECT_NE(limit, lumora::video::CDrawBatcher::kDefaultBatchVertexLimit);
    EXPECT_EQ(driver->getDrawBatcher().getBatchVertexLimit(), limit);
    lumora::video::CTextureManager& textures = driver->getTextureManager();
    EXPECT_NE(textures.getOptions() & lumora::video::ETMO_PACKED_FILES, 0u);
    auto* selector = dynamic_cast<TexturePolicySelector*>(textures.getTexturePolicySelector());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(GameTexturePolicy::GetInstance(), selector->GetPolicy());
    EXPECT_EQ(textures.getBoundCallback(), &GameTexturePolicy::OnTextureCreated);
    EXPECT_FALSE(driver->isOptionOn(lumora::video::EDO_MIPMAPS));
    EXPECT_FALSE(driver->queryCapability(lumora::video::EVDC_MIPMAP_GENERATION));
    EXPECT_FALSE(driver->queryCapability(lumora::video::EVDC_COMPRESSED_MIPMAP_GENERATION));
    EXPECT_EQ(driver->setOption(lumora::video::EDO_MIPMAPS, true), 0u); // cannot come back
    ASSERT_NE(lumora::collada::CAnimationStreamingManager::getInstance(), nullptr);
    EXPECT_EQ(lumora::collada::CAnimationStreamingManager::getInstance()->getMaxCacheSize(), 3 * 1024 * 1024);
}

TEST_F(StartupTest, FramesRunTheFrameworkUpdateOnceEachAndEndWithAScreenshotAndTermination) {
    testsupport::TempDir out;
    const std::string screenshot = out.file("shot.png");
    testsupport::limitRun(3, screenshot);

    GameDelegate& delegate = makeDelegate();
    ::testing::internal::CaptureStdout();
    const int status = platform::applicationMain(delegate);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);

    auto* game = static_cast<RecordingGame*>(GameDelegate::drivenApplication());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->frameMarkDeliveries, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(game->systemCodes,
              (std::vector<int32_t>{twf::SYSTEM_BECAME_ACTIVE, twf::SYSTEM_WILL_RESIGN_ACTIVE,
                                    twf::SYSTEM_ENTERED_BACKGROUND}));
    int width = 0, height = 0;
    ASSERT_TRUE(testsupport::readPngSize(screenshot, width, height));
    // The game is held landscape: its 640 x 960 framebuffer is saved turned as the player sees it.
    EXPECT_EQ(width, 960);
    EXPECT_EQ(height, 640);
}

} // namespace
