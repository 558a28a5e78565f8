#include "TiCPP/BoundedParse.h"
#include "TiCPP/ElementNesting.h"
#include "TiCPP/ticpp.h"

#include "support/NestedText.h"
#include "support/TempDir.h"
#include "support/TinyXmlTreeDepth.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

namespace {

using ticpp::detail::kMaxElementNesting;

std::string nested(size_t depth, const std::string& open = "<a>", const std::string& close = "</a>") {
    return testsupport::nestedText(depth, open, close);
}

size_t scannedDepth(const std::string& text, TiXmlEncoding encoding = TIXML_ENCODING_UNKNOWN) {
    return ticpp::detail::deepestElementNesting(ticpp::detail::paddedForParsing(text).c_str(), encoding,
                                                1000000);
}

TEST(TicppNesting, TheDeepestAllowedNestingParses) {
    ticpp::Document document;
    document.Parse(nested(kMaxElementNesting));
    EXPECT_FALSE(document.GetTiXml()->Error());
    EXPECT_EQ(kMaxElementNesting, testsupport::tinyXmlElementDepth(*document.GetTiXml()));
}

TEST(TicppNesting, DeeperTextsAreRefusedBeforeTinyXmlReadsThem) {
    for (size_t depth : {kMaxElementNesting + 1, size_t(50000)}) {
        SCOPED_TRACE(depth);
        const auto start = std::chrono::steady_clock::now();
        ticpp::Document document;
        document.Parse("<?xml version=\"1.0\"?>" + nested(depth));
        EXPECT_TRUE(document.GetTiXml()->Error());
        EXPECT_TRUE(document.NoChildren());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

// A reader on a small stack gives a lower bound: the text within it parses, one level more is refused
// with TinyXML's general error and leaves the document's tree as it was.
TEST(TicppNesting, ABoundedParseHoldsTheTextToTheGivenNesting) {
    constexpr size_t kSmallBound = 16;
    TiXmlDocument within;
    EXPECT_TRUE(ticpp::ParseBounded(within, nested(kSmallBound), kSmallBound));
    EXPECT_EQ(kSmallBound, testsupport::tinyXmlElementDepth(within));
    TiXmlDocument deeper;
    deeper.Parse("<old/>");
    EXPECT_FALSE(ticpp::ParseBounded(deeper, nested(kSmallBound + 1), kSmallBound));
    EXPECT_EQ(TiXmlBase::TIXML_ERROR, deeper.ErrorId());
    ASSERT_NE(nullptr, deeper.RootElement());
    EXPECT_STREQ("old", deeper.RootElement()->Value());
    TiXmlDocument broken;
    EXPECT_FALSE(ticpp::ParseBounded(broken, "<a><b></a>", kSmallBound)) << "TinyXML's own errors count";
    TiXmlDocument atDefault;
    EXPECT_TRUE(ticpp::ParseBounded(atDefault, nested(kMaxElementNesting)));
    EXPECT_FALSE(ticpp::ParseBounded(atDefault, nested(kMaxElementNesting + 1)));
}

TEST(TicppNesting, ADeepFileIsRefusedAndLeavesNoTree) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/deep.xml";
    std::ofstream(path, std::ios::binary) << nested(50000, "<e x='1'>\r\n", "</e>\r\n");
    ticpp::Document document;
    document.Parse("<old/>");
    document.LoadFile(path);
    EXPECT_TRUE(document.GetTiXml()->Error());
    EXPECT_TRUE(document.NoChildren());
}

TEST(TicppNesting, FilesKeepTinyXmlsReading) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/lines.xml";
    std::ofstream(path, std::ios::binary) << std::string("<r>one\r\ntwo\rthree</r>\0<tail/>", 29);
    ticpp::Document document;
    document.LoadFile(path);
    EXPECT_FALSE(document.GetTiXml()->Error());
    EXPECT_EQ(path, document.Value());
    // Line ends become '\n' and white space condenses to one blank; the text ends at the zero byte.
    EXPECT_STREQ("one two three", document.GetTiXml()->RootElement()->GetText());
    EXPECT_EQ(nullptr, document.GetTiXml()->RootElement()->NextSiblingElement());
    document.LoadFile(dir.path() + "/missing.xml");
    EXPECT_EQ(TiXmlBase::TIXML_ERROR_OPENING_FILE, document.GetTiXml()->ErrorId());
}

// Each text nests as deep as its counts say when read the way TinyXML reads it; hand-counted.
TEST(TicppNesting, TheScanFollowsTinyXmlsReading) {
    const struct {
        const char* what;
        std::string text;
        size_t depth;
    } cases[] = {
        {"empty elements", "<a><b/><b/><b><c/></b></a>", 3},
        {"quoted markup in attributes", "<a x='<b><b>' y=\"/>\"><c/></a>", 2},
        {"comments, CDATA and unknowns", "<a><!-- <b><b> --><![CDATA[<b>]]><!DOCTYPE <b> ><?pi <b>?></a>", 1},
        {"end tags with blanks", "<a><b></b ><b><c/></b></a>", 3},
        {"top-level text ends the document", "<a/>text<a><b><c/></b></a>", 1},
        {"an unquoted value", "<a x=1><b y=2/></a>", 2},
        {"a stray end tag at the top", "</x><a><b/></a>", 2},
        // Without a declaration the text stays single-byte: "\xE0" is one character.
        {"single-byte text", "<r><a>\xE0</a><a>\xE0</a><a>\xE0</a></r>", 2},
        // A declaration turns the rest to UTF-8, where "\xE0" takes the "</" after it.
        {"UTF-8 after a declaration", "<?xml version='1.0'?><r><a>\xE0</a><a>\xE0</a><a>\xE0</a></r>", 4},
        // A character reference is checked only from its last 'x' or '#' to the first ';'.
        {"a reference passing over an end tag", "<r>&#x</r>x;<b><c/></b></r>", 3},
        {"a decimal reference passing over an end tag", "<r>&#</r>#;<b/></r>", 2},
        {"UTF-8 from the mark", "\xEF\xBB\xBF<r><a x='\xE0'/>'><b/></a></r>", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.depth, scannedDepth(c.text));
        ticpp::Document document;
        document.Parse(c.text);
        EXPECT_EQ(c.depth, testsupport::tinyXmlElementDepth(*document.GetTiXml()));
    }
}

TEST(TicppNesting, SwallowedEndTagsCannotHideDepth) {
    // In UTF-8 each "\xE0" takes the "</" behind it, so every <a> stays open: 300 levels for TinyXML.
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    for (int i = 0; i < 300; ++i)
        text += "<a>\xE0</a>";
    EXPECT_GT(scannedDepth(text), kMaxElementNesting);
    ticpp::Document document;
    document.Parse(text);
    EXPECT_TRUE(document.GetTiXml()->Error());
    EXPECT_TRUE(document.NoChildren());
}

} // namespace
