// A save interrupted by SIGKILL at any moment leaves a save that loads: the old one or the new one.
#include "online/cloudsave/SaveGameManager.h"

#include "support/TempDir.h"

#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using savemanager::SaveGameManager;

const uint8_t kSaveKillKey[16] = {'k', 'i', 'l', 'l', 't', 'e', 's', 't',
                                  'k', 'e', 'y', 'x', 'x', 'x', 'x', 'x'};
constexpr size_t kBufferCount = 7;
constexpr size_t kBufferSize = 64 * 1024;

// Save number n: seven buffers of bytes that barely compress, each starting with n and the buffer's
// index, so that a loaded save tells which save it is and whether its buffers belong together.
std::vector<std::string> saveContents(uint32_t n) {
    std::vector<std::string> buffers;
    uint32_t state = n * 2654435761u + 1;
    for (size_t b = 0; b < kBufferCount; ++b) {
        std::string buffer = std::to_string(n) + ":" + std::to_string(b) + ":";
        while (buffer.size() < kBufferSize) {
            state = state * 1664525u + 1013904223u;
            buffer.push_back(char(state >> 24));
        }
        buffers.push_back(buffer);
    }
    return buffers;
}

bool save(SaveGameManager& manager, uint32_t n) {
    if (manager.BeginSaving("island.sav") != 0) return false;
    for (const std::string& buffer : saveContents(n))
        if (manager.WriteBuffer(buffer.data(), uint32_t(buffer.size())) != 0) return false;
    return manager.EndSaving("debug", false, nullptr, nullptr) == 0;
}

// The number of the save the file holds; -1 when it does not load or is not a save of ours.
int64_t loadedSave(SaveGameManager& manager) {
    if (manager.BeginLoading("island.sav") != 0) return -1;
    std::vector<std::string> buffers;
    std::vector<uint8_t> buffer;
    while (buffers.size() < kBufferCount && manager.ReadBuffer(buffer) == 0)
        buffers.emplace_back(buffer.begin(), buffer.end());
    if (manager.EndLoading() != 0 || buffers.size() != kBufferCount) return -1;
    const uint32_t n = uint32_t(std::stoul(buffers[0]));
    return buffers == saveContents(n) ? int64_t(n) : -1;
}

TEST(SaveKillTest, KilledWhileSavingTheOldOrTheNewSaveLoads) {
    testsupport::TempDir dir;
    if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
    twf::Fs fs;
    fs.setDocumentsPath((dir.path() + "/").c_str());
    twf::Fs* savedFs = twf::Globals::getInstance()->fs;
    twf::Globals::getInstance()->fs = &fs;
    SaveGameManager& manager = *SaveGameManager::GetInstance();
    manager.SetUserKey(kSaveKillKey);
    ASSERT_TRUE(save(manager, 0));

    // The kills fall at moments spread by the child's own progress: after none to three of its saves
    // have ended, then some steps further into the next.
    std::set<int64_t> seen;
    int64_t newest = 0;
    constexpr int kKills = 24;
    constexpr uint32_t kStepsPerSpread = 20000;
    for (int kill = 0; kill < kKills; ++kill) {
        const uint32_t first = uint32_t(newest + 1);
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            for (uint32_t n = first;; ++n)
                if (!save(manager, n) || write(report[1], &n, sizeof n) != sizeof n) _exit(3);
        }
        close(report[1]);
        uint32_t ended = 0;
        for (int saves = 0; saves < kill % 4; ++saves)
            ASSERT_EQ(read(report[0], &ended, sizeof ended), ssize_t(sizeof ended));
        for (volatile uint32_t step = 0; step < kStepsPerSpread * uint32_t(kill % 8); step = step + 1) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(report[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself with " << WEXITSTATUS(status);
        const int64_t loaded = loadedSave(manager);
        ASSERT_GE(loaded, std::max(newest, int64_t(ended))) << "kill " << kill << " lost the save";
        newest = loaded;
        seen.insert(loaded);
    }
    EXPECT_GT(seen.size(), 1u) << "every kill came before the first save ended";
    SaveGameManager::DestroyInstance();
    twf::Globals::getInstance()->fs = savedFs;
}

} // namespace
