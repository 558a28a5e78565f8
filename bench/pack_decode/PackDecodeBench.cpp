// Unpacking one 20 MB pack entry (read, decode, write) with the pack reader, against liblzma's
// LZMA-alone decoder doing the same read, decode and write of the same stream.
#include "engine/pack/PackFile.h"

#include "support/FsSandbox.h"
#include "support/PackFileWriter.h"

#include <benchmark/benchmark.h>
#include <lzma.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace {

// Measures how fast a compressed pack entry is turned back into a file on disk, by two decoders
// fed from one shared Fixture. The fixture is built on first use, before either timed loop, so
// generating and compressing the content is never timed. Both benchmarks count decompressed bytes,
// which makes their rates directly comparable.
constexpr size_t kEntryBytes = 20 * 1000 * 1000;
constexpr uint32_t kFastPreset = 1;
constexpr char kEntryName[] = "entry.bin";

// Text-like bytes: repeats that LZMA finds, with enough variety that it has work to do.
std::string entryContent() {
    std::string content;
    content.reserve(kEntryBytes);
    for (uint32_t line = 0; content.size() < kEntryBytes; ++line)
        content += "<item id=\"" + std::to_string(line * 2654435761u % 100003) + "\" kind=\"" +
                   std::to_string(line % 17) + "\"/>\n";
    content.resize(kEntryBytes);
    return content;
}

struct Fixture {
    // Must stay the first member, since packPath is initialised from it.
    testsupport::FsSandbox sandbox;
    std::string packPath = sandbox.file("bench.pack");
    std::string stream = testsupport::LzmaAloneStream(entryContent(), kFastPreset);

    Fixture() {
        testsupport::PackFileWriter writer;
        writer.addStored(kEntryName, stream);
        sandbox.write("bench.pack", writer.finish());
    }
};

Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void PackReaderExtractEntry(benchmark::State& state) {
    Fixture& bench = fixture();
    const PackReader reader;
    PackFile pack;
    if (!reader.Open(bench.packPath, pack)) throw std::runtime_error("bench pack unreadable");
    for (auto _ : state)
        if (reader.ExtractEntry(pack, 0, "out/") != PackReader::ENTRY_DONE)
            state.SkipWithError("extraction failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntryBytes));
}
BENCHMARK(PackReaderExtractEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void LiblzmaAloneDecoder(benchmark::State& state) {
    Fixture& bench = fixture();
    std::string output(kEntryBytes, '\0');
    const std::string outPath = bench.sandbox.file("Documents/peer.bin");
    for (auto _ : state) {
        std::ifstream in(bench.packPath, std::ios::binary);
        const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The stream is taken from the end of the file, which relies on the writer placing the
        // only entry's bytes last.
        const std::string stored = file.substr(file.size() - bench.stream.size());
        lzma_stream decoder = LZMA_STREAM_INIT;
        // UINT64_MAX lifts the decoder's memory limit.
        if (lzma_alone_decoder(&decoder, UINT64_MAX) != LZMA_OK) throw std::runtime_error("no decoder");
        decoder.next_in = reinterpret_cast<const uint8_t*>(stored.data());
        decoder.avail_in = stored.size();
        decoder.next_out = reinterpret_cast<uint8_t*>(&output[0]);
        decoder.avail_out = output.size();
        const lzma_ret result = lzma_code(&decoder, LZMA_FINISH);
        // LZMA_OK is accepted too, because the output can fill up before the decoder has seen an
        // end marker. The full buffer is what proves that all 20,000,000 bytes came out.
        const bool whole = (result == LZMA_OK || result == LZMA_STREAM_END) && decoder.avail_out == 0;
        lzma_end(&decoder);
        if (!whole) state.SkipWithError("liblzma decoding failed");
        // The temporary stream closes at the end of this statement, so flushing its buffer falls
        // inside the timed iteration.
        std::ofstream(outPath, std::ios::binary).write(output.data(), std::streamsize(output.size()));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kEntryBytes));
}
BENCHMARK(LiblzmaAloneDecoder)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
