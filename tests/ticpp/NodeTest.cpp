/*
 * Checks how wrappers move through a parsed tree: to first children, next siblings and the owning
 * document, by name or without one. The Navigation fixture parses one text with several node kinds
 * under its root, and the tests compare the wrappers they get with the order of nodes in that
 * text. Two further tests cover a document after broken text and after a file that does not exist.
 */
#include "TiCPP/ticpp.h"

#include <gtest/gtest.h>

namespace {

// The order matters: text comes first, then a comment, and the two items have another element
// between them and one after them.
const char kText[] = "<?xml version=\"1.0\"?>"
                     "<root>text<!--note--><first/><item id='1'/><other/><item id='2'/><last/></root>";

struct Navigation : ::testing::Test {
    ticpp::Document document;
    ticpp::Element* root = nullptr;

    void SetUp() override {
        document.Parse(kText);
        root = document.FirstChildElement(true);
        ASSERT_NE(nullptr, root);
    }
};

TEST_F(Navigation, FirstChildElementWithoutANameSkipsTextAndComments) {
    EXPECT_EQ("root", root->Value());
    EXPECT_EQ("first", root->FirstChildElement()->Value());
    // An empty name matches as no name does.
    EXPECT_EQ("first", root->FirstChildElement("")->Value());
    EXPECT_EQ(nullptr, root->FirstChildElement("missing", false));
    EXPECT_EQ(nullptr, root->FirstChildElement("missing", true));
}

TEST_F(Navigation, FirstChildWrapsEachKind) {
    ticpp::Node* text = root->FirstChild();
    ASSERT_NE(nullptr, text);
    EXPECT_NE(nullptr, dynamic_cast<ticpp::Text*>(text));
    EXPECT_EQ(nullptr, text->ToElement());
    // A comment is found by its own text, since that is the value compared with the name.
    EXPECT_NE(nullptr, dynamic_cast<ticpp::Comment*>(root->FirstChild("note")));
    EXPECT_NE(nullptr, dynamic_cast<ticpp::Declaration*>(document.FirstChild()));
    EXPECT_NE(nullptr, dynamic_cast<ticpp::Element*>(root->FirstChild("item")));
}

TEST_F(Navigation, MissingNamesGiveNullWhateverTheFlag) {
    EXPECT_EQ(nullptr, root->FirstChild("missing", true));
    EXPECT_EQ(nullptr, root->FirstChild("ITEM", false));
    EXPECT_EQ(nullptr, root->FirstChild("item")->NextSibling("missing", true));
}

TEST_F(Navigation, NextSiblingSkipsOtherNamesAndStopsAtTheLastMatch) {
    ticpp::Node* first = root->FirstChild("item", false);
    ticpp::Node* second = first->NextSibling("item", false);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(2, second->ToElement()->GetAttribute<int>("id"));
    EXPECT_EQ(nullptr, second->NextSibling("item", false));
    // Without a name the next sibling is the one directly behind item 1, not item 2.
    EXPECT_EQ("other", first->NextSibling("", false)->Value());
}

TEST_F(Navigation, ChildrenAndDocument) {
    EXPECT_FALSE(root->NoChildren());
    EXPECT_TRUE(root->FirstChildElement("first")->NoChildren());
    ticpp::Document* owner = root->FirstChildElement("last")->GetDocument(false);
    ASSERT_NE(nullptr, owner);
    // The wrappers may differ, so the test compares the TinyXML document beneath them.
    EXPECT_EQ(document.GetTiXml(), owner->GetTiXml());
}

TEST(TicppDocument, BrokenTextKeepsWhatWasBuilt) {
    ticpp::Document document;
    // Neither <b> nor <root> is closed, but <a/> was already attached when the parse failed.
    document.Parse("<root><a/><b>");
    ticpp::Element* root = document.FirstChildElement(false);
    ASSERT_NE(nullptr, root);
    EXPECT_NE(nullptr, root->FirstChildElement("a", false));
}

TEST(TicppDocument, MissingFileLeavesTheDocumentEmpty) {
    ticpp::Document document;
    document.LoadFile("/nonexistent/folder/file.xml");
    EXPECT_TRUE(document.NoChildren());
    EXPECT_EQ(nullptr, document.FirstChildElement(false));
}

} // namespace
