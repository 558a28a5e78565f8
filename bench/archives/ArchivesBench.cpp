// Opening and reading every entry of a zip of 1,000 files (stored and deflated) against the same files
// in a directory, and interning shared strings.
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

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFileCount = 1000;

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

// The framework, a bundle with the loose files under "dir/" and the two archives, made once.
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
        lumora::initEngine();
    }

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
