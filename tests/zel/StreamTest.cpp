/*
 * Checks the streams over memory and over a file, and the raw decoder on top of a memory stream,
 * at the edges of their ranges. A stream hands out cursors, which carry the position, and a
 * decoder cursor in turn reads through a stream cursor, so the raw tests can watch the byte
 * position move beneath it. Cursors go back to the stream or decoder that made them before that
 * owner is deleted.
 */
#include "ZelTestFiles.h"
#include "support/TempDir.h"
#include "zel/decoder/DecoderRaw.h"
#include "zel/file/FileSystemInterface.h"
#include "zel/stream/StreamCFile.h"
#include "zel/stream/StreamMemoryBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

namespace {

using namespace zel;

// A stream over bytes whose values equal their offsets, with one cursor on it. The stream reads
// the vector's own storage, so bytes is declared before stream and outlives it, and must not be
// resized while the stream is in use.
struct MemoryStream {
    explicit MemoryStream(int32_t size) : bytes(static_cast<size_t>(size)) {
        std::iota(bytes.begin(), bytes.end(), 0);
        MemoryBufferParams params{bytes.data(), size, false, false};
        stream.reset(static_cast<StreamMemoryBuffer*>(CreateStreamMemoryBuffer(&params)));
        cursor = stream->CreateNewCursor();
    }
    ~MemoryStream() { stream->DestroyCursor(cursor); }
    std::vector<uint8_t> bytes;
    std::unique_ptr<StreamMemoryBuffer> stream;
    StreamCursorInterface* cursor;
};

TEST(MemoryStreamTest, SeeksFromEveryOriginAndRefusesOutsideTheStream) {
    MemoryStream memory(100);
    ASSERT_EQ(0, memory.cursor->Seek(10, kSeekStart));
    EXPECT_EQ(0, memory.cursor->Seek(10, kSeekEnd)); // counts back from the end
    EXPECT_EQ(90, memory.cursor->Tell());
    // A refused seek returns -1 and must leave the position where the last good one put it, here
    // 100 - 10 = 90.
    EXPECT_EQ(-1, memory.cursor->Seek(101, kSeekStart));
    EXPECT_EQ(90, memory.cursor->Tell());
    ASSERT_EQ(0, memory.cursor->Seek(10, kSeekStart));
    // 10 - 20 would land before the first byte.
    EXPECT_EQ(-1, memory.cursor->Seek(-20, kSeekCurrent));
    EXPECT_EQ(10, memory.cursor->Tell());
}

TEST(MemoryStreamTest, ReadRefPointsIntoTheStreamsOwnBytes) {
    MemoryStream memory(100);
    ASSERT_EQ(0, memory.cursor->Seek(95, kSeekStart));
    uint8_t scratch[64];
    uint8_t* data = scratch;
    // Only 5 of the 64 bytes asked for remain after offset 95. ReadRef redirects the pointer
    // instead of filling scratch.
    EXPECT_EQ(5, memory.cursor->ReadRef(data, 64));
    EXPECT_EQ(memory.bytes.data() + 95, data);
    EXPECT_TRUE(memory.cursor->EndOfStream());
}

TEST(MemoryStreamTest, CopyOfNothingGivesNoCursor) {
    uint8_t byte = 0;
    MemoryBufferParams params{&byte, 0, true, false};
    std::unique_ptr<StreamInterface> stream(CreateStreamMemoryBuffer(&params));
    EXPECT_EQ(nullptr, stream->CreateNewCursor());
}

TEST(FileStreamTest, EndOfStreamOneByteBeforeTheSize) {
    testsupport::TempDir dir;
    zeltest::WriteFile(dir.file("hundred.bin"), std::string(100, 'x'));
    std::unique_ptr<StreamInterface> stream(CreateStreamCFile(dir.file("hundred.bin").c_str()));
    ASSERT_EQ(100, stream->Size());
    StreamCursorInterface* cursor = stream->CreateNewCursor();
    ASSERT_NE(nullptr, cursor);
    ASSERT_EQ(0, cursor->Seek(98, kSeekStart));
    EXPECT_FALSE(cursor->EndOfStream());
    char byte;
    // Reading the byte at 98 moves the cursor to 99. The end is reported there, although the byte
    // at 99 has not been read.
    EXPECT_EQ(1, cursor->Read(&byte, 1));
    EXPECT_TRUE(cursor->EndOfStream());
    EXPECT_EQ(-1, cursor->Seek(101, kSeekStart));
    EXPECT_EQ(0, cursor->Seek(30, kSeekEnd));
    EXPECT_EQ(70, cursor->Tell());
    stream->DestroyCursor(cursor);
    DestroyFileSystem();
}

TEST(FileStreamTest, MissingFileHasNoCursor) {
    std::unique_ptr<StreamInterface> stream(CreateStreamCFile("/nonexistent/zel/file.wav"));
    EXPECT_EQ(0, stream->Size());
    EXPECT_EQ(nullptr, stream->CreateNewCursor());
    DestroyFileSystem();
}

TEST(RawDecoderTest, SeeksUpToTheSampleCount) {
    MemoryStream memory(40);
    // Ten frames of two 16-bit channels take 10 * 2 * 2 = 40 bytes, the whole stream, so frame 10
    // is the end and still a valid target, while 11 is not.
    RawSourceParams params{2, 8000, 16, 10};
    std::unique_ptr<DecoderInterface> decoder(CreateDecoderRaw(&params));
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
    EXPECT_EQ(0, cursor->Seek(10));
    EXPECT_EQ(40, memory.cursor->Tell());
    EXPECT_EQ(-1, cursor->Seek(11));
    decoder->DestroyCursor(cursor);
}

TEST(RawDecoderTest, LoopingRepeatsTheStreamWithinOneCall) {
    MemoryStream memory(10);
    RawSourceParams params{1, 8000, 8, 10};
    std::unique_ptr<DecoderInterface> decoder(CreateDecoderRaw(&params));
    DecoderCursorInterface* cursor = decoder->CreateNewCursor(memory.cursor);
    cursor->SetLoop(true);
    uint8_t out[25] = {};
    // The 25 bytes come from two full passes over the 10-byte stream and the first 5 bytes of a
    // third.
    ASSERT_EQ(25, cursor->Decode(out, 25));
    for (int n = 0; n < 25; ++n)
        EXPECT_EQ(n % 10, out[n]) << n;
    decoder->DestroyCursor(cursor);
}

} // namespace
