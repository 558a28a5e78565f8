// Ogg Vorbis headers the library would size its tables from as they stand: a cursor on them has zero
// fields at once, and the library never sees them; headers that fit reach it.
#include "ZelTestFiles.h"
#include "sampledata/WavWriter.h"
#include "support/TempDir.h"
#include "support/VorbisHeaderWriter.h"
#include "zel/decoder/DecoderStbVorbis.h"
#include "zel/decoder/vorbis/VorbisHeaders.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace {

using namespace zel;
using testsupport::VorbisHeaderWriter;

constexpr int64_t kTableBytes = 1 << 20;

bool HeadersFit(std::string file, int64_t tableBytes = kTableBytes) {
    MemoryBufferParams params{&file[0], static_cast<int32_t>(file.size()), false, false};
    const std::unique_ptr<StreamInterface> stream(CreateStreamMemoryBuffer(&params));
    StreamCursorInterface* cursor = stream->CreateNewCursor();
    const bool fits = VorbisHeadersFit(cursor, tableBytes);
    EXPECT_EQ(0, cursor->Tell());
    stream->DestroyCursor(cursor);
    return fits;
}

TEST(VorbisHeaderTest, TheEncodersFileAndHeadersWithinTheirPacketsFit) {
    testsupport::TempDir dir;
    zeltest::WriteFile(
        dir.file("in.wav"),
        sampledata::WavWriter::Pcm16(2, 22050, sampledata::WavWriter::Tone(440.0, 0.5, 4000, 2, 22050)));
    ASSERT_TRUE(zeltest::Run("oggenc -Q -o " + dir.file("out.ogg") + " " + dir.file("in.wav")));
    EXPECT_TRUE(HeadersFit(zeltest::ReadFile(dir.file("out.ogg"))));
    VorbisHeaderWriter writer;
    writer.comments = {"TITLE=tone", std::string(300, 'x')}; // the second spans two segments
    writer.codebooks = {VorbisHeaderWriter::Codebook{}, testsupport::vorbisPairsCodebook(),
                        VorbisHeaderWriter::Codebook{}};
    EXPECT_TRUE(HeadersFit(writer.finish()));
    EXPECT_TRUE(HeadersFit(writer.finish(), 2048));
    EXPECT_FALSE(HeadersFit(writer.finish(), 2047));
}

// Each file is refused at once, by the check or by the library; under the sanitizers nothing is touched
// outside the cursor's memory, and nothing of it is left behind.
TEST(VorbisHeaderTest, DamagedHeadersGiveZeroFieldsAtOnce) {
    for (const testsupport::DamagedVorbisHeaders& damaged : testsupport::damagedVorbisHeaders()) {
        EXPECT_EQ(damaged.reachesTheLibrary, HeadersFit(damaged.file)) << damaged.name;
        const auto start = std::chrono::steady_clock::now();
        zeltest::DecodingCursor cursor(damaged.file, CreateDecoderStbVorbis(nullptr));
        EXPECT_EQ(0, cursor->format.channels) << damaged.name;
        EXPECT_TRUE(cursor.Decode(100).empty()) << damaged.name;
        EXPECT_FALSE(cursor->HasData()) << damaged.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << damaged.name;
    }
}

} // namespace
