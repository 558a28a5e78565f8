// A test's folders go with its process however the process ends: through exit() from a fatal prompt,
// through _exit() in a child, by a crash or killed at its timeout.
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using testsupport::TempDir;

// The program started again with one of the ends' names here makes a folder and ends that way.
constexpr char kEndVariable[] = "TEMPDIR_TEST_END";
constexpr char kThisProgram[] = "/proc/self/exe";
constexpr int kExitStatus = 3;
constexpr int kUnknownEnd = 4;
// The folders of a killed process are removed by another one, soon after: it gets this long.
constexpr auto kMostRemovalTime = std::chrono::seconds(30);
constexpr auto kPollPeriod = std::chrono::milliseconds(10);

struct ProcessEnd {
    const char* how;
    void (*end)();
    bool (*expected)(int status);
};

bool exitedWithTheStatus(int status) {
    return WIFEXITED(status) && WEXITSTATUS(status) == kExitStatus;
}

const ProcessEnd kEnds[] = {
    {"exit", [] { std::exit(kExitStatus); }, exitedWithTheStatus},
    {"_exit", [] { _exit(kExitStatus); }, exitedWithTheStatus},
    {"crash", [] { std::abort(); },
     [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT; }},
    {"kill", [] { raise(SIGKILL); },
     [](int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }},
};

// Before any test, as a fatal prompt's exit() or a crash may come at any time.
const bool kEndedWhenAsked = [] {
    const char* how = std::getenv(kEndVariable);
    if (!how) return false;
    for (const ProcessEnd& end : kEnds)
        if (std::strcmp(how, end.how) == 0) {
            const rlimit noCoreFile{0, 0};
            setrlimit(RLIMIT_CORE, &noCoreFile);
            TempDir folder;
            std::ofstream(folder.file("written")) << how;
            end.end();
        }
    _exit(kUnknownEnd);
}();

// This program with the end's name and the system's temporary folder in the folder given, as a test
// process of its own: its status.
int runEndingIn(const ProcessEnd& end, const std::string& temporary) {
    std::vector<std::string> environment = {std::string(kEndVariable) + "=" + end.how, "TMPDIR=" + temporary};
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != kEndVariable && name != "TMPDIR" && name != testsupport::kTempDirHoldingVariable)
            environment.push_back(text);
    }
    std::vector<char*> pointers;
    for (std::string& text : environment)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    char name[] = "tempdir-end";
    char* arguments[] = {name, nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, kThisProgram, nullptr, nullptr, arguments, pointers.data()) != 0) return -1;
    int status = -1;
    return waitpid(child, &status, 0) == child ? status : -1;
}

// What the folder still holds once it is empty or the time is up.
std::string leftIn(const std::string& folder) {
    const auto deadline = std::chrono::steady_clock::now() + kMostRemovalTime;
    while (!std::filesystem::is_empty(folder) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollPeriod);
    std::string left;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        left += entry.path().string() + "\n";
    return left;
}

TEST(TempDirTest, TheFoldersOfATestProcessGoWithItHoweverItEnds) {
    ASSERT_FALSE(kEndedWhenAsked);
    for (const ProcessEnd& end : kEnds) {
        SCOPED_TRACE(end.how);
        TempDir temporary;
        EXPECT_TRUE(end.expected(runEndingIn(end, temporary.path())));
        EXPECT_EQ(leftIn(temporary.path()), "");
    }
}

} // namespace
