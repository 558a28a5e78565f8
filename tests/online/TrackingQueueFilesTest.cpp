// The tracking queue files: restarts, damaged files and saves cut short by a kill.
#include "TrackingFixture.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using trackingtest::BigEvent;
using trackingtest::StrictRecords;
using trackingtest::TrackingTest;

// The fixed fields and closing zero of a record take 14 bytes and a BigEvent text 3000, so record
// i of a data file starts at 8 + i * 3014.
constexpr size_t kBigRecord = 14 + 3000;

class TrackingQueueFilesTest : public TrackingTest {
protected:
    // Saves alternate between two file names, so the current one has to be looked up; where both
    // exist, the second is taken.
    std::string DataFile() const {
        std::ifstream second(Path("tracking_data2.dat"), std::ios::binary);
        return Read(second ? "tracking_data2.dat" : "tracking_data1.dat");
    }
    std::vector<std::string> Texts(const twot::TrackingManager& manager) const {
        std::vector<std::string> texts;
        for (const auto& package : manager.GetPackages())
            texts.push_back(package->text);
        return texts;
    }
};

TEST_F(TrackingQueueFilesTest, AnEmptyQueueSavesAnEightByteDataFileAndSwitchesNames) {
    auto manager = Make();
    // The first save in an empty folder goes to tracking_data2.dat and the next to
    // tracking_data1.dat, each time leaving just the new name. With nothing queued the file is the
    // bare header of two 32-bit values, both -1.
    manager->SaveToDisk();
    EXPECT_EQ(Read("tracking_data2.dat"), trackingtest::DataFileHeader(-1, -1));
    EXPECT_FALSE(std::ifstream(Path("tracking_data1.dat")).good());
    EXPECT_TRUE(std::ifstream(Path("prio_tracking_data.dat")).good());
    EXPECT_EQ(Read("prio_tracking_data.dat"), "");
    EXPECT_EQ(Read("batched_tracked_events.dat"), "");
    manager->SaveToDisk();
    EXPECT_FALSE(std::ifstream(Path("tracking_data2.dat")).good());
    EXPECT_EQ(Read("tracking_data1.dat").size(), 8u);
    // No temporary file may be left behind once a save has ended.
    EXPECT_FALSE(std::ifstream(Path("tracking_data1.dat.tmp")).good());
}

TEST_F(TrackingQueueFilesTest, TwoHundredFiftyPackagesSurviveARestartWithAHundredInMemory) {
    auto manager = Make();
    for (int i = 0; i < 250; ++i)
        manager->WriteEvent(BigEvent(i));
    manager.reset();
    manager = Make();
    // At most 100 packages are loaded; the other 150 stay in the file.
    ASSERT_EQ(manager->GetPackages().size(), 100u);
    EXPECT_EQ(manager->GetPackages()[99]->text, BigEvent(99));
    EXPECT_TRUE(manager->GetPackages()[0]->loaded);
    // The save has to carry over the 150 packages that are not in memory and put the new one
    // behind them, giving 251 records in the order they were written.
    manager->WriteEvent(BigEvent(250));
    manager->SaveToDisk();
    const auto records = StrictRecords(DataFile());
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 251u);
    for (int i = 0; i < 251; ++i)
        ASSERT_EQ((*records)[size_t(i)], BigEvent(i)) << i;
}

TEST_F(TrackingQueueFilesTest, ACutOrDamagedDataFileLoadsTheRecordsBeforeTheDamage) {
    auto manager = Make();
    for (int i = 0; i < 5; ++i)
        manager->WriteEvent(BigEvent(i));
    manager.reset();
    const std::string whole = Read("tracking_data2.dat");
    ASSERT_EQ(whole.size(), 8 + 5 * kBigRecord);
    std::string hugeLength = whole;
    // Offset 8 + 2 * 3014 + 9 = 6045 is the length field of the third record. The bytes, lowest
    // first, make 2147483647, far beyond the end of the file; the next variant makes -2.
    hugeLength.replace(8 + 2 * kBigRecord + 9, 4, "\xff\xff\xff\x7f");
    std::string negativeLength = whole;
    negativeLength.replace(8 + 2 * kBigRecord + 9, 4, "\xfe\xff\xff\xff");
    std::string noZero = whole;
    // This is the last byte of the third record, its closing zero; the length is still right, so
    // just the check of that byte can notice the damage.
    noZero[8 + 3 * kBigRecord - 1] = 'z';
    struct Case {
        std::string bytes;
        size_t loaded;
    };
    // The cuts fall inside the header, after 5 of the third record's 13 leading bytes, 100 bytes
    // into its text, and just before its closing zero. The uncut file comes last as the control,
    // with all 5 records.
    const Case cases[] = {{whole.substr(0, 4), 0},
                          {whole.substr(0, 8 + 2 * kBigRecord + 5), 2},
                          {whole.substr(0, 8 + 2 * kBigRecord + 113), 2},
                          {whole.substr(0, 8 + 3 * kBigRecord - 1), 2},
                          {hugeLength, 2},
                          {negativeLength, 2},
                          {noZero, 2},
                          {whole, 5}};
    for (const Case& c : cases) {
        RemoveQueueFiles();
        Write("tracking_data2.dat", c.bytes);
        manager = Make();
        ASSERT_EQ(manager->GetPackages().size(), c.loaded) << c.bytes.size();
        // A save after the damage keeps what loaded and what came since, all readable.
        manager->WriteEvent(BigEvent(9));
        // SaveToDisk is not called here, so the new event has to be on disk by the time the
        // release ends.
        manager.reset();
        manager = Make();
        std::vector<std::string> expected;
        for (size_t i = 0; i < c.loaded; ++i)
            expected.push_back(BigEvent(int(i)));
        expected.push_back(BigEvent(9));
        EXPECT_EQ(Texts(*manager), expected) << c.bytes.size();
        // Without this reset the next Make would run while the old manager still stood on the same
        // files, as the assignment drops the old object after the new one is built.
        manager.reset();
    }
}

TEST_F(TrackingQueueFilesTest, CutPriorityAndBatchFilesLoadWhatPrecedes) {
    auto manager = Make();
    // The values 1 and 2 differ, so they keep separate batch counters, and the batch file holds
    // two entries.
    manager->AddEvent(3, 0, {1});
    manager->AddEvent(3, 0, {2});
    manager->Update(0);
    // "first", a comma and 3000 bytes fit one package, but another 3000 would pass the 5000 limit,
    // so the third event opens a second package.
    manager->WritePriorityEvent("first");
    manager->WritePriorityEvent(BigEvent(1));
    manager->WritePriorityEvent(BigEvent(2));
    manager->SaveToDisk();
    const std::string priority = Read("prio_tracking_data.dat");
    const std::string batches = Read("batched_tracked_events.dat");
    ASSERT_FALSE(batches.empty());
    manager.reset();
    // Cutting 10 bytes damages the second priority package, and cutting 2 the second batch
    // counter; the first of each stays whole.
    Write("prio_tracking_data.dat", priority.substr(0, priority.size() - 10));
    Write("batched_tracked_events.dat", batches.substr(0, batches.size() - 2));
    // An empty data file under the first name replaces whatever was saved, so the one ordinary
    // package expected below can come just from the batch counter.
    Write("tracking_data1.dat", trackingtest::DataFileHeader(-1, -1));
    std::remove(Path("tracking_data2.dat").c_str());
    manager = Make();
    ASSERT_EQ(manager->GetPriorityPackages().size(), 1u);
    EXPECT_EQ(manager->GetPriorityPackages()[0]->text, "first," + BigEvent(1));
    EXPECT_EQ(manager->GetPackages().size(), 1u) << "the whole batch counter comes back, the cut one not";
}

// A child saves again and again, reporting each finished save; killed at spread moments, the
// queue on disk is the one of the last finished save or of the one after it, never a cut one.
TEST_F(TrackingQueueFilesTest, KilledWhileSavingTheOldOrTheNewQueueLoads) {
    constexpr int kKills = 24;
    constexpr uint32_t kStepsPerSpread = 20000;
    // The child inherits this count through fork and numbers its events from it, so each event's
    // number equals its record index: with 5 on disk, the first new one is BigEvent(5).
    size_t onDisk = 0;
    std::set<size_t> seen;
    for (int kill = 0; kill < kKills; ++kill) {
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            twot::TrackingManager manager("1.2", trackingtest::kGameId, 1, trackingtest::kDefinitions,
                                          Environment());
            for (uint32_t saves = 1;; ++saves) {
                manager.WriteEvent(BigEvent(int(onDisk + saves - 1)));
                manager.SaveToDisk();
                // _exit leaves the forked child without running the test program's exit handlers,
                // and the parent then sees a normal exit where it requires a signal.
                if (write(report[1], &saves, sizeof saves) != sizeof saves) _exit(3);
            }
        }
        // The parent must drop its copy of the write end, or the reading loop after the kill would
        // wait forever instead of meeting the end of the pipe.
        close(report[1]);
        uint32_t finished = 0;
        // Waiting for the first report puts the kill after the child's startup and first save, so
        // the queue grows in each round.
        ASSERT_EQ(read(report[0], &finished, sizeof finished), ssize_t(sizeof finished));
        // Some steps further into the next save, more at each kill.
        for (volatile uint32_t step = 0; step < kStepsPerSpread * uint32_t(kill % 16); step = step + 1) {
        }
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child is reaped nothing writes to the folder any more, so the files can be read
        // as the kill left them.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        // Reports the child sent before it died are still in the pipe; the last one read is the
        // number of saves known to have ended.
        for (uint32_t saves = 0; read(report[0], &saves, sizeof saves) == sizeof saves;)
            finished = saves;
        close(report[0]);
        const std::string data = DataFile();
        const auto records = StrictRecords(data);
        ASSERT_TRUE(records) << "kill " << kill << " left a cut queue file";
        // A kill can land after a save took effect but before its report, hence the allowance of
        // one: with 10 on disk and 3 reported, 13 or 14 records are right.
        ASSERT_GE(records->size(), onDisk + finished) << "kill " << kill << " lost a save";
        ASSERT_LE(records->size(), onDisk + finished + 1);
        for (size_t i = 0; i < records->size(); ++i)
            ASSERT_EQ((*records)[i], BigEvent(int(i)));
        onDisk = records->size();
        seen.insert(onDisk);
    }
    EXPECT_GT(seen.size(), 1u);
    auto manager = Make();
    EXPECT_EQ(manager->GetPackages().size(), std::min<size_t>(onDisk, 100));
}

} // namespace
