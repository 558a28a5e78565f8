/*
 * Writes XML through CXMLWriter into a file kept in memory and checks the result in two ways: as
 * exact code units and as the nodes that both readers get back from it. One sample document serves
 * the exact check, the round trip and the writer without a file, so a change to it must be carried
 * into both expected results. The remaining checks cover indentation by depth and calls with null
 * arguments.
 */
#include "lumora/xml/XMLWriter.h"
#include "lumora/xml/XMLReader.h"

#include "ArchiveTestSupport.h"
#include "MemoryWriteFile.h"
#include "XmlNodeList.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <string>
#include <vector>

namespace {

using lumora::io::CXMLWriter;
using lumoratest::MemoryWriteFile;

// The code units of UTF-32 little-endian bytes.
std::u32string decodeUtf32LE(const std::string& bytes) {
    std::u32string text;
    // One to three bytes left over at the end are dropped here, so a caller that cares about them
    // must check the length itself.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        // Seen as unsigned, bytes of 0x80 and above do not spread their sign into the higher bits:
        // FF FE 00 00 becomes 0xFEFF.
        const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + i);
        text.push_back(
            static_cast<char32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24)));
    }
    return text;
}

// The file must be declared before the writer, because members are initialized in the order of
// declaration and the writer is built from the file. The test keeps its own handle to look at the
// bytes.
struct WrittenDocument {
    boost::intrusive_ptr<MemoryWriteFile> file{new MemoryWriteFile()};
    boost::intrusive_ptr<CXMLWriter> writer{new CXMLWriter(file)};
};

void writeSampleDocument(CXMLWriter& writer) {
    writer.writeXMLHeader();
    writer.writeElement(L"root", false, L"name", L"a\"b'c", L"empty", L"");
    writer.writeLineBreak();
    // Attributes come as pairs of name and value. A pair with a null on either side is left out,
    // while an empty value, as in the root element, is written as "".
    writer.writeElement(L"child", true, L"v", L"1<2\n", L"skipped", nullptr, nullptr, L"no name");
    writer.writeLineBreak();
    writer.writeElement(L"text", false);
    // No line break is written between the tags and the text, so the closing tag follows directly
    // and gets no tab.
    writer.writeText(L"x&y>");
    writer.writeClosingTag(L"text");
    writer.writeLineBreak();
    writer.writeComment(L"note");
    writer.writeLineBreak();
    // There are three names but two values, so "c" has no partner and is not written.
    writer.writeElement(L"list", false, {L"a", L"b", L"c"}, {L"1", L"2"});
    writer.writeLineBreak();
    writer.writeClosingTag(L"list");
    writer.writeLineBreak();
    writer.writeClosingTag(L"root");
    writer.writeLineBreak();
}

TEST(XmlWriterTest, WritesUtf32WithAMarkCarriageReturnsAndTabs) {
    WrittenDocument document;
    writeSampleDocument(*document.writer);
    const std::string& bytes = document.file->bytes;
    ASSERT_GE(bytes.size(), 4u);
    // The length is given because the mark contains zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFE\x00\x00", 4));
    EXPECT_EQ(bytes.size() % 4, 0u);
    // Composed by hand from the writer's rules.
    const std::u32string expected = U"\uFEFF<?xml version=\"1.0\"?>\r"
                                    U"<root name=\"a&quot;b'c\" empty=\"\">\r"
                                    U"\t<child v=\"1&lt;2&#10;\" />\r"
                                    U"\t<text>x&amp;y&gt;</text>\r"
                                    U"<!--note-->\r"
                                    U"\t<list a=\"1\" b=\"2\">\r"
                                    U"\t</list>\r"
                                    U"</root>\r";
    // The expected text also fixes the details: '"', '<', '>', '&' and the newline are escaped,
    // the apostrophe is not, lines end in a carriage return alone, and the comment is not
    // indented.
    EXPECT_EQ(decodeUtf32LE(bytes), expected);
    EXPECT_EQ(document.file->flushes, 3); // after each closing tag
}

TEST(XmlWriterTest, TheWrittenDocumentReadsBackThroughBothReaders) {
    WrittenDocument document;
    writeSampleDocument(*document.writer);
    // The list has no whitespace nodes: the gaps between tags are a carriage return and at most
    // one tab, shorter than the three characters from which the readers report whitespace. Escaped
    // characters come back as they were given.
    const std::vector<std::string> expected = {
        "6:",
        "1:root name=a\"b'c empty=",
        "1:child v=1<2\n /",
        "2:child",
        "1:text",
        "3:x&y>",
        "2:text",
        "4:note",
        "1:list a=1 b=2",
        "2:list",
        "2:root",
    };
    auto wide = lumora::io::createWideXMLReader(lumoratest::memoryFile(document.file->bytes).get());
    EXPECT_EQ(wide->getSourceFormat(), lumora::io::TEXT_FORMAT_UTF32_LE);
    EXPECT_EQ(lumoratest::readNodeList(*wide), expected);
    auto narrow = lumora::io::createNarrowXMLReader(lumoratest::memoryFile(document.file->bytes).get());
    EXPECT_EQ(lumoratest::readNodeList(*narrow), expected);
}

// An opening tag deepens the indentation for the lines after it, but the empty element "c" does
// not, so "</b>" stands at one tab again. Without writeXMLHeader there is no byte order mark in
// the output either.
TEST(XmlWriterTest, NestedElementsIndentByDepth) {
    WrittenDocument document;
    CXMLWriter& writer = *document.writer;
    writer.writeElement(L"a");
    writer.writeLineBreak();
    writer.writeElement(L"b");
    writer.writeLineBreak();
    writer.writeElement(L"c", true);
    writer.writeLineBreak();
    writer.writeClosingTag(L"b");
    writer.writeLineBreak();
    writer.writeClosingTag(L"a");
    EXPECT_EQ(decodeUtf32LE(document.file->bytes), U"<a>\r\t<b>\r\t\t<c />\r\t</b>\r</a>");
}

TEST(XmlWriterTest, NullArgumentsAndAMissingFileWriteNothing) {
    WrittenDocument document;
    document.writer->writeElement(nullptr);
    document.writer->writeClosingTag(nullptr);
    document.writer->writeText(nullptr);
    document.writer->writeComment(nullptr);
    EXPECT_TRUE(document.file->bytes.empty());
    // Without a file the calls only have to run through to the end, since there is nothing to
    // compare.
    CXMLWriter withoutFile(nullptr);
    writeSampleDocument(withoutFile);
}

} // namespace
