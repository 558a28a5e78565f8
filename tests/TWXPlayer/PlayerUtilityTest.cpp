#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/String2Blob.h"
#include "TWXPlayer/src/Online/Thread.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/ThreadState.h"
#include "support/WebToolsFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(String2BlobTest, LengthsFollowTheSextetsAndTheTrailingCharacterOfThrees) {
    struct Case {
        size_t bytes, characters;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 2}, Case{2, 3}, Case{3, 5}, Case{6, 9}, Case{4, 6}})
        EXPECT_EQ(String2Blob(std::string(c.bytes, 'x').data(), c.bytes).size(), c.characters) << c.bytes;
}

TEST(String2BlobTest, BitsAreReadFromEachBytesLeastSignificantEnd) {
    // 0x01 0x02: stream 1000000 0100000 -> sextets 1, 8 (0x02 << 2), 0 -> b, i, a.
    const uint8_t bytes[] = {0x01, 0x02};
    EXPECT_EQ(String2Blob(bytes, 2), "bi" + std::string(1, SixBitChar(0)));
    // 0xFF 0xFF 0xFF: four sextets of 63, then the character of 0.
    const uint8_t ones[] = {0xFF, 0xFF, 0xFF};
    EXPECT_EQ(String2Blob(ones, 3), "----a");
    EXPECT_EQ(String2Blob("abc"), String2Blob("abc", 3));
    EXPECT_EQ(SixBitChar(26), 'A');
    EXPECT_EQ(SixBitChar(62), '_');
}

TEST(PlayerUtilityTest, IntToStringWritesSignAndDigitsOfTheBase) {
    std::string out;
    EXPECT_EQ(PlayerUtility::IntToString(-255, out, 16), "-FF");
    EXPECT_EQ(PlayerUtility::IntToString(0, out, 7), "0");
    EXPECT_EQ(PlayerUtility::IntToString(35, out, 36), "Z");
    EXPECT_EQ(PlayerUtility::IntToString(INT32_MIN, out, 10), "-2147483648");
}

TEST(PlayerUtilityTest, FieldsCountEmptyOnesAndStopAfterTheirEnd) {
    struct Case {
        int32_t field;
        const char* text;
        int32_t start;
    };
    std::string out;
    for (const Case& c :
         {Case{0, "1", 0}, Case{1, "22", 2}, Case{2, "", -1}, Case{3, "4", 6}, Case{9, "", -1}}) {
        EXPECT_EQ(PlayerUtility::GetField("1|22||4", out, c.field, '|'), c.start) << c.field;
        EXPECT_EQ(out, c.text) << c.field;
        EXPECT_EQ(PlayerUtility::ReadField("1|22||4", out, c.field, '|'), 0);
    }
    EXPECT_EQ(PlayerUtility::GetField(nullptr, out, 0, '|'), -1);
}

TEST(PlayerUtilityTest, ANinthOpenFileGetsNoHandle) {
    testsupport::TempDir dir;
    std::vector<int32_t> handles;
    for (int i = 0; i < PlayerUtility::kFileHandles; ++i) {
        handles.push_back(PlayerUtility::FileOpen(dir.file("f" + std::to_string(i)).c_str(), "wb"));
        ASSERT_EQ(handles.back(), i + 1);
    }
    EXPECT_EQ(PlayerUtility::FileOpen(dir.file("ninth").c_str(), "wb"), 0);
    EXPECT_EQ(PlayerUtility::FileWrite("abcd", 1, 4, handles[2]), 4u);
    EXPECT_EQ(PlayerUtility::FileWrite("abcd", 1, 4, 9), 0u);
    EXPECT_EQ(PlayerUtility::FileSize(handles[2]), 4);
    for (int32_t handle : handles)
        PlayerUtility::FileClose(handle);
    PlayerUtility::FileClose(3);
    EXPECT_EQ(PlayerUtility::FileOpen(dir.file("missing/x").c_str(), "rb"), 0);
}

TEST(PlayerUtilityTest, PathsJoinTheirFolders) {
    PlayerUtility::SetDocumentsDirectory("/home/p/Documents");
    EXPECT_EQ(PlayerUtility::GetDocumentPath("tracking_data1.dat"), "/home/p/Documents/tracking_data1.dat");
    DataDirectoryPrefix = "/bundle/data/";
    EXPECT_EQ(PlayerUtility::GetResourcePath("eventParameters.xml"), "/bundle/data/eventParameters.xml");
    DataDirectoryPrefix.clear();
}

TEST(PlayerUtilityTest, LogWritesTheTimeThenTheComposedMessage) {
    testsupport::LogCapture capture;
    PlayerUtility::Log("%x%d|%s|%s|%q\n", 5, "text", static_cast<const char*>(nullptr));
    const auto texts = capture.textsOf(twf::kStandardOutput);
    ASSERT_EQ(texts.size(), 1u);
    const size_t tab = texts[0].find("]\t");
    ASSERT_NE(tab, std::string::npos);
    EXPECT_EQ(texts[0][0], '[');
    EXPECT_EQ(texts[0].substr(tab + 2), "x5|text||q\n");
}

class CountingThread : public Thread {
public:
    int initResult = 0;
    int stepResult = 0;
    std::atomic<int> steps{0};
    int finishes = 0;
    std::atomic<pid_t> stepper{0}; // the thread that steps

protected:
    int Init() override { return initResult; }
    int Step() override {
        stepper = testsupport::CurrentThreadId();
        ++steps;
        return stepResult;
    }
    void Finish() override { ++finishes; }
};

TEST(WorkerThreadTest, InitRefusingMakesNoThread) {
    CountingThread thread;
    thread.initResult = -1;
    EXPECT_EQ(thread.Start(), -1);
    EXPECT_EQ(thread.steps, 0);
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_EQ(thread.finishes, 0);
}

TEST(WorkerThreadTest, AStepEndingAtOnceRunsOnceAndStopStillJoinsAndFinishesOnce) {
    CountingThread thread;
    thread.stepResult = -1;
    ASSERT_EQ(thread.Start(), 0);
    while (thread.steps < 1) {
    }
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_EQ(thread.steps, 1);
    EXPECT_EQ(thread.finishes, 1);
    EXPECT_EQ(thread.Stop(), 0);
    EXPECT_EQ(thread.finishes, 1);
}

TEST(WorkerThreadTest, StopEndsARunningLoop) {
    CountingThread thread;
    ASSERT_EQ(thread.Start(), 0);
    while (thread.steps < 3) {
    }
    EXPECT_EQ(thread.Stop(), 0);
    // The loop's thread ends: none goes on stepping.
    EXPECT_TRUE(testsupport::WaitUntil([&] { return testsupport::HasEnded(thread.stepper); }));
    EXPECT_EQ(thread.finishes, 1);
}

} // namespace
