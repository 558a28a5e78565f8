/*
 * Feeds short XML texts held in memory to the narrow and the wide reader and compares what they
 * report with results worked out by hand. Several tests flatten a document into one line per node,
 * so that a single expected list serves both readers and many encodings. Others keep a reader and
 * step it with read() or readNextElement() before asking about the node it stands on, while the
 * source and parser formats are asked before any read. The constant document and its node list are
 * shared, and a test that needs a variant changes a copy.
 */
#include "lumora/xml/XMLReader.h"

#include "ArchiveTestSupport.h"
#include "XmlNodeList.h"
#include "support/XmlEncoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lumora::io::createNarrowXMLReader;
using lumora::io::createWideXMLReader;
using lumoratest::memoryFile;
using lumoratest::readNodeList;
using testsupport::encodeXmlText;
using testsupport::XmlEncoding;

// The temporary file and reader both last until readNodeList has returned. Its default limit of
// 1000 nodes stops a reader whose read() would not turn false.
std::vector<std::string> narrowDocumentNodes(const std::string& bytes) {
    return readNodeList(*createNarrowXMLReader(memoryFile(bytes).get()));
}

std::vector<std::string> wideDocumentNodes(const std::string& bytes) {
    return readNodeList(*createWideXMLReader(memoryFile(bytes).get()));
}

// Whitespace between the nodes is chosen by length: "\n\t\t" and "\n  " have three characters and
// are reported as text, while the lone "\n" and the "\r\n" are shorter and leave no node. The last
// text has no '<' after it, so it is not reported either. The space in "</scene >" stays in the
// name of the end node.
const char kDocument[] = "<?xml version=\"1.0\"?>\n"
                         "<scene name=\"island\" quote='say \"hi\"' other=\"it's\">\n"
                         "\t\t<node id=\"7\" pos=\"1.5, 2\" empty=\"\"/>\n"
                         "  <!-- a <b> comment -->\n"
                         "<![CDATA[raw <data> & more]]>"
                         "<text>a&amp;b &lt;c&gt; &foo; tail &</text>\r\n"
                         "<leaf   />"
                         "</scene >\n"
                         "trailing text";

// Worked out by hand from the reader's rules (type:name attributes, '/' for an empty-element tag).
const std::vector<std::string> kExpectedNodes = {
    "6:",
    "1:scene name=island quote=say \"hi\" other=it's",
    "3:\n\t\t name=island quote=say \"hi\" other=it's",
    "1:node id=7 pos=1.5, 2 empty= /",
    "2:node",
    "3:\n  ",
    "4: a <b> comment ",
    "5:raw <data> & more",
    "1:text",
    "3:a&b <c> &foo; tail &",
    "2:text",
    "1:leaf /",
    "2:leaf",
    "2:scene ",
};

TEST(XmlReaderTest, OneDocumentInEveryEncodingGivesOneNodeList) {
    for (XmlEncoding encoding : {XmlEncoding::Plain, XmlEncoding::Utf16LE, XmlEncoding::Utf16BE,
                                 XmlEncoding::Utf32LE, XmlEncoding::Utf32BE}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const std::string bytes = encodeXmlText(std::string(kDocument), encoding);
        EXPECT_EQ(narrowDocumentNodes(bytes), kExpectedNodes);
        EXPECT_EQ(wideDocumentNodes(bytes), kExpectedNodes);
    }
}

// The source format tells how the file is stored, and the parser format follows the character type
// of the reader, so the latter is the same in all six cases. A UTF-8 mark does not change the
// source format: it is reported like plain text.
TEST(XmlReaderTest, SourceFormatsFollowTheByteOrderMark) {
    const struct {
        XmlEncoding encoding;
        lumora::io::ETEXT_FORMAT format;
    } cases[] = {
        {XmlEncoding::Plain, lumora::io::TEXT_FORMAT_ASCII},
        {XmlEncoding::Utf8WithMark, lumora::io::TEXT_FORMAT_ASCII},
        {XmlEncoding::Utf16LE, lumora::io::TEXT_FORMAT_UTF16_LE},
        {XmlEncoding::Utf16BE, lumora::io::TEXT_FORMAT_UTF16_BE},
        {XmlEncoding::Utf32LE, lumora::io::TEXT_FORMAT_UTF32_LE},
        {XmlEncoding::Utf32BE, lumora::io::TEXT_FORMAT_UTF32_BE},
    };
    for (const auto& c : cases) {
        const std::string bytes = encodeXmlText(std::string("<a/>"), c.encoding);
        auto narrow = createNarrowXMLReader(memoryFile(bytes).get());
        auto wide = createWideXMLReader(memoryFile(bytes).get());
        EXPECT_EQ(narrow->getSourceFormat(), c.format);
        EXPECT_EQ(wide->getSourceFormat(), c.format);
        EXPECT_EQ(narrow->getParserFormat(), lumora::io::TEXT_FORMAT_UTF8);
        EXPECT_EQ(wide->getParserFormat(), lumora::io::TEXT_FORMAT_UTF32_LE);
    }
}

// The reader does not strip a UTF-8 mark. Its three bytes stand before the first '<' and so become
// a text node of their own.
TEST(XmlReaderTest, AUtf8MarkIsAThreeCharacterTextFirst) {
    const std::string bytes = encodeXmlText(std::string(kDocument), XmlEncoding::Utf8WithMark);
    std::vector<std::string> expected = kExpectedNodes;
    // The insertion moves the declaration from index 0 to index 1, which is the entry replaced
    // next.
    expected.insert(expected.begin(), "3:\xEF\xBB\xBF");
    expected[1] = "6:\xEF\xBB\xBF"; // the declaration keeps the name of the node before it
    EXPECT_EQ(narrowDocumentNodes(bytes), expected);
    // The mark's bytes EF, BB and BF are 239, 187 and 191. Read as signed bytes they are 256 less,
    // which gives the -17, -69 and -65 expected below.
    auto wide = createWideXMLReader(memoryFile(bytes).get());
    ASSERT_TRUE(wide->read());
    ASSERT_EQ(wide->getNodeType(), lumora::io::XML_NODE_TEXT);
    // Bytes are widened with their sign.
    EXPECT_EQ(std::wstring(wide->getNodeName()), std::wstring({wchar_t(-17), wchar_t(-69), wchar_t(-65)}));
}

TEST(XmlReaderTest, SixteenBitUnitsNarrowToTheirLowByte) {
    // U+0141 does not fit in a byte. The narrow reader keeps 0x41, the letter "A", and drops the
    // 0x01 above it, while the wide reader keeps the whole unit.
    const std::string bytes = encodeXmlText(std::u32string(U"<a v=\"\u0141\"/>"), XmlEncoding::Utf16LE);
    auto narrow = createNarrowXMLReader(memoryFile(bytes).get());
    ASSERT_TRUE(narrow->read());
    EXPECT_STREQ(narrow->getAttributeValue("v"), "\x41");
    auto wide = createWideXMLReader(memoryFile(bytes).get());
    ASSERT_TRUE(wide->read());
    EXPECT_STREQ(wide->getAttributeValue(L"v"), L"\u0141");
}

// The indices follow the order in the tag: f is 0, n 1, x 2, y 3, big 4 and name 5, so index 6 is
// the first one out of range. Names are matched with their case. A missing attribute gives null,
// an empty string or zero, depending on the query.
TEST(XmlReaderTest, AttributeQueries) {
    auto reader = createNarrowXMLReader(
        memoryFile("<e f=\"12.9\" n=\"-3.7\" x=\"1.5e3\" y=\"1e5\" big=\"1e20\" name='Value'/>").get());
    ASSERT_TRUE(reader->read());
    EXPECT_EQ(reader->getAttributeCount(), 6);
    EXPECT_STREQ(reader->getAttributeValue("name"), "Value");
    EXPECT_EQ(reader->getAttributeValue("NAME"), nullptr);
    EXPECT_EQ(reader->getAttributeValue(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_STREQ(reader->getAttributeValueOrEmpty("missing"), "");
    EXPECT_EQ(reader->getAttributeName(6), nullptr);
    EXPECT_EQ(reader->getAttributeValue(-1), nullptr);
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat("f"), 12.9f);
    // Conversion to int cuts towards zero, so 12.9 gives 12 and -3.7 gives -3.
    EXPECT_EQ(reader->getAttributeValueAsInt("f"), 12);
    EXPECT_EQ(reader->getAttributeValueAsInt("n"), -3);
    EXPECT_EQ(reader->getAttributeValueAsInt(1), -3);
    EXPECT_EQ(reader->getAttributeValueAsFloat("missing"), 0.0f);
    EXPECT_EQ(reader->getAttributeValueAsInt(17), 0);
    // By name the C library reads the number; by index the engine's own parser does.
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat("x"), 1500.0f);
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(2), 1500.0f);
    // The two ways differ for "1e5": by name it is 100000, but by index the parser stops at the
    // 'e' and gives 1. It does take the exponent of "1.5e3", which has a fraction before it.
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat("y"), 100000.0f);
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(3), 1.0f);
    // 1e20 is beyond the range of an int, and the result stays at the largest int instead of
    // wrapping.
    EXPECT_EQ(reader->getAttributeValueAsInt("big"), 2147483647);
}

TEST(XmlReaderTest, WideQueriesNarrowTheValue) {
    auto reader = createWideXMLReader(memoryFile("<e f=\"2.5\"/>").get());
    ASSERT_TRUE(reader->read());
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(L"f"), 2.5f);
    // A literal 0 picks the overload that takes an index, because an exact match to int beats the
    // conversion to a null pointer.
    EXPECT_FLOAT_EQ(reader->getAttributeValueAsFloat(0), 2.5f);
    EXPECT_STREQ(reader->getAttributeValueOrEmpty(L"g"), L"");
}

// The declaration, the comment and the text are passed over, and so are end nodes: after "b" only
// the ends of "b" and "a" are left, so the third call runs to the end of the document and returns
// false.
TEST(XmlReaderTest, ReadNextElementSkipsOtherNodes) {
    auto reader = createNarrowXMLReader(memoryFile("<?x?><!--c--><a>text<b/></a>").get());
    ASSERT_TRUE(reader->readNextElement());
    EXPECT_STREQ(reader->getNodeName(), "a");
    ASSERT_TRUE(reader->readNextElement());
    EXPECT_STREQ(reader->getNodeName(), "b");
    EXPECT_FALSE(reader->readNextElement());
    EXPECT_FALSE(reader->read());
}

// A comment ends where its angle brackets balance, not at the first "-->". In "<!-- <x> -->" the
// count goes 1, 2, 1, 0, so the inner pair belongs to the text. In "<!-- > -->" the first '>'
// already brings it to 0, and the remaining " -->" is read as a text node.
TEST(XmlReaderTest, CommentsBalanceAngleBrackets) {
    EXPECT_EQ(narrowDocumentNodes("<!-- <x> --><a/>"), (std::vector<std::string>{"4: <x> ", "1:a /", "2:a"}));
    EXPECT_EQ(narrowDocumentNodes("<!-- > --><a/>"),
              (std::vector<std::string>{"4:", "3: -->", "1:a /", "2:a"}));
    // Comments too short to hold any text, even "<!>" without dashes, give an empty comment node,
    // and reading goes on behind them.
    EXPECT_EQ(narrowDocumentNodes("<!----><!><a/>"), (std::vector<std::string>{"4:", "4:", "1:a /", "2:a"}));
}

// A null file gives no reader at all, whereas an empty file gives a reader that has no nodes and
// stays at XML_NODE_NONE.
TEST(XmlReaderTest, EmptyAndMissingFilesGiveNoNodes) {
    EXPECT_FALSE(createNarrowXMLReader(nullptr));
    EXPECT_FALSE(createWideXMLReader(nullptr));
    auto reader = createNarrowXMLReader(memoryFile("").get());
    ASSERT_TRUE(reader);
    EXPECT_FALSE(reader->read());
    EXPECT_EQ(reader->getNodeType(), lumora::io::XML_NODE_NONE);
}

// A tag or comment that is cut off gives no node, and the nodes before it stay. A cut CDATA
// section differs: it is reported once, with empty text. Plain text counts only when a '<'
// follows, so "<a>text" loses its text and "text<" keeps it.
TEST(XmlReaderTest, ATextCutInsideAConstructStopsAtItsEnd) {
    lumoratest::expectNodeLists(
        {
            {"<a b=\"c", {}},
            {"<a b='c\"", {}},
            {"<a b", {}},
            {"<a", {}},
            {"<a/", {}},
            {"<", {}},
            {"<ok/><a b=", {"1:ok /", "2:ok"}},
            {"</a", {}},
            {"<?xml", {}},
            {"<!-- abc", {}},
            {"<!-- <a> -->", {"4: <a> "}},
            {"<![CDATA[abc", {"5:"}},
            {"<![CD", {"5:"}},
            {"<![CDATA[abc]]", {"5:"}},
            {"<a>text", {"1:a"}},
            {"text<", {"3:text"}},
        },
        {XmlEncoding::Plain, XmlEncoding::Utf16BE, XmlEncoding::Utf32LE});
}

TEST(XmlReaderTest, ATextCutInsideACharacterEndsAtItsLastWholeCharacter) {
    // A UTF-32 mark, "<" and the first byte of "A": once read past the end of the text.
    const std::string cutLetter("\xFF\xFE\x00\x00\x3C\x00\x00\x00\x41", 9);
    // What is left after the incomplete unit is a lone "<", which gives no node.
    EXPECT_EQ(narrowDocumentNodes(cutLetter), std::vector<std::string>{});
    EXPECT_EQ(wideDocumentNodes(cutLetter), std::vector<std::string>{});
    const std::vector<std::string> element = {"1:a /", "2:a"};
    for (XmlEncoding encoding :
         {XmlEncoding::Utf16LE, XmlEncoding::Utf16BE, XmlEncoding::Utf32LE, XmlEncoding::Utf32BE}) {
        // Cutting inside the final "b" leaves "<a/><", so the expected nodes are those of the
        // first element alone.
        const std::string whole = encodeXmlText(std::string("<a/><b"), encoding);
        // UTF-16 gives 14 / 7 = 2 bytes and UTF-32 gives 28 / 7 = 4.
        const size_t width = whole.size() / 7; // the mark and six characters
        // The cut stays below the width, so it removes part of the last character and never the
        // whole of it: 1 byte for UTF-16, 1 to 3 for UTF-32.
        for (size_t cut = 1; cut < width; ++cut) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(encoding) << " cut " << cut);
            const std::string bytes = whole.substr(0, whole.size() - cut);
            EXPECT_EQ(narrowDocumentNodes(bytes), element);
            EXPECT_EQ(wideDocumentNodes(bytes), element);
        }
    }
}

// The two nodes are the element and its end. "tail" has no '<' after it, so the third read already
// finds nothing, and a further call must not start again.
TEST(XmlReaderTest, OnceFinishedReadStaysFalse) {
    auto reader = createNarrowXMLReader(memoryFile("<a/>tail").get());
    EXPECT_TRUE(reader->read());
    EXPECT_TRUE(reader->read());
    EXPECT_FALSE(reader->read());
    EXPECT_FALSE(reader->read());
}

} // namespace
