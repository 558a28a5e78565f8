// Loading a resource image of 100,000 offset-table entries against only reading its bytes, and reading
// record fields through the checked accessor against plain pointers.
#include "bdae/ImageWriter.h"
#include "lumora/collada/ResFile.h"
#include "lumora/io/MemoryReadFile.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr uint32_t kRecordCount = 50000; // two references each, plus the root's
constexpr uint32_t kRecordSize = 12;     // u32 value, reference to the next record, reference to a text

// A chain of records: each holds its index, the next record and a shared text.
const std::string& imageBytes() {
    static const std::string bytes = [] {
        bdae::CImageWriter image;
        const bdae::SPlace text = image.addText("payload");
        const bdae::SPlace first = image.reserve(kRecordCount * kRecordSize);
        for (uint32_t i = 0; i < kRecordCount; ++i) {
            const bdae::SPlace record = first + i * kRecordSize;
            image.setU32(record, i);
            image.setReference(record + 4, first + ((i + 1) % kRecordCount) * kRecordSize);
            image.setReference(record + 8, text);
        }
        image.setRoot(first);
        return image.finish();
    }();
    return bytes;
}

lumora::io::ReadFilePtr memoryFile() {
    const std::string& bytes = imageBytes();
    return lumora::io::createMemoryReadFile(bytes.data(), static_cast<int32_t>(bytes.size()), "bench.bdae",
                                            false);
}

void BM_LoadImage(benchmark::State& state) {
    for (auto _ : state) {
        boost::intrusive_ptr<lumora::collada::CResFile> file(
            new lumora::collada::CResFile("bench.bdae", memoryFile().get()));
        benchmark::DoNotOptimize(file->isRelocated());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(imageBytes().size()));
}
BENCHMARK(BM_LoadImage)->Unit(benchmark::kMillisecond);

void BM_ReadImageBytesOnly(benchmark::State& state) {
    std::vector<char> buffer(imageBytes().size());
    for (auto _ : state) {
        lumora::io::ReadFilePtr file = memoryFile();
        benchmark::DoNotOptimize(file->read(buffer.data(), static_cast<int32_t>(buffer.size())));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(imageBytes().size()));
}
BENCHMARK(BM_ReadImageBytesOnly)->Unit(benchmark::kMillisecond);

// Walks the chain: a value, the text's first byte and the next record at each step.
void BM_AccessorFieldReads(benchmark::State& state) {
    boost::intrusive_ptr<lumora::collada::CResFile> file(
        new lumora::collada::CResFile("bench.bdae", memoryFile().get()));
    lumora::collada::SResRecord record = file->getRoot();
    uint64_t sum = 0;
    for (auto _ : state) {
        sum += record.u32(0) + static_cast<uint8_t>(*record.text(8));
        record = record.ref(4);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AccessorFieldReads);

struct SPlainRecord {
    uint32_t value;
    const SPlainRecord* next;
    const char* text;
};

void BM_PlainPointerReads(benchmark::State& state) {
    static const char text[] = "payload";
    std::vector<SPlainRecord> records(kRecordCount);
    for (uint32_t i = 0; i < kRecordCount; ++i)
        records[i] = {i, &records[(i + 1) % kRecordCount], text};
    const SPlainRecord* record = &records[0];
    uint64_t sum = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(record);
        sum += record->value + static_cast<uint8_t>(*record->text);
        record = record->next;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPointerReads);

} // namespace
