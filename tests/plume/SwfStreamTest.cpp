/*
 * Feeds small byte sequences to plume's stream and file readers and checks both the values
 * returned and the position left behind. The fixture registers the bytes with a recording host
 * under a name, opens them as a file and puts a stream on top. Tests of bits, numbers, strings,
 * tags and records read through the stream, while the inflating tests work on the file directly.
 * The larger records come from the swf writers, so writer and reader have to agree. The host also
 * keeps the logged lines, which is how error reports are checked.
 */
#include "plume/base/Color.h"
#include "plume/base/CxForm.h"
#include "plume/base/File.h"
#include "plume/base/Inflate.h"
#include "plume/base/Matrix.h"
#include "plume/base/Rect.h"
#include "plume/base/Stream.h"
#include "plume/base/String.h"
#include "support/PlumeRecordingHost.h"
#include "swf/SwfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

// A stream over bytes served by the recording host.
class PlumeStreamTest : public ::testing::Test {
protected:
    // Replaces the file and the stream of an earlier call, so a reference returned before must not
    // be used afterwards.
    plume::Stream& over(const std::string& bytes) {
        host.addFile("data", bytes);
        file.reset(new plume::File("data", "rb"));
        stream.reset(new plume::Stream(file.get(), false));
        return *stream;
    }
    // The order of these members matters: they are destroyed from the last to the first, so the
    // stream goes before the file it reads and the file before the host that serves it.
    testsupport::PlumeRecordingHost host;
    std::unique_ptr<plume::File> file;
    std::unique_ptr<plume::Stream> stream;
};

TEST_F(PlumeStreamTest, BitsAreReadMostSignificantFirstAndSignExtended) {
    // 10000 01111 then 110: -16, 15, and three bits of one.
    plume::Stream& in = over(std::string{char(0x83), char(0xF0)});
    EXPECT_EQ(in.readSInt(5), -16);
    // These five bits cross a byte boundary: 011 from the end of 0x83 and 11 from the start of
    // 0xF0.
    EXPECT_EQ(in.readSInt(5), 15);
    EXPECT_EQ(in.readUInt(3), 6u);
    // A width of 0 is valid and gives 0. Records with a bit count of zero depend on this.
    EXPECT_EQ(in.readUInt(0), 0u);
}

TEST_F(PlumeStreamTest, ByteReadsDropPendingBitsAndAreLittleEndian) {
    plume::Stream& in = over(std::string{char(0xFF), 0x34, 0x12, 0x78, 0x56, 0x34, 0x12});
    EXPECT_TRUE(in.readBool());
    // readBool took one bit of 0xFF. The other seven are dropped, so this value starts at the next
    // whole byte, 0x34.
    EXPECT_EQ(in.readU16(), 0x1234);
    EXPECT_EQ(in.readU32(), 0x12345678u);
}

TEST_F(PlumeStreamTest, HalfFloatsUseAnExponentBiasOfSixteen) {
    // Little-endian, these are 0x3C00, 0x4000 and 0xC000. The first has an exponent field of 15,
    // so its value is 2^(15 - 16) = 0.5, where the usual half-float bias of 15 would give 1.
    plume::Stream& in = over(std::string{0x00, 0x3C, 0x00, 0x40, 0x00, char(0xC0)});
    EXPECT_EQ(in.readFloat16(), 0.5f);
    EXPECT_EQ(in.readFloat16(), 1.0f);
    EXPECT_EQ(in.readFloat16(), -1.0f);
}

TEST_F(PlumeStreamTest, VariableLengthIntegersTakeSevenBitsAByte) {
    // The low seven bits come first: 0x80 0x01 is 0 + (1 << 7) = 128. In the second number four
    // bytes give 28 bits and 0x0F the last four, which fills all 32.
    plume::Stream& in =
        over(std::string{char(0x80), 0x01, char(0xFF), char(0xFF), char(0xFF), char(0xFF), 0x0F});
    EXPECT_EQ(in.readVU32(), 128u);
    EXPECT_EQ(in.readVU32(), 0xFFFFFFFFu);
}

TEST_F(PlumeStreamTest, FixedValuesAndDoublesKeepTheirLayout) {
    std::string bytes{0x00, char(0x80), 0x01, 0x00}; // 1.5 in 16.16
    const double value = -2.25;
    bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    plume::Stream& in = over(bytes);
    EXPECT_EQ(in.readFixed(), 1.5f);
    EXPECT_EQ(in.readDouble(), -2.25);
}

TEST_F(PlumeStreamTest, StringsEndAtTheirZeroByte) {
    // Ten bytes: the nine written out and the literal's own terminator.
    plume::Stream& in = over(std::string("ab\0c\003xy\0z", 10));
    plume::String text;
    in.readString(&text);
    EXPECT_STREQ(text.c_str(), "ab");
    EXPECT_EQ(in.readU8(), 'c');
    // The count byte 3 covers x, y and a zero. All three are consumed although the text ends at
    // the zero, so the next read finds z.
    in.readStringWithLength(&text);
    EXPECT_STREQ(text.c_str(), "xy") << "the collected bytes up to the first zero";
    EXPECT_EQ(in.readU8(), 'z');
}

TEST_F(PlumeStreamTest, TagHeadersGiveCodeAndShortOrLongLength) {
    swf::TagList tags;
    tags.tag(63, std::string(5, 'x'), true); // header 0x0FFF and a UI32 length
    // 62 is the longest body a short header can state, because 63 in its six length bits announces
    // the long form.
    tags.tag(9, std::string(62, 'y'));       // a short tag of 62 bytes
    tags.tag(1, "");
    plume::Stream& in = over(tags.bytes());
    EXPECT_EQ(in.openTag(), 63);
    // Two bytes of header, four of length and five of body. The next tag therefore starts at 11,
    // which the sum further down builds on.
    EXPECT_EQ(in.getTagEndPosition(), 2 + 4 + 5);
    in.readU8(); // less than the tag holds
    in.closeTag();
    EXPECT_EQ(in.openTag(), 9);
    EXPECT_EQ(in.getTagEndPosition(), 11 + 2 + 62);
    // 70 reads run eight bytes past the body, over the next tag's header and beyond the end of the
    // data, so closeTag has to go back.
    for (int i = 0; i < 70; ++i) // more than it holds
        in.readU8();
    in.closeTag();
    EXPECT_EQ(in.openTag(), 1) << "closeTag leaves the stream at the next tag either way";
}

TEST_F(PlumeStreamTest, ReadsPastTheEndGiveZero) {
    plume::Stream& in = over(std::string{0x7F});
    EXPECT_EQ(in.readU8(), 0x7F);
    EXPECT_EQ(in.readU32(), 0u);
    EXPECT_EQ(in.readSInt(7), 0);
    plume::String text;
    // With no byte left there is no terminator to find either. The call must still return, with an
    // empty text.
    in.readString(&text);
    EXPECT_EQ(text.length(), 0);
}

TEST_F(PlumeStreamTest, RecordsReadInPixels) {
    swf::BitWriter out;
    // The writers take twips, 20 to a pixel, so -20, 200 and 400 are read back as -1, 10 and 20.
    swf::writeRect(out, swf::Rect{-20, 200, 0, 400});
    swf::Matrix translated;
    translated.translateX = 100;
    translated.translateY = -60;
    swf::writeMatrix(out, translated);
    swf::Matrix none;
    swf::writeMatrix(out, none);
    swf::CxForm multiplied;
    multiplied.hasMultiply = true;
    // Multipliers are in 256ths: 128 is read back as 0.5.
    multiplied.multiply[0] = 128;
    swf::writeCxForm(out, multiplied, false);
    // Three bytes for the colour without alpha, then four for the one with it.
    out.bytes(std::string{10, 20, 30, 10, 20, 30, 40});
    plume::Stream& in = over(out.data());
    plume::Rect rect;
    rect.read(&in);
    EXPECT_EQ(rect.xMin, -1);
    EXPECT_EQ(rect.xMax, 10);
    EXPECT_EQ(rect.yMax, 20);
    plume::Matrix m;
    m.read(&in);
    // No scale was written, so a and d must come from the identity and not from the stream.
    EXPECT_EQ(m.a, 1);
    EXPECT_EQ(m.d, 1);
    EXPECT_EQ(m.tx, 5);
    EXPECT_EQ(m.ty, -3);
    m.read(&in);
    EXPECT_EQ(m.tx, 0) << "a translate count of 0 leaves the translation at 0";
    plume::CxForm cx;
    cx.m[3][1] = 9; // readRGB leaves alpha as the identity
    cx.readRGB(&in);
    EXPECT_EQ(cx.m[0][0], 0.5f);
    EXPECT_EQ(cx.m[0][1], 0) << "no add flag keeps adds of 0";
    EXPECT_EQ(cx.m[3][0], 1);
    EXPECT_EQ(cx.m[3][1], 0);
    plume::Color color;
    // With 22 three bytes are read and alpha is set to 255. With 32 a fourth byte is read as
    // alpha.
    color.read(&in, 22);
    EXPECT_EQ(color.a, 255);
    color.read(&in, 32);
    EXPECT_EQ(color.r, 10);
    EXPECT_EQ(color.a, 40);
}

TEST_F(PlumeStreamTest, TheInflatingFileReadsSeeksBackAndStopsAtAnError) {
    std::string plain;
    for (int i = 0; i < 20000; ++i)
        plain.push_back(char(i * 7));
    over("HEAD" + swf::deflateBytes(plain) + "TAIL");
    // Skips "HEAD": inflating starts wherever the source file stands.
    file->seek(4);
    plume::File* inflating = plume::createInflatingFile(file.get());
    std::string got(100, '\0');
    EXPECT_EQ(inflating->read(&got[0], 100), 100);
    EXPECT_EQ(got, plain.substr(0, 100));
    EXPECT_EQ(inflating->seek(15000), 0);
    EXPECT_EQ(inflating->tell(), 15000);
    EXPECT_EQ(inflating->seek(10), 0) << "back: inflating starts again";
    char byte = 0;
    inflating->read(&byte, 1);
    EXPECT_EQ(byte, plain[10]);
    EXPECT_EQ(inflating->seekToEnd(), 20000);
    EXPECT_TRUE(inflating->eof());
    // Deleting is what settles the source's position, so it comes before the read of "TAIL". It
    // must also come before over() replaces the source below.
    delete inflating;
    got.assign(4, '\0');
    file->read(&got[0], 4);
    EXPECT_EQ(got, "TAIL") << "closing leaves the source after the compressed data";

    std::string corrupt = swf::deflateBytes(plain);
    // Bytes 10 and 11 lie behind the two-byte zlib header, so the damage is in the compressed data
    // and not in the header.
    corrupt[10] = char(corrupt[10] ^ 0x5A);
    corrupt[11] = char(corrupt[11] ^ 0xA5);
    over(corrupt);
    plume::File* broken = plume::createInflatingFile(file.get());
    std::string all(20000, '\0');
    EXPECT_LT(broken->read(&all[0], 20000), 20000);
    EXPECT_EQ(broken->read(&all[0], 10), 0) << "nothing more after an error";
    delete broken;
}

TEST_F(PlumeStreamTest, InflateWrapperStopsRightAfterItsBlockAndLogsErrors) {
    over(swf::deflateBytes("pixels!") + "next");
    char out[16] = {};
    EXPECT_EQ(plume::inflate_wrapper(file.get(), out, sizeof out), 7);
    EXPECT_STREQ(out, "pixels!");
    // The fifth byte stays 0 and ends the four characters read, as the comparison needs.
    char next[5] = {};
    file->read(next, 4);
    EXPECT_STREQ(next, "next");
    EXPECT_TRUE(host.lines.empty());

    over(swf::deflateBytes("pixels!") + "next");
    // Cleared so that the next comparison cannot pass on the first call's output.
    std::fill(std::begin(out), std::end(out), 0);
    EXPECT_EQ(plume::inflate_wrapper(file.get(), out, sizeof out, 12), 7)
        << "read in chunks within the limit";
    EXPECT_STREQ(out, "pixels!");
    // The limit counts source bytes: the file must not be read beyond them, even in chunks.
    EXPECT_LE(file->tell(), 12);
    over(swf::deflateBytes("pixels!"));
    EXPECT_LT(plume::inflate_wrapper(file.get(), out, sizeof out, 4), 7) << "a block cut by the limit";
    // Drops whatever the cut block may have logged, since the last step expects exactly one line.
    host.lines.clear();

    over("not zlib at all");
    plume::inflate_wrapper(file.get(), out, sizeof out);
    ASSERT_EQ(host.lines.size(), 1u);
    // -3 is zlib's Z_DATA_ERROR, here caused by the missing zlib header.
    EXPECT_EQ(host.lines[0].text, "error: inflate_wrapper() inflate() returned -3\n");
}

} // namespace
