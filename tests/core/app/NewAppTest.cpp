/*
 * Runs the application factory on made-up command lines and checks what it prints and which
 * settings the words change. create builds the argument array, calls NewApp and returns the
 * captured output, leaving the game in game_ for the checks. The device model override and the
 * memory switches are held outside the game and outlast it, so tests set them to a known value
 * first. A game must be destroyed before the next is created.
 */
#include "core/app/NewApp.h"
#include "core/audio/SoundManager.h"
#include "core/game/Game.h"
#include "core/memory/MemoryDiagnostics.h"
#include "platform/apple/DeviceInfo.h"
#include "support/AppFixture.h"
#include "twf/text/Console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NewAppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The argument lines reach standard output only while this switch is on; TearDown turns it
        // off for other tests.
        twf::setConsoleOutput(true);
        SetDeviceModelOverride(-1);
    }
    void TearDown() override { twf::setConsoleOutput(false); }

    // Runs the factory on the words and answers what it printed.
    std::string create(std::vector<std::string> words) {
        // The pointers lead into the by-value copies in words, which are writable as argv requires
        // but end when create returns.
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        // Closes the array as main's argv is closed. It is not part of the count, so an empty list
        // gives a count of 0 and a null first entry.
        argv.push_back(nullptr);
        ::testing::internal::CaptureStdout();
        game_ = static_cast<Game*>(NewApp(static_cast<int>(words.size()), argv.data()));
        return ::testing::internal::GetCapturedStdout();
    }

    void destroy() {
        // TearDown does not destroy the game, so each test calls this itself. Clearing the pointer
        // makes a second call do nothing.
        if (game_) game_->destroy();
        game_ = nullptr;
    }

    testsupport::AppEnvironment environment_;
    Game* game_ = nullptr;
};

TEST_F(NewAppTest, AnEmptyListAppliesNothingAndPrintsNoArgument) {
    const std::string printed = create({});
    ASSERT_NE(game_, nullptr);
    EXPECT_EQ(printed.find("ARGUMENT"), std::string::npos);
    EXPECT_EQ(game_->GetStaticBatchingMode(), 0);
    EXPECT_EQ(game_->GetSoundManager().GetMasterVolume(), 1.0f);
    EXPECT_EQ(GetDeviceModelOverride(), -1);
    destroy();
}

TEST_F(NewAppTest, EveryArgumentIsPrintedProgramPathIncluded) {
    const std::string printed = create({"/bin/game", "--MUTE", "-ipad2", "x"});
    EXPECT_NE(printed.find("ARGUMENT 0 : /bin/game\n"), std::string::npos);
    EXPECT_NE(printed.find("ARGUMENT 1 : --MUTE\n"), std::string::npos);
    EXPECT_NE(printed.find("ARGUMENT 2 : -ipad2\n"), std::string::npos);
    EXPECT_NE(printed.find("ARGUMENT 3 : x\n"), std::string::npos);
    EXPECT_EQ(game_->GetSoundManager().GetMasterVolume(), 0.0f);
    EXPECT_EQ(GetDeviceModelOverride(), 9);
    destroy();
}

TEST_F(NewAppTest, OptionsAreMatchedWholeWithoutCaseAfterAnyDashes) {
    struct Case {
        const char* word;
        int staticBatching;
        int deviceModel;
        bool muted;
    };
    // At least one dash is needed, so "mute" alone has no effect. The whole word must match:
    // "-ipad22" does not count as "-ipad" or "-ipad2". Unknown words and a lone dash change
    // nothing.
    const Case cases[] = {
        {"-mute", 0, -1, true},
        {"---MuTe", 0, -1, true},
        {"mute", 0, -1, false},
        {"-useStaticBatching", 1, -1, false},
        {"--NOSTATICBATCHING", 2, -1, false},
        {"-ipad", 0, 8, false},
        {"-ipad3", 0, 10, false},
        {"-3gs", 0, 5, false},
        {"-iphone4s", 0, 7, false},
        {"-ipod", 0, 1, false},
        {"-ipod4", 0, 2, false},
        {"-ipad22", 0, -1, false},
        {"-win32", 0, -1, false},
        {"-", 0, -1, false},
    };
    for (const Case& c : cases) {
        // The override survives destroy, so without this the model 2 set by "-ipod4" would still
        // be there for the "-ipad22" row, which expects -1.
        SetDeviceModelOverride(-1);
        create({"game", c.word});
        EXPECT_EQ(game_->GetStaticBatchingMode(), c.staticBatching) << c.word;
        EXPECT_EQ(GetDeviceModelOverride(), c.deviceModel) << c.word;
        EXPECT_EQ(game_->GetSoundManager().GetMasterVolume() == 0.0f, c.muted) << c.word;
        destroy();
    }
}

TEST_F(NewAppTest, MemoryDiagnosticsStartOffAndFollowTheirOptions) {
    // Switched on beforehand to show that the factory turns tracking off itself when the option is
    // absent.
    SetTrackMemory(true);
    create({"game"});
    EXPECT_FALSE(GetTrackMemory());
    EXPECT_FALSE(GetRecordStack());
    destroy();
    create({"game", "-trackMem", "--recordstack"});
    EXPECT_TRUE(GetTrackMemory());
    EXPECT_TRUE(GetRecordStack());
    destroy();
}

} // namespace
