// Opening and reading every entry of a zip of 1,000 files (stored and deflated) against the same files
// in a directory and against libzip, opening against a reader of the central directory alone and a bare
// walk of the local headers against the same, one 50 MB deflated entry against libzip with the peak memory
// each needs, and interning shared strings.
#include "common/FloorRatio.h"
#include "lumora/archive/ZipReader.h"
#include "lumora/core/EngineModules.h"
#include "lumora/core/SSharedString.h"
#include "lumora/io/TwfReadFile.h"

#include "support/TempDir.h"
#include "support/ZipWriter.h"

#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <benchmark/benchmark.h>

#include <boost/intrusive_ptr.hpp>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kFileCount = 1000;
constexpr size_t kLargeEntryBytes = 50 * 1024 * 1024;
constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;

std::string fileName(int index) {
    return "file" + std::to_string(index) + ".dat";
}

// Some kilobytes of text-like bytes per file, so that deflate has something to do.
std::string fileContent(int index) {
    std::string content;
    const size_t size = 1024 + static_cast<size_t>(index % 8) * 512;
    for (size_t i = 0; content.size() < size; ++i)
        content += "node " + std::to_string((i * 31 + static_cast<size_t>(index)) % 977) + ";";
    content.resize(size);
    return content;
}

// Numbered lines of pseudo-random figures: about 2.5 times smaller deflated, like model and scene data.
std::string largeContent() {
    std::string content;
    content.reserve(kLargeEntryBytes);
    uint32_t state = 12345;
    char line[64];
    for (int row = 0; content.size() < kLargeEntryBytes; ++row) {
        state = state * 1664525u + 1013904223u;
        const int length = std::snprintf(line, sizeof(line), "v %d %u %u\n", row, state >> 20, state & 0xFFF);
        content.append(line, static_cast<size_t>(length));
    }
    content.resize(kLargeEntryBytes);
    return content;
}

// The framework, a bundle with the loose files under "dir/" and the archives, made once.
class Fixture {
public:
    static Fixture& get() {
        static Fixture fixture;
        return fixture;
    }

private:
    Fixture() : globals_(twf::Globals::create(0, nullptr)) {
        globals_.init();
        fs_.setBundlePath(bundle_.path().c_str());
        std::filesystem::create_directories(bundle_.file("dir"));
        testsupport::ZipWriter stored;
        testsupport::ZipWriter deflated;
        for (int i = 0; i < kFileCount; ++i) {
            const std::string content = fileContent(i);
            std::ofstream(bundle_.file("dir/" + fileName(i)), std::ios::binary) << content;
            stored.addStored(fileName(i), content);
            deflated.addDeflated(fileName(i), content);
        }
        std::ofstream(bundle_.file("stored.zip"), std::ios::binary) << stored.finish();
        std::ofstream(bundle_.file("deflated.zip"), std::ios::binary) << deflated.finish();
        testsupport::ZipWriter large;
        large.addDeflated("large.dat", largeContent());
        std::ofstream(bundle_.file("large.zip"), std::ios::binary) << large.finish();
        lumora::initEngine();
    }

public:
    std::string path(const char* name) const { return bundle_.file(name); }

private:
    twf::Globals& globals_;
    testsupport::TempDir bundle_;
    twf::Fs fs_;
};

int64_t readWhole(lumora::io::IReadFile& file, std::vector<char>& buffer) {
    buffer.resize(static_cast<size_t>(file.getSize()));
    return file.read(buffer.data(), file.getSize());
}

void readZip(benchmark::State& state, const char* archive) {
    Fixture::get();
    std::vector<char> buffer;
    int64_t bytes = 0;
    for (auto _ : state) {
        boost::intrusive_ptr<lumora::io::CZipReader> reader(
            new lumora::io::CZipReader(lumora::io::createReadFile(archive), true, true, 0));
        for (int i = 0; i < reader->getFileCount(); ++i)
            bytes += readWhole(*reader->createReadFile(i), buffer);
    }
    state.SetItemsProcessed(state.iterations() * kFileCount);
    state.SetBytesProcessed(bytes);
}

void BM_StoredZipOpenAndReadAll(benchmark::State& state) {
    readZip(state, "stored.zip");
}
BENCHMARK(BM_StoredZipOpenAndReadAll)->Unit(benchmark::kMillisecond);

void BM_DeflatedZipOpenAndReadAll(benchmark::State& state) {
    readZip(state, "deflated.zip");
}
BENCHMARK(BM_DeflatedZipOpenAndReadAll)->Unit(benchmark::kMillisecond);

// libzip reads every entry into the caller's buffer.
int64_t readZipWithLibzip(const std::string& path, std::vector<char>& buffer) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive) {
        std::fprintf(stderr, "libzip cannot open %s: %d\n", path.c_str(), error);
        std::exit(EXIT_FAILURE);
    }
    int64_t bytes = 0;
    const zip_int64_t entries = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        buffer.resize(static_cast<size_t>(stat.size));
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        bytes += zip_fread(file, buffer.data(), stat.size);
        zip_fclose(file);
    }
    zip_close(archive);
    return bytes;
}

void readZipWithLibzip(benchmark::State& state, const char* archive) {
    const std::string path = Fixture::get().path(archive);
    std::vector<char> buffer;
    int64_t bytes = 0;
    for (auto _ : state)
        bytes += readZipWithLibzip(path, buffer);
    state.SetItemsProcessed(state.iterations() * kFileCount);
    state.SetBytesProcessed(bytes);
}

void BM_StoredZipOpenAndReadAllLibzip(benchmark::State& state) {
    readZipWithLibzip(state, "stored.zip");
}
BENCHMARK(BM_StoredZipOpenAndReadAllLibzip)->Unit(benchmark::kMillisecond);

void BM_DeflatedZipOpenAndReadAllLibzip(benchmark::State& state) {
    readZipWithLibzip(state, "deflated.zip");
}
BENCHMARK(BM_DeflatedZipOpenAndReadAllLibzip)->Unit(benchmark::kMillisecond);

// The floor of opening: a reader of the central directory alone, as the minimal zip libraries open an
// archive: the end record from the tail, then one read of the directory, one record per entry.
struct SDirectoryRecord {
    std::string name;
    uint32_t localHeaderOffset, compressedSize, uncompressedSize, crc;
    uint16_t method;
};

uint32_t le16(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8;
}

uint32_t le32(const unsigned char* bytes) {
    return le16(bytes) | le16(bytes + 2) << 16;
}

std::vector<SDirectoryRecord> readCentralDirectory(const std::string& path) {
    constexpr long kEndRecordBytes = 22;
    constexpr long kLongestComment = 65535;
    constexpr uint32_t kEndSignature = 0x06054b50;
    constexpr size_t kRecordBytes = 46;
    std::vector<SDirectoryRecord> records;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return records;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    const long tailSize = std::min(size, kEndRecordBytes + kLongestComment);
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    std::fseek(file, size - tailSize, SEEK_SET);
    if (std::fread(tail.data(), 1, tail.size(), file) == tail.size()) {
        for (long at = tailSize - kEndRecordBytes; at >= 0; --at) {
            const unsigned char* end = tail.data() + at;
            if (le32(end) != kEndSignature) continue;
            std::vector<unsigned char> directory(le32(end + 12));
            records.reserve(le16(end + 10));
            std::fseek(file, static_cast<long>(le32(end + 16)), SEEK_SET);
            if (std::fread(directory.data(), 1, directory.size(), file) != directory.size()) break;
            for (size_t offset = 0; offset + kRecordBytes <= directory.size();) {
                const unsigned char* record = directory.data() + offset;
                const uint32_t nameBytes = le16(record + 28);
                records.push_back(
                    {std::string(reinterpret_cast<const char*>(record) + kRecordBytes, nameBytes),
                     le32(record + 42), le32(record + 20), le32(record + 24), le32(record + 16),
                     static_cast<uint16_t>(le16(record + 10))});
                offset += kRecordBytes + nameBytes + le16(record + 30) + le16(record + 32);
            }
            break;
        }
    }
    std::fclose(file);
    return records;
}

void compareOpening(benchmark::State& state, const char* archive) {
    const std::string path = Fixture::get().path(archive);
    int entries = 0;
    benchsupport::compareWithFloor(
        state,
        [&] {
            boost::intrusive_ptr<lumora::io::CZipReader> reader(
                new lumora::io::CZipReader(lumora::io::createReadFile(archive), true, true, 0));
            entries = reader->getFileCount();
        },
        [&] { benchmark::DoNotOptimize(readCentralDirectory(path).size()); });
    if (entries != kFileCount || readCentralDirectory(path).size() != kFileCount)
        state.SkipWithError("the archive's entries were not all found");
}

void BM_RatioStoredZipOpen(benchmark::State& state) {
    compareOpening(state, "stored.zip");
}
BENCHMARK(BM_RatioStoredZipOpen)->Unit(benchmark::kMillisecond);

void BM_RatioDeflatedZipOpen(benchmark::State& state) {
    compareOpening(state, "deflated.zip");
}
BENCHMARK(BM_RatioDeflatedZipOpen)->Unit(benchmark::kMillisecond);

// The least any walk of the local headers does: map the archive, read each header's sizes to find the
// next, unmap. No names, no table: what is left of the reader's time once everything else is gone.
size_t walkLocalHeaders(const std::string& path) {
    constexpr size_t kHeaderBytes = 30;
    constexpr uint32_t kLocalSignature = 0x04034b50;
    const int descriptor = open(path.c_str(), O_RDONLY);
    struct stat info {};
    if (descriptor < 0 || fstat(descriptor, &info) != 0) return 0;
    const auto size = static_cast<size_t>(info.st_size);
    void* mapping = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    size_t headers = 0;
    if (mapping != MAP_FAILED) {
        const auto* bytes = static_cast<const unsigned char*>(mapping);
        for (size_t at = 0; at + kHeaderBytes <= size && le32(bytes + at) == kLocalSignature; ++headers)
            at += kHeaderBytes + le16(bytes + at + 26) + le16(bytes + at + 28) + le32(bytes + at + 18);
        munmap(mapping, size);
    }
    close(descriptor);
    return headers;
}

void compareWalking(benchmark::State& state, const char* archive) {
    const std::string path = Fixture::get().path(archive);
    size_t headers = 0;
    benchsupport::compareWithFloor(
        state, [&] { headers = walkLocalHeaders(path); },
        [&] { benchmark::DoNotOptimize(readCentralDirectory(path).size()); });
    if (headers != kFileCount) state.SkipWithError("the walk did not find every local header");
}

void BM_RatioStoredHeaderWalk(benchmark::State& state) {
    compareWalking(state, "stored.zip");
}
BENCHMARK(BM_RatioStoredHeaderWalk)->Unit(benchmark::kMillisecond);

void BM_RatioDeflatedHeaderWalk(benchmark::State& state) {
    compareWalking(state, "deflated.zip");
}
BENCHMARK(BM_RatioDeflatedHeaderWalk)->Unit(benchmark::kMillisecond);

// The process's peak resident memory, and a fresh start for it.
int64_t peakResidentBytes() {
    std::unique_ptr<FILE, int (*)(FILE*)> status(std::fopen("/proc/self/status", "r"), &std::fclose);
    char line[256];
    long kilobytes = 0;
    while (status && std::fgets(line, sizeof(line), status.get()))
        if (std::sscanf(line, "VmHWM: %ld kB", &kilobytes) == 1) break;
    return static_cast<int64_t>(kilobytes) * 1024;
}

void restartPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Page faults served without reading from disk so far: filling a fresh block takes one per page.
int64_t minorPageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Runs `readEntry` (which answers the bytes it made available) once per iteration from a cold heap and
// reports the most memory above the starting point that a run held, against the entry's size, and the
// page faults a run took.
template <class ReadEntry> void readLargeEntry(benchmark::State& state, ReadEntry readEntry) {
    Fixture::get();
    int64_t bytes = 0;
    int64_t mostAbove = 0;
    int64_t faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        restartPeakResident();
        const int64_t before = peakResidentBytes();
        const int64_t faultsBefore = minorPageFaults();
        state.ResumeTiming();
        bytes += readEntry();
        state.PauseTiming();
        faults += minorPageFaults() - faultsBefore;
        mostAbove = std::max(mostAbove, peakResidentBytes() - before);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(bytes);
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    state.counters["peak_MB"] = static_cast<double>(mostAbove) / kBytesPerMegabyte;
    state.counters["peak_per_size"] = static_cast<double>(mostAbove) / static_cast<double>(kLargeEntryBytes);
}

// The caller keeps the opened file, whose block holds the inflated bytes.
void BM_LargeDeflatedEntry(benchmark::State& state) {
    readLargeEntry(state, [] {
        boost::intrusive_ptr<lumora::io::CZipReader> reader(
            new lumora::io::CZipReader(lumora::io::createReadFile("large.zip"), true, true, 0));
        lumora::io::ReadFilePtr file = reader->createReadFile(0);
        const auto* bytes = static_cast<const unsigned char*>(file->getMemoryPointer());
        benchmark::DoNotOptimize(bytes[kLargeEntryBytes - 1]);
        return static_cast<int64_t>(file->getSize());
    });
}
BENCHMARK(BM_LargeDeflatedEntry)->Unit(benchmark::kMillisecond)->Iterations(5);

// The caller's own buffer takes the inflated bytes.
void BM_LargeDeflatedEntryLibzip(benchmark::State& state) {
    const std::string path = Fixture::get().path("large.zip");
    readLargeEntry(state, [&path] {
        std::vector<char> buffer;
        return readZipWithLibzip(path, buffer);
    });
}
BENCHMARK(BM_LargeDeflatedEntryLibzip)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DirectoryOpenAndReadAll(benchmark::State& state) {
    Fixture::get();
    std::vector<std::string> names;
    for (int i = 0; i < kFileCount; ++i)
        names.push_back("dir/" + fileName(i));
    std::vector<char> buffer;
    int64_t bytes = 0;
    for (auto _ : state)
        for (const std::string& name : names)
            bytes += readWhole(*lumora::io::createReadFile(name.c_str()), buffer);
    state.SetItemsProcessed(state.iterations() * kFileCount);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DirectoryOpenAndReadAll)->Unit(benchmark::kMillisecond);

std::vector<std::string> internNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kFileCount; ++i)
        names.push_back("material/param_" + std::to_string(i));
    return names;
}

// Interning texts that are already in the table: a look-up and a count raised.
void BM_SharedStringInternExisting(benchmark::State& state) {
    Fixture::get();
    const std::vector<std::string> names = internNames();
    std::vector<lumora::core::SSharedString> held;
    for (const std::string& name : names)
        held.push_back(lumora::core::SSharedString::intern(name.c_str(), true));
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumora::core::SSharedString::intern(names[next].c_str(), true));
        next = (next + 1) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SharedStringInternExisting);

// Interning new texts and releasing them: the block is made, entered, taken out and freed each time.
void BM_SharedStringInternAndRelease(benchmark::State& state) {
    Fixture::get();
    const std::vector<std::string> names = internNames();
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumora::core::SSharedString::intern(names[next].c_str(), true));
        next = (next + 1) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SharedStringInternAndRelease);

} // namespace
