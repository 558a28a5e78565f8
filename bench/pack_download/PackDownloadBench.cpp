// The SHA-256 that every downloaded pack goes through: FileSha256 of a 50 MB file, against the
// system's sha256sum over the same file (the same work in a process of its own).
#include "engine/pack/PackFiles.h"

#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr size_t kFileBytes = 50 * 1000 * 1000;

// One 50 MB file for every run, with bytes that are not all alike.
const std::string& packFile() {
    static testsupport::TempDir dir;
    static const std::string path = [] {
        const std::string file = dir.file("bench.pack");
        std::ofstream out(file, std::ios::binary);
        std::string block(1 << 16, '\0');
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char((i * 2654435761u) >> 24);
        for (size_t written = 0; written < kFileBytes; written += block.size())
            out.write(block.data(), std::streamsize(std::min(block.size(), kFileBytes - written)));
        return file;
    }();
    return path;
}

void FileSha256OfFiftyMegabytes(benchmark::State& state) {
    const std::string& path = packFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(FileSha256(path));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}
BENCHMARK(FileSha256OfFiftyMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void Sha256sumOfFiftyMegabytes(benchmark::State& state) {
    const std::string command = "sha256sum '" + packFile() + "'";
    for (auto _ : state) {
        std::FILE* output = popen(command.c_str(), "r");
        char digest[65] = {};
        if (!output || std::fread(digest, 1, 64, output) != 64) state.SkipWithError("sha256sum did not run");
        if (output) pclose(output);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileBytes));
}
// Real time: the work is done by the child process.
BENCHMARK(Sha256sumOfFiftyMegabytes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
