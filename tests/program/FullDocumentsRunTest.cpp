// A player's damaged save beside a good backup, in a documents folder that takes no writes (a full
// disk): the game sets the damaged save aside, reads the backup where it stands and shows its island,
// at that start and at the next; once the disk has room, the backup takes the save's place.
#include "GameRunFixture.h"
#include "SaveFileWriter.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace programtest;

constexpr char kFullBackup[] = "backupSaveFile.dat";
constexpr char kFullAside[] = "island.sav.unreadable-1";
constexpr char kFullTopBarCoins[] = "containerCare.TopBar.tf_soft";
// The backup's coins, which a new game's island does not have.
constexpr int32_t kFullBackupCoins = 12345;
// The error lines of a run over the damaged save in a full folder: the damaged block read under each
// key (the manager's line and the blank one its text ends with), the save kept aside, the backup loaded,
// and every write that the full folder refuses.
const char* const kFullDocumentsErrors[] = {
    "Error while uncompressing buffer.", "Savegame parsing mismatch! You did not load all the data",
    "The save file island.sav does not read: it is kept as island.sav.unreadable-1",
    "The backup backupSaveFile.dat is loaded instead", "File too large"};

// The severity file of a run that can write no file: a pipe, read while the run goes on. Holding its
// writing end too, the reader never sees it end: it stops once the run is over and the pipe empty.
class SeverityPipe {
public:
    explicit SeverityPipe(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) == 0) pipe_ = open(path.c_str(), O_RDWR | O_NONBLOCK);
        if (pipe_ >= 0) reader_ = std::thread([this] { Read(); });
    }
    ~SeverityPipe() { Stop(); }
    SeverityPipe(const SeverityPipe&) = delete;
    SeverityPipe& operator=(const SeverityPipe&) = delete;

    // What the run wrote, once it has ended: each line behind its severity and a tab.
    std::string Text() {
        Stop();
        return text_;
    }
    bool IsOpen() const { return pipe_ >= 0; }

private:
    static constexpr int kPollMs = 50;
    void Read() {
        char chunk[4096];
        for (;;) {
            pollfd waiting{pipe_, POLLIN, 0};
            const ssize_t got = poll(&waiting, 1, kPollMs) > 0 ? read(pipe_, chunk, sizeof(chunk)) : 0;
            if (got > 0)
                text_.append(chunk, size_t(got));
            else if (stopping_)
                return;
        }
    }
    void Stop() {
        stopping_ = true;
        if (reader_.joinable()) reader_.join();
        if (pipe_ >= 0) close(pipe_);
        pipe_ = -1;
    }

    int pipe_ = -1;
    std::thread reader_;
    std::atomic<bool> stopping_{false};
    std::string text_; // the reader's until it has stopped
};

std::vector<std::string> errorLines(const std::string& severities) {
    std::vector<std::string> errors;
    std::istringstream in(severities);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("error\t", 0) == 0 || line.rfind("fatal\t", 0) == 0) errors.push_back(line);
    return errors;
}

bool expectedWhenFull(const std::string& line) {
    if (line == "error\t") return true;
    return std::any_of(std::begin(kFullDocumentsErrors), std::end(kFullDocumentsErrors),
                       [&](const char* error) { return line.find(error) != std::string::npos; });
}

class FullDocumentsRunTest : public GameRunTest {
protected:
    struct Shown {
        bool island = false;
        int32_t coins = -1;
        int status = -1;
        std::string log;
        std::string severities;
    };

    // A run until the island shows, in a documents folder that takes writes or not: what it showed.
    Shown RunToIsland(bool full) {
        const std::string severityPath = home_.file("severity" + std::to_string(++severityRuns_));
        SeverityPipe severity(severityPath);
        EXPECT_TRUE(severity.IsOpen());
        GameSession game;
        // The limit and the ignored signal go to the program started meanwhile.
        std::optional<testsupport::FileSizeLimit> noRoom;
        if (full) noRoom.emplace(0);
        const bool started = StartSession(game, {kSeveritySetting + severityPath});
        noRoom.reset();
        Shown shown;
        shown.island = started && game.Await(kIslandStarted, 120);
        // A run that ended before its island is not sent the quit it could no longer read.
        if (shown.island) {
            shown.coins = Coins(game.Text("hud", kFullTopBarCoins));
            shown.status = game.Quit();
        } else {
            game.Kill();
        }
        shown.log = game.output();
        shown.severities = severity.Text();
        return shown;
    }

    static int32_t Coins(std::string text) {
        text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        return text.empty() || text.find_first_not_of("0123456789") != std::string::npos ? -1
                                                                                         : std::stoi(text);
    }

    int severityRuns_ = 0;
};

TEST_F(FullDocumentsRunTest, TheBackupsIslandShowsAtThisStartAndTheNext) {
    std::string why;
    ASSERT_TRUE(SkipTutorial(&why)) << why;
    // The save and its backup both of the backup's coins.
    for (int save = 0; save < 2; ++save)
        ASSERT_TRUE(replaceCoins(home_.file("Documents/"), kSaveFile, DeviceKey(), kFullBackupCoins));
    const std::string backup = readFile(Documents(kFullBackup));
    std::string damaged = readFile(Documents(kSaveFile));
    damaged[kBlockHeader] = char(damaged[kBlockHeader] ^ 0x01);
    std::ofstream(Documents(kSaveFile), std::ios::binary | std::ios::trunc) << damaged;

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const Shown full = RunToIsland(true);
        EXPECT_TRUE(full.island) << full.log;
        EXPECT_EQ(kFullBackupCoins, full.coins) << full.log;
        EXPECT_EQ(0, full.status) << full.log;
        EXPECT_NE(
            full.severities.find(
                "error\t[TWSG_MAJOR] Could not put the backup in place of the save file: File too large\n"),
            std::string::npos)
            << full.severities;
        for (const std::string& error : errorLines(full.severities))
            EXPECT_TRUE(expectedWhenFull(error)) << error;
        EXPECT_FALSE(fs::exists(Documents(kSaveFile)));
        EXPECT_EQ(backup, readFile(Documents(kFullBackup)));
        EXPECT_EQ(damaged, readFile(Documents(kFullAside)));
    }

    const Shown roomy = RunToIsland(false);
    EXPECT_EQ(kFullBackupCoins, roomy.coins) << roomy.log;
    EXPECT_EQ(0, roomy.status) << roomy.log;
    EXPECT_NE(roomy.severities.find("info\tGame saved\n"), std::string::npos) << roomy.severities;
    for (const std::string& error : errorLines(roomy.severities))
        EXPECT_NE(error.find("The backup backupSaveFile.dat is loaded instead"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_regular_file(Documents(kSaveFile)));
    EXPECT_EQ(backup, readFile(Documents(kFullBackup))) << "the backup's island was the save in place";
    EXPECT_EQ(damaged, readFile(Documents(kFullAside)));
}

} // namespace
