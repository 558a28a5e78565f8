#pragma once

// Runs of the game program itself over a home folder of the test's own (the bundle beside its own
// Documents and caches folders), with its output.
#include "GameSession.h"
#include "support/PngPixels.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace programtest {

namespace fs = std::filesystem;

// Enough frames for the loading sequence and the first of a new player's tutorial steps, or the
// island of a saved game.
constexpr char kFrames[] = "120";
// The developer's setting, under which the HUD shows the developer menu.
constexpr char kDevelopmentSetting[] = "FABLEMOOR_DEVELOPMENT=1";
// The log lines of a new player's first tutorial step and of a loaded island.
constexpr char kTutorialStarted[] = "Tutorial step started: TUTO_WELCOME";
constexpr char kIslandStarted[] = "Game mode started";
constexpr char kTutorialSecondStep[] = "Tutorial step started: TUTO_SHOP";
// Runs that wait on real time (servers, stalls, timers) draw their frames at this pace instead of the
// screen's 60 a second: each second then costs fewer frames of software rendering.
inline const std::vector<std::string> kRealTimePace = {"--refresh-rate", "10"};
// The options of a run at that pace whose sound is recorded into the file.
inline std::vector<std::string> recordedAtRealTime(const std::string& path) {
    std::vector<std::string> options = kRealTimePace;
    options.insert(options.end(), {"--audio-out", path});
    return options;
}
// The save the game writes in its documents folder.
constexpr char kSaveFile[] = "island.sav";
// The setting that names the file where a run writes each log line behind its severity.
constexpr char kSeveritySetting[] = "FABLEMOOR_SEVERITY_FILE=";
// Every setting of the game is an environment entry of this prefix.
constexpr char kSettingPrefix[] = "FABLEMOOR_";
// The fixed key that saves had before the device identity keyed them is a setting: the runs get one
// of the test's own.
constexpr char kOwnerKeySetting[] = "FABLEMOOR_SAVE_OWNER_KEY";
constexpr char kOwnerKey[] = "testrunownerkeys";
// The portal's device identifier is the hardware address of "en0", which this machine lacks: the
// runs name the loopback interface, which every machine has.
constexpr char kPortalInterface[] = "FABLEMOOR_PORTAL_INTERFACE=lo";

// How many times the part stands in the text, not overlapping.
inline size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct GameRun {
    int status = -1;
    std::string output; // what it printed on its standard output
    std::string log;    // that output, then its error output
};

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override { fs::copy(BUNDLE_DIR, home_.file("bundle"), fs::copy_options::recursive); }

    std::string Documents(const std::string& name) const { return home_.file("Documents/" + name); }

    // The settings ("NAME=value") replace the environment's entries of those names; the options follow
    // the program's own.
    GameRun RunGame(const std::vector<std::string>& settings = {}, const char* frames = kFrames,
                    const std::vector<std::string>& options = {}) {
        std::vector<std::string> environment = settings;
        environment.push_back(std::string(kOwnerKeySetting) + "=" + kOwnerKey);
        if (!isSet(environment, kPortalInterface)) environment.emplace_back(kPortalInterface);
        inherit(environment, true);
        return Spawn(environment, frames, options);
    }

    // A run of the usual frames whose only settings are the given ones: the game's settings of the
    // test's own environment and the fixture's own are left out.
    GameRun RunGameWithOnly(const std::vector<std::string>& environment) {
        std::vector<std::string> full = environment;
        inherit(full, false);
        return Spawn(full, kFrames, {});
    }

    // A run in exactly this environment.
    GameRun Spawn(std::vector<std::string>& environment, const char* frames,
                  const std::vector<std::string>& options) {
        const std::string name = "run" + std::to_string(++runs_);
        const std::string outPath = home_.file(name + ".out");
        const std::string errorPath = home_.file(name + ".err");
        const std::string bundle = home_.file("bundle");
        std::vector<std::string> arguments = {GAME_PROGRAM, "--headless", "--frames",
                                              frames,       "--data",     bundle};
        arguments.insert(arguments.end(), options.begin(), options.end());
        GameRun run;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t child = 0;
        const int spawned = posix_spawn(&child, GAME_PROGRAM, &actions, nullptr, pointers(arguments).data(),
                                        pointers(environment).data());
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (spawned == 0 && waitFor(child, status) && WIFEXITED(status)) run.status = WEXITSTATUS(status);
        run.output = readFile(outPath);
        run.log = run.output + readFile(errorPath);
        KeepLog(run.log);
        return run;
    }

    // A run that the test drives (GameSession), in the environment RunGame gives it, without a last
    // frame.
    bool StartSession(GameSession& session, const std::vector<std::string>& settings = {},
                      const std::vector<std::string>& options = {}) {
        std::vector<std::string> environment = settings;
        environment.push_back(std::string(kOwnerKeySetting) + "=" + kOwnerKey);
        if (!isSet(environment, kPortalInterface)) environment.emplace_back(kPortalInterface);
        inherit(environment, true);
        std::vector<std::string> arguments = {GAME_PROGRAM, "--headless", "--commands", "--data",
                                              home_.file("bundle")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        return session.Start(arguments, environment, LogPath());
    }

    // The island of a saved game, shown with the HUD for a few frames.
    bool OpenIsland(GameSession& session, const std::vector<std::string>& settings = {},
                    const std::vector<std::string>& options = {}) {
        return StartSession(session, settings, options) && session.Await(kIslandStarted, 120) &&
               session.Command("wait 10");
    }

    // The run's picture now, read back; false when it cannot be taken or read.
    bool Screenshot(GameSession& session, testsupport::PngPixels& screen) {
        const std::string path = home_.file("shot" + std::to_string(++shots_) + ".png");
        return session.Command("screenshot " + path) && testsupport::readPngPixels(path, screen);
    }

    // A new player's first run that skips the tutorial with the developer menu's button, which saves at
    // once, and then ends: the documents hold the save of a player past the tutorial. False when the
    // run did not get there; `log` gets the run's log.
    bool SkipTutorial(std::string* log = nullptr, const std::vector<std::string>& settings = {}) {
        GameSession session;
        std::vector<std::string> all = settings;
        all.emplace_back(kDevelopmentSetting);
        // The welcome dialog takes the first tap wherever it lands; the skip button the next.
        const bool done = StartSession(session, all) && session.Await(kTutorialStarted, 120) &&
                          session.TapClip("hud", "debug_menu.btn_skipTutorial") &&
                          session.Await(kTutorialSecondStep, 60) &&
                          session.TapClip("hud", "debug_menu.btn_skipTutorial") &&
                          session.Await("Game saved", 60) && session.Quit() == 0;
        if (log) *log = session.output();
        return done;
    }

    // A run of the usual frames that ends in a screenshot, read into the pixels; the run's status is
    // -1 when the picture does not read.
    GameRun RunForScreenshot(testsupport::PngPixels& screen) {
        const std::string path = home_.file("screen.png");
        GameRun run = RunGame({}, kFrames, {"--screenshot", path});
        if (!testsupport::readPngPixels(path, screen)) run.status = -1;
        return run;
    }

    // The device identity's first sixteen bytes, the key of the save's blocks, as the user defaults
    // file holds them ("TARNWICK_TWUID", then "<" hex digits in blank-separated groups ">").
    std::string DeviceKey() const {
        const std::string defaults =
            readFile(home_.file("Library/Preferences/com.fablemoor.islands.defaults"));
        const std::string name = "TARNWICK_TWUID\t<";
        const size_t at = defaults.find(name);
        if (at == std::string::npos) return "";
        std::string key;
        for (size_t i = at + name.size(); i + 1 < defaults.size() && key.size() < 16 && defaults[i] != '>';
             ++i) {
            if (defaults[i] == ' ') continue;
            key.push_back(char(std::stoi(defaults.substr(i, 2), nullptr, 16)));
            ++i;
        }
        return key.size() == 16 ? key : "";
    }

    // Adds the test's own environment entries the list does not name, and of the game's settings
    // only when `withSettings`.
    static void inherit(std::vector<std::string>& environment, bool withSettings) {
        for (char** entry = environ; *entry; ++entry)
            if (!isSet(environment, *entry) &&
                (withSettings || std::strncmp(*entry, kSettingPrefix, sizeof(kSettingPrefix) - 1) != 0))
                environment.emplace_back(*entry);
    }

    // Waits for the child to end; past runDeadline_ (when set) it is killed and the run counts as failed.
    bool waitFor(pid_t child, int& status) const {
        if (runDeadline_.count() == 0) return waitpid(child, &status, 0) == child;
        const auto giveUp = std::chrono::steady_clock::now() + runDeadline_;
        while (std::chrono::steady_clock::now() < giveUp) {
            const pid_t ended = waitpid(child, &status, WNOHANG);
            if (ended != 0) return ended == child;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        return false;
    }

    static bool isSet(const std::vector<std::string>& settings, const char* entry) {
        for (const std::string& setting : settings)
            if (std::strncmp(entry, setting.c_str(), setting.find('=') + 1) == 0) return true;
        return false;
    }

    static std::vector<char*> pointers(std::vector<std::string>& texts) {
        std::vector<char*> list;
        for (std::string& text : texts)
            list.push_back(&text[0]);
        list.push_back(nullptr);
        return list;
    }

    // Each run's log is kept where the scan of all program tests' logs finds it (ProgramLogsTest).
    std::string LogPath() {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "run";
        for (char& c : name)
            if (c == '/') c = '_';
        fs::create_directories(PROGRAM_LOG_DIR);
        return std::string(PROGRAM_LOG_DIR) + "/" + name + "." + std::to_string(++logs_) + ".log";
    }
    void KeepLog(const std::string& log) { std::ofstream(LogPath(), std::ios::binary) << log; }

    testsupport::TempDir home_;
    int runs_ = 0;
    int logs_ = 0;
    int shots_ = 0;
    // How long a run may take before it counts as hung; none by default.
    std::chrono::seconds runDeadline_{0};
};

} // namespace programtest
