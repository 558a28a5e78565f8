// The game database's full read: Load of a 5 MB data.bin (data strings, powerups, level-unlock entries
// and one long player-levels record) into the game's tables, against reading and deciphering the file
// alone, with the process's peak resident memory after each.
#include "core/cipher/CipherKeys.h"
#include "engine/pack/DataBinLoader.h"
#include "game/data/DatabaseTables.h"
#include "game/data/ElementTable.h"
#include "game/data/LevelUnlockLists.h"
#include "game/data/ManagerRegistry.h"
#include "game/economy/PlayerProfile.h"
#include "sampledata/DataBin.h"
#include "sampledata/DataFile.h"
#include "support/AppFixture.h"
#include "support/PeakMemory.h"
#include "support/TestApp.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

// A plain database image is generated in memory and written enciphered into the test bundle once,
// and both benchmarks then read that same file by its bare name. One stops at the deciphered bytes
// and the other also fills a fresh set of tables, so the gap between them is the cost of parsing
// and storing. Each calls SharedBundle before its loop, which keeps the generation and the writing
// out of the timings.
constexpr size_t kFileBytes = 5 * 1024 * 1024;
constexpr size_t kValueBytes = 200;
constexpr int kLevels = 1000;
constexpr double kMegabyte = 1024.0 * 1024.0;

// Records of every table kind, repeated until the plain file holds the size.
std::string FiveMegabytes() {
    sampledata::TableSource tables;
    // All the levels go into the first image and are not repeated by the loop below. Level 999,
    // for example, gets 99900 and 99 as its first and third values.
    for (int level = 0; level < kLevels; ++level)
        tables.levels.push_back({uint32_t(level * 100), level, level / 10, 1.0f, 0.0f, 0.0f});
    std::string bytes = sampledata::FormatDataBin({}, {}, {}, {}, {}, tables);
    // The size is tested before each append, so the result is at least kFileBytes and passes it by
    // less than one batch of three records. The running number keeps the keys and ids distinct.
    for (int i = 0; bytes.size() < kFileBytes; ++i) {
        sampledata::TableSource more;
        const std::string id = std::to_string(i);
        more.strings.emplace_back("KEY_" + id, std::string(kValueBytes, 'v'));
        more.powerups.push_back({"POWERUP_" + id, 3, 1, 1, "hp", 1.5f, "hp", 5.0f, "fx", "EVT", 30.0f, 0});
        // The first field alternates between 1 and 2 and the last cycles through 0 to 49: i = 51
        // gives 2, ISLAND_51 and 1.
        more.unlocks.push_back({1 + i % 2, "ISLAND_" + id, "", i % 50});
        sampledata::AppendTableRecords(more, bytes);
    }
    return bytes;
}

class Bundle {
public:
    Bundle() {
        std::string error;
        sampledata::WriteEncipheredFile(environment_.bundlePath() + "/data.bin", FiveMegabytes(),
                                        DataBinKey(), error);
    }

private:
    // Both members are constructed before the constructor's body runs, so the bundle path exists
    // by the time the file is written.
    testsupport::AppEnvironment environment_;
    testsupport::TestApp app_;
};

Bundle& SharedBundle() {
    static Bundle bundle;
    return bundle;
}

void LoadIntoTheTables(benchmark::State& state) {
    SharedBundle();
    size_t size = 0;
    for (auto _ : state) {
        // Tables are new in each iteration, so no load meets entries left by the one before;
        // building and destroying them is part of the measured time. They are declared ahead of
        // the loader, whose reader captures profile by reference, and so outlive it.
        std::map<std::string, std::string> strings;
        ManagerRegistry managers;
        game::player::PlayerProfile profile;
        ElementTable elements;
        LevelUnlockLists unlocks;
        DataBinLoader loader(strings);
        databasetables::SetReaders(
            loader, {managers, [&profile](const auto& levels) { profile.AddLevelRecords(levels); }, elements,
                     unlocks});
        if (!loader.Load("data.bin")) state.SkipWithError("the file did not load");
        size = loader.GetSize();
        benchmark::DoNotOptimize(strings);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    // The peak belongs to the whole process, so it also covers the generation of the image in
    // SharedBundle.
    state.counters["peak_resident_mb"] = double(testsupport::peakResidentBytes()) / kMegabyte;
}

void ReadAndDecipherAlone(benchmark::State& state) {
    SharedBundle();
    size_t size = 0;
    for (auto _ : state) {
        // An empty vector each time makes the allocation of the file's buffer part of the read.
        std::vector<uint8_t> data;
        if (!DataBinLoader::ReadFile("data.bin", data)) state.SkipWithError("the file did not read");
        size = data.size();
        benchmark::DoNotOptimize(data);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
    state.counters["peak_resident_mb"] = double(testsupport::peakResidentBytes()) / kMegabyte;
}

// The bare read first, so that its peak is not the full read's.
BENCHMARK(ReadAndDecipherAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadIntoTheTables)->Unit(benchmark::kMillisecond);

} // namespace
