/*
 * Checks the slim XML document by loading short texts and building trees in code, then comparing
 * nodes, saved text and logged messages. The load helper passes a text in a heap buffer and
 * settles who frees it, while the last test hands over plain literals through loadFromCopy.
 * Written output is compared byte for byte, with its CRLF line ends and tab indents. The depth
 * tests build a chain of elements, through nested or addChild, and check how reading, writing and
 * release behave at kMaxNesting and beyond.
 */
#include "SlimXml/XmlDocument.h"

#include "support/LogCapture.h"
#include "support/NestedText.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Hands the text to the document in a buffer from new[], as the loader requires.
bool load(slim::XmlDocument& document, const std::string& text) {
    // The buffer gets no terminating zero, so the loader has only the size to tell it where the
    // text ends.
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    if (document.loadFromMemory(data, text.size())) return true;
    // After a refusal the document may or may not hold the buffer. It is freed here only when the
    // document does not point to it; freeing it regardless would leave the document with a
    // dangling pointer.
    if (document.buffer != data) delete[] data;
    return false;
}

// Serves both as the expected output of save and as input to load, so the two directions are held
// to the same bytes, including the final line end.
const char kFourLines[] = "<?xml version=\"1.0\"?>\r\n<root>\r\n\t<child a=\"1\"/>\r\n</root>\r\n";

TEST(SlimWrite, TheFourLineExample) {
    slim::XmlDocument document;
    slim::XmlNode* root = document.addChild("root", slim::ELEMENT);
    root->addChild("child", slim::ELEMENT)->addAttribute("a", "1");
    EXPECT_EQ(kFourLines, document.save(0));
}

// A comment node's text is its name, blanks included, and the '<' in the value a<b is written
// without escaping. An element with only a value stays on one line, while one with children puts
// each on its own line, a tab deeper.
TEST(SlimWrite, ValuesCommentsAndNestingAreWrittenAsStored) {
    slim::XmlDocument document;
    slim::XmlNode* root = document.addChild("r", slim::ELEMENT);
    root->addChild(" note ", slim::COMMENT);
    slim::XmlNode* inner = root->addChild("i", slim::ELEMENT);
    inner->addChild("t", slim::ELEMENT)->setValue("a<b");
    EXPECT_EQ(
        "<?xml version=\"1.0\"?>\r\n<r>\r\n\t<!-- note -->\r\n\t<i>\r\n\t\t<t>a<b</t>\r\n\t</i>\r\n</r>\r\n",
        document.save());
}

TEST(SlimRead, TheFourLineExampleReadsBack) {
    slim::XmlDocument document;
    ASSERT_TRUE(load(document, kFourLines));
    slim::XmlNode* root = document.findChild("root");
    ASSERT_NE(nullptr, root);
    // The line ends and tabs around the child do not become the root's value.
    EXPECT_STREQ("", root->value);
    slim::XmlNode* child = root->findChild("child");
    ASSERT_NE(nullptr, child);
    ASSERT_NE(nullptr, child->findAttribute("a"));
    EXPECT_STREQ("1", child->findAttribute("a")->value);
    EXPECT_EQ(root, child->parent);
    EXPECT_EQ(kFourLines, document.save());
}

TEST(SlimRead, RefusedBuffers) {
    const std::string cases[] = {"<a", "\xEF\xBB\xBF<a/>", "\xFF\xFE<\0a\0/\0>\0", "\xFE\xFF\0<\0a\0/\0>",
                                 "<a>caf\xC3\xA9</a>"};
    for (const std::string& text : cases) {
        slim::XmlDocument document;
        EXPECT_FALSE(load(document, text)) << text;
    }
}

// The single byte E9 passes, whereas the same letter as the UTF-8 pair C3 A9 is among the refused
// buffers above.
TEST(SlimRead, AsciiAndSingleByteLatinAreAccepted) {
    slim::XmlDocument document;
    ASSERT_TRUE(load(document, "<a>caf\xE9</a>"));
    EXPECT_STREQ("caf\xE9", document.findChild("a")->value);
}

// Text directly followed by a closing tag becomes the value with its blanks. Text followed by a
// child element is dropped: b keeps c, but "lost" is gone.
TEST(SlimRead, TextContentKeepsItsBlanks) {
    slim::XmlDocument document;
    ASSERT_TRUE(load(document, "<a> x \n</a><b>lost<c/></b>"));
    EXPECT_STREQ(" x \n", document.findChild("a")->value);
    slim::XmlNode* b = document.findChild("b");
    EXPECT_STREQ("", b->value);
    EXPECT_NE(nullptr, b->findChild("c"));
}

TEST(SlimRead, StructureRules) {
    const std::pair<std::string, bool> cases[] = {
        {"<a></b>", true},     // closing names are not compared
        {"</a>", false},       // closing tag at depth 0
        {"<a><b></b>", false}, // left open
        {"<!x><a/>", false},   // "!" tag shorter than 5 bytes
        {"<?xml version='1.0'?><a/>", true},
        {"<a x='1' y=\"2\"/>", true},
    };
    for (const auto& c : cases) {
        slim::XmlDocument document;
        EXPECT_EQ(c.second, load(document, c.first)) << c.first;
    }
}

TEST(SlimRead, CommentsAndQuotes) {
    slim::XmlDocument document;
    ASSERT_TRUE(load(document, "<r><!----><!-- hi --><e k='v' /><f k=\"a'b\"></f></r>"));
    slim::XmlNode* r = document.findChild("r");
    // Two comments, e and f make four: the empty comment still gets a node, with an empty name.
    ASSERT_EQ(4u, r->children.size());
    auto it = r->children.begin();
    EXPECT_EQ(slim::COMMENT, (*it)->type);
    EXPECT_STREQ("", (*it)->name);
    EXPECT_STREQ(" hi ", (*++it)->name);
    slim::XmlNode* e = r->findChild("e");
    EXPECT_STREQ("v", e->findAttribute("k")->value);
    EXPECT_TRUE(e->children.empty());
    EXPECT_STREQ("a'b", r->findChild("f")->findAttribute("k")->value);
}

TEST(SlimNodes, FindsRepeatedChildrenInOrder) {
    slim::XmlDocument document;
    ASSERT_TRUE(load(document, "<r><i n='1'/><j/><i n='2'/></r>"));
    slim::XmlNode* r = document.findChild("r");
    // The iterator carries the search position from one call to the next, so findFirstChild must
    // set it before findNextChild uses it.
    slim::NodeIterator it;
    slim::XmlNode* first = r->findFirstChild("i", it);
    ASSERT_NE(nullptr, first);
    EXPECT_STREQ("1", first->findAttribute("n")->value);
    slim::XmlNode* second = r->findNextChild("i", it);
    ASSERT_NE(nullptr, second);
    EXPECT_STREQ("2", second->findAttribute("n")->value);
    EXPECT_EQ(nullptr, r->findNextChild("i", it));
    EXPECT_TRUE(it == r->children.end());
    // Searching on from the end stays at the end and gives null again.
    EXPECT_EQ(nullptr, r->findNextChild("i", it));
    EXPECT_EQ(nullptr, r->findFirstChild("missing", it));
    EXPECT_TRUE(it == r->children.end());
}

TEST(SlimNodes, AddAndClear) {
    slim::XmlNode node;
    // A node of type DOCUMENT cannot be a child: the call returns null and adds nothing.
    EXPECT_EQ(nullptr, node.addChild("x", slim::DOCUMENT));
    EXPECT_TRUE(node.children.empty());
    // A null name is accepted when adding and, as the attribute shows, stored as an empty string;
    // searching for one ends the program instead.
    node.addChild(nullptr, slim::ELEMENT)->addChild("deep", slim::COMMENT);
    node.addAttribute(nullptr, "v");
    EXPECT_STREQ("", node.attributes.front()->name);
    node.clearAttribute();
    node.clearChild();
    EXPECT_TRUE(node.attributes.empty());
    EXPECT_TRUE(node.children.empty());
}

TEST(SlimNodes, NullNameStopsTheProgram) {
    slim::XmlNode node;
    // The death test runs the call in a child process, whose error output must match the given
    // text.
    EXPECT_DEATH(node.findChild(nullptr), "name != NULL");
}

TEST(SlimFile, LoadsAFileAndRefusesAMissingOne) {
    testsupport::TempDir dir;
    // The stream is a temporary, so the file is flushed and closed before the document loads it.
    std::ofstream(dir.file("a.xml"), std::ios::binary) << "<a k='v'>t</a>";
    slim::XmlDocument document;
    ASSERT_TRUE(document.loadFromFile(dir.file("a.xml").c_str()));
    EXPECT_STREQ("t", document.findChild("a")->value);
    // The same document is used again on purpose: a failed load also drops the tree and buffer of
    // the earlier successful one.
    EXPECT_FALSE(document.loadFromFile(dir.file("missing.xml").c_str()));
    EXPECT_TRUE(document.children.empty());
    EXPECT_EQ(nullptr, document.buffer);
}

std::string nested(int depth) {
    return testsupport::nestedText(size_t(depth), "<n>", "</n>");
}

// Follows first children only, which is enough for a chain. The starting node is not counted, so a
// document holding <n><n></n></n> has depth 2.
int depthOf(const slim::XmlNode& root) {
    int depth = 0;
    for (const slim::XmlNode* node = &root; !node->children.empty(); node = node->children.front())
        ++depth;
    return depth;
}

// Exactly kMaxNesting elements are allowed below the document, and the writer's limit must not be
// tighter than the reader's.
TEST(SlimDepth, TheDeepestAllowedTextReadsAndWritesBack) {
    slim::XmlDocument document;
    ASSERT_TRUE(load(document, nested(slim::XmlDocument::kMaxNesting)));
    EXPECT_EQ(slim::XmlDocument::kMaxNesting, depthOf(document));
    const std::string saved = document.save();
    slim::XmlDocument reread;
    ASSERT_TRUE(load(reread, saved));
    EXPECT_EQ(slim::XmlDocument::kMaxNesting, depthOf(reread));
}

TEST(SlimDepth, DeeperTextsAreRefusedQuickly) {
    for (int depth : {slim::XmlDocument::kMaxNesting + 1, 50000}) {
        SCOPED_TRACE(depth);
        const auto start = std::chrono::steady_clock::now();
        testsupport::LogCapture log;
        {
            // The inner scope releases the document before the log and the clock are checked, so
            // its release counts towards the one second and may log nothing.
            slim::XmlDocument document;
            EXPECT_FALSE(load(document, nested(depth)));
            EXPECT_EQ(slim::XmlDocument::kMaxNesting, depthOf(document)); // what was built stays
        }
        EXPECT_EQ(log.textsOf(twf::kStandardError),
                  std::vector<std::string>{"slim: elements nested too deeply\n"});
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

TEST(SlimDepth, DeepTreesBuiltInCodeAreReleasedAndNotWritten) {
    const auto start = std::chrono::steady_clock::now();
    testsupport::LogCapture log;
    {
        slim::XmlDocument document;
        slim::XmlNode* node = &document;
        // Each new node becomes the parent of the next. addChild sets no depth limit, so the chain
        // goes far beyond what load accepts, and releasing it must cope with 50000 levels.
        for (int i = 0; i < 50000; ++i)
            node = node->addChild("n", slim::ELEMENT);
        EXPECT_EQ("", document.save());
    }
    EXPECT_EQ(log.textsOf(twf::kStandardError),
              std::vector<std::string>{"slim: a tree nested too deeply is not written\n"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

} // namespace

namespace {

// A copy is the document's whatever the parse gives: an accepted text, one refused before the parse
// and one that fails part-way (an element left open, a closing tag too many) leave nothing for the
// caller to free, and a failed one leaves the document empty.
TEST(SlimRead, ACopiedTextIsTheDocumentsWhateverTheResult) {
    const struct {
        const char* text;
        bool loads;
    } cases[] = {
        {"<root><a>1</a></root>", true},
        {"\xEF\xBB\xBF<root/>", false},
        {"<root><a>1</a>", false},
        {"<root></root></extra>", false},
    };
    for (const auto& c : cases) {
        slim::XmlDocument document;
        EXPECT_EQ(c.loads, document.loadFromCopy(c.text, std::strlen(c.text))) << c.text;
        // This differs from loadFromMemory, which keeps the partly built tree when a text is
        // nested too deeply.
        EXPECT_EQ(c.loads, !document.children.empty()) << c.text;
        EXPECT_EQ(c.loads, document.buffer != nullptr) << c.text;
    }
    slim::XmlDocument document;
    EXPECT_FALSE(document.loadFromCopy(nullptr, 0));
}

} // namespace
