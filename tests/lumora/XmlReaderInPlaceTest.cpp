// The readers end names and values in place and load long texts a piece at a time: neither may change
// what a document reads as.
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

constexpr int kManyNodes = 100000;

std::vector<std::string> narrowNodes(const std::string& bytes) {
    return readNodeList(*createNarrowXMLReader(memoryFile(bytes).get()), kManyNodes);
}

std::vector<std::string> wideNodes(const std::string& bytes) {
    return readNodeList(*createWideXMLReader(memoryFile(bytes).get()), kManyNodes);
}

TEST(XmlReaderInPlaceTest, NamesAndValuesThatTouchTheirNeighboursReadWhole) {
    // Worked out by hand from the reader's rules (type:name attributes, '/' for an empty-element tag).
    lumoratest::expectNodeLists(
        {
            {"<a b=\"1\"c=\"2\"/>", {"1:a b=1 c=2 /", "2:a"}},
            {"<a b =\"1\" c= '2'>t</a>", {"1:a b=1 c=2", "3:t b=1 c=2", "2:a"}},
            {"<a\tb='x'><c/></a>", {"1:a b=x", "1:c /", "2:c", "2:a"}},
            {"<a b=\"&amp;&lt;&gt;\" c=\"x&quot;y&apos;z\" d='&#10;'/>",
             {"1:a b=&<> c=x\"y'z d=\n /", "2:a"}},
            {"<a b=\"&amp\" c=\"&foo;&amp;\"/>", {"1:a b=&amp c=&foo;& /", "2:a"}},
            {"<long-name_1 x=\"\"/><n>&amp;&amp;</n >",
             {"1:long-name_1 x= /", "2:long-name_1", "1:n", "3:&&", "2:n "}},
        },
        {XmlEncoding::Plain, XmlEncoding::Utf16LE, XmlEncoding::Utf32BE});
}

TEST(XmlReaderInPlaceTest, NamesReadEarlierStayWhileTheReaderGoesOn) {
    auto reader = createWideXMLReader(memoryFile("<first a=\"one &amp; two\"><second b='2'/></first>").get());
    ASSERT_TRUE(reader->read());
    const wchar_t* name = reader->getNodeName();
    const wchar_t* value = reader->getAttributeValue(0);
    while (reader->read()) {
    }
    EXPECT_STREQ(name, L"first");
    EXPECT_STREQ(value, L"one & two");
}

// Thousands of elements, so that the text passes the loader's pieces at every unit width, and ends
// with a character that the end of the file cuts.
TEST(XmlReaderInPlaceTest, ALongTextReadsAlikeInEveryEncoding) {
    std::string text = "<root>";
    std::vector<std::string> expected = {"1:root"};
    for (int i = 0; i < 6000; ++i) {
        const std::string id = std::to_string(i);
        text += "<item id=\"" + id + "\" name='n&amp;" + id + "'/>\n";
        expected.push_back("1:item id=" + id + " name=n&" + id + " /");
        expected.push_back("2:item");
    }
    text += "</root>";
    expected.push_back("2:root");
    for (XmlEncoding encoding : {XmlEncoding::Plain, XmlEncoding::Utf16LE, XmlEncoding::Utf16BE,
                                 XmlEncoding::Utf32LE, XmlEncoding::Utf32BE}) {
        SCOPED_TRACE(static_cast<int>(encoding));
        const std::string bytes = encodeXmlText(text, encoding);
        ASSERT_GT(bytes.size(), 200000u);
        EXPECT_EQ(narrowNodes(bytes), expected);
        EXPECT_EQ(wideNodes(bytes), expected);
        if (encoding == XmlEncoding::Plain) continue;
        // One byte of a further character: dropped, so the document still ends at "</root>".
        EXPECT_EQ(wideNodes(bytes + '>'), expected);
    }
}

} // namespace
