#include "ModelFileFixture.h"
#include "bdae/ImageWriter.h"
#include "lumora/collada/MeshRecords.h"
#include "lumora/collada/ResFile.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/io/ReadFileAccessor.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada;
using namespace lumora::collada::meshrecord;

// Little-endian words as bytes.
std::string words(const std::vector<uint32_t>& values) {
    std::string bytes(values.size() * 4, '\0');
    if (!values.empty()) std::memcpy(&bytes[0], values.data(), bytes.size());
    return bytes;
}

// An image whose root is a streamed-block record over a region at the end of the file: the relocation
// entries, then the payload (the size recorded may differ from the bytes given).
struct SBlockFile {
    std::string bytes;
    uint32_t fileOffset = 0;
};

SBlockFile blockFile(const std::vector<uint32_t>& entries, const std::string& payload, uint32_t payloadSize) {
    bdae::CImageWriter image;
    const bdae::SPlace block = image.reserve(kBlockSize);
    image.setU32(block + kBlockRelocationCount, static_cast<uint32_t>(entries.size()));
    image.setU32(block + kBlockDataSize, payloadSize);
    image.setRoot(block);
    const std::string region = words(entries) + payload;
    image.setStreamedBytes(region);
    SBlockFile file;
    file.fileOffset = static_cast<uint32_t>(image.finish().size() - region.size());
    image.setU32(block + kBlockFileOffset, file.fileOffset);
    file.bytes = image.finish();
    return file;
}

class StreamedBlockDataTest : public ::testing::Test {
protected:
    SResRecord acquire(const SBlockFile& file) {
        file_ = lumoratest::loadImageInMemory(file.bytes, "blocks.bdae");
        io::ReadFilePtr read = io::createMemoryReadFile(
            file.bytes.data(), static_cast<int32_t>(file.bytes.size()), "blocks.bdae", false);
        io::CReadFileAccessor reader(read);
        return file_->acquireStreamedBlock(file_->getRoot(), reader);
    }

    boost::intrusive_ptr<CResFile> file_;
};

// Entries 8 and 12 name the words at payload offsets 0 (8 + 0 - 8) and 8 (12 + 4 - 8); each holds an
// offset from itself.
TEST_F(StreamedBlockDataTest, EntriesNameTheWordsThatAreMadeReferences) {
    const uint32_t marker = 0x600DF00D;
    const SResRecord data = acquire(blockFile({8, 12}, words({12, 0, 4, marker}), 16));
    ASSERT_TRUE(data);
    EXPECT_EQ(data.u32(12), marker);       // the payload, read after the entries
    EXPECT_EQ(data.ref(0).u32(0), marker); // 0 + 12
    EXPECT_EQ(data.ref(8).u32(0), marker); // 8 + 4
    EXPECT_FALSE(data.ref(4));             // not listed: a plain word
    EXPECT_EQ(file_->releaseStreamedBlock(file_->getRoot()), 0);
}

// The payload is read whole into a block of its full size; a payload that is not whole words, an entry
// outside it, or a word pointing outside fails the load.
TEST_F(StreamedBlockDataTest, DamagedPayloadsAndEntriesFailTheLoad) {
    const SResRecord twelveBytes = acquire(blockFile({}, "0123456789AB", 12));
    ASSERT_TRUE(twelveBytes);
    EXPECT_EQ(twelveBytes.room(), 12u);
    EXPECT_EQ(twelveBytes.u8(11), 'B');

    const struct {
        const char* name;
        std::vector<uint32_t> entries;
        std::string payload;
        uint32_t size;
    } damaged[] = {
        {"a 10-byte payload", {}, "0123456789", 10},
        {"an entry's word crosses the end of the payload", {8 + 4}, "0123456789AB", 10},
        {"an entry past the payload", {100}, words({0, 0}), 8},
        {"a word pointing past the payload", {4}, words({64, 0}), 8},
        {"a payload longer than the file", {}, words({1}), 4000},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        EXPECT_FALSE(acquire(blockFile(d.entries, d.payload, d.size)));
    }
}

} // namespace
