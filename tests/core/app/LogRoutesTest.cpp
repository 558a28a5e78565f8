// Each way the program used to report (the engine log, the console, the save manager's log, the
// start-up log, the fatal exit messages) now passes the framework's log entry: one real message of
// each, caught there with its text, severity and destination, and still written where it went.
#include "core/ConstantsFixture.h"
#include "core/app/StartupLog.h"
#include "core/constants/ConstantsTable.h"
#include "lumora/core/Printer.h"
#include "lumora/io/TwfReadFile.h"
#include "online/cloudsave/SaveGameManager.h"
#include "support/CapturingLogger.h"
#include "support/FsSandbox.h"
#include "support/LogCapture.h"
#include "twf/log/Log.h"
#include "twf/text/Console.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using testsupport::LogCapture;
using twf::LogSeverity;

// A file system of the test's own; nothing is in its bundle or its Documents.
class LogRoutesTest : public ::testing::Test {
protected:
    // The one line the capture holds, or a failure.
    static LogCapture::Line onlyLine(const LogCapture& capture) {
        const std::vector<LogCapture::Line> lines = capture.lines();
        EXPECT_EQ(lines.size(), 1u);
        return lines.empty() ? LogCapture::Line{"", LogSeverity::Trace, "", ""} : lines.front();
    }

    // The capture holds just this line, on this channel, at this severity.
    static void expectOnlyLine(const LogCapture& capture, const twf::LogChannel& channel,
                               LogSeverity severity, const std::string& text) {
        const LogCapture::Line line = onlyLine(capture);
        EXPECT_EQ(line.channel, channel.name);
        EXPECT_EQ(line.severity, severity);
        EXPECT_EQ(line.text, text);
    }

    testsupport::FsSandbox sandbox_;
};

TEST_F(LogRoutesTest, TheEngineLogGoesToTheInstalledLogger) {
    LogCapture capture;
    testsupport::CapturingLogger logger;
    lumora::io::CTwfReadFile file("missing.pak");
    EXPECT_FALSE(file.isOpen());

    expectOnlyLine(capture, lumora::os::kEngineLog, LogSeverity::Error, "Cannot open file missing.pak");
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].level, lumora::ELL_ERROR);
    EXPECT_EQ(logger.entries[0].text, "Cannot open file missing.pak");
}

TEST_F(LogRoutesTest, EngineLinesWithAHintGiveTheLoggerTheHint) {
    LogCapture capture;
    testsupport::CapturingLogger logger;
    lumora::os::Printer::logWithHint("Error decompressing", "level.zip", lumora::ELL_ERROR);
    EXPECT_EQ(onlyLine(capture).subject, "level.zip");
    ASSERT_EQ(logger.entries.size(), 1u);
    EXPECT_EQ(logger.entries[0].hint, "level.zip");
}

TEST_F(LogRoutesTest, TheConsoleWritesToStandardOutputWhileItsSwitchIsOn) {
    LogCapture capture;
    twf::setConsoleOutput(true);
    ::testing::internal::CaptureStdout();
    twf::println("ARGUMENT %i : %s", 0, "/bin/game");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    twf::setConsoleOutput(false);

    expectOnlyLine(capture, twf::kConsole, LogSeverity::Info, "ARGUMENT 0 : /bin/game\n");
    EXPECT_EQ(printed, "ARGUMENT 0 : /bin/game\n");
}

TEST_F(LogRoutesTest, TheSaveManagerWritesItsLevelTagToStandardOutput) {
    savemanager::SaveGameManager* manager = savemanager::SaveGameManager::GetInstance();
    manager->Initialize("a:b:1.0.0:ios"); // sets the threshold, whether the platform client starts or not
    LogCapture capture;
    ::testing::internal::CaptureStdout();
    manager->BeginLoading("missing.dat");
    const std::string printed = ::testing::internal::GetCapturedStdout();
    savemanager::SaveGameManager::DestroyInstance();

    expectOnlyLine(capture, twf::kStandardOutput, LogSeverity::Error,
                   "[TWSG_MAJOR] Could not load save file\n");
    EXPECT_EQ(printed, "[TWSG_MAJOR] Could not load save file\n");
}

TEST_F(LogRoutesTest, TheStartupLogStampsItsLineOnStandardOutput) {
    LogCapture capture;
    ::testing::internal::CaptureStdout();
    core::LogStartup("Application start");
    const std::string printed = ::testing::internal::GetCapturedStdout();

    const LogCapture::Line line = onlyLine(capture);
    EXPECT_EQ(line.channel, twf::kStandardOutput.name);
    EXPECT_EQ(line.severity, LogSeverity::Info);
    const std::regex stamped("[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} Application start\n");
    EXPECT_TRUE(std::regex_match(line.text, stamped)) << line.text;
    EXPECT_EQ(printed, line.text);
}

// The process ends inside the death test: the lines caught there are written to the error stream,
// which the test reads, as the process exits.
LogCapture* exitCapture = nullptr;

void reportCaptureAtExit() {
    const std::vector<LogCapture::Line> lines = exitCapture->lines();
    delete exitCapture;
    for (const LogCapture::Line& line : lines)
        twf::logf(twf::kStandardError, LogSeverity::Info, "caught %s %d <%s>\n", line.channel.c_str(),
                  static_cast<int>(line.severity), line.text.c_str());
}

TEST(LogRoutesDeathTest, AFatalExitMessageGoesToStandardOutputBeforeTheEnd) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ConstantsFolders folders; // no constants file in either place
    EXPECT_EXIT(
        {
            exitCapture = new LogCapture();
            std::atexit(&reportCaptureAtExit);
            ConstantsTable::GetInstance().Load();
        },
        ::testing::ExitedWithCode(255), "caught stdout 4 <Fatal error. Could not read constants file\n>");
}

} // namespace
