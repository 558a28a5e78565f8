/*
 * Checks who keeps a parsed tree and its wrappers alive, mostly by comparing the count of live
 * wrappers with one taken beforehand. Copies of a document share its tree, which goes with the
 * last of them, while a copied element does not hold the tree and turns null when it goes. The
 * walk helper creates wrappers so that there is something to free.
 */
#include "TiCPP/ticpp.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Hands out a few wrappers of every kind, including one for the document itself.
void walk(const ticpp::Document& document) {
    ticpp::Element* root = document.FirstChildElement();
    ASSERT_NE(nullptr, root);
    root->FirstChild();
    root->FirstChild("a")->NextSibling("a")->ToElement();
    root->GetDocument();
}

const char kOwnershipText[] = "<root>x<a/><a/></root>";

TEST(TicppOwnership, DestroyingADocumentFreesItsWrappers) {
    const long before = ticpp::Base::LiveWrappers();
    {
        ticpp::Document document;
        document.Parse(kOwnershipText);
        walk(document);
        // The document, its root, the text, both <a> elements and the wrapper from GetDocument
        // already make six.
        EXPECT_GT(ticpp::Base::LiveWrappers(), before + 5);
    }
    EXPECT_EQ(before, ticpp::Base::LiveWrappers());
}

TEST(TicppOwnership, ACopyKeepsTheTreeAlive) {
    const long before = ticpp::Base::LiveWrappers();
    auto* original = new ticpp::Document();
    original->Parse(kOwnershipText);
    ticpp::Document copy(*original);
    walk(*original);
    delete original;
    ticpp::Element* root = copy.FirstChildElement();
    ASSERT_NE(nullptr, root);
    EXPECT_EQ("root", root->Value());
    ticpp::Document* viaNode = root->GetDocument();
    // A copy made from the wrapper that a node hands out must hold the tree just as a copy of the
    // original does.
    ticpp::Document second(*viaNode);
    // The copy lets go of the tree, so second alone keeps it from here on.
    copy = ticpp::Document();
    EXPECT_EQ("root", second.FirstChildElement()->Value());
    // This drops the last hold on the tree; just the two document objects, copy and second, are
    // left to count.
    second = copy;
    EXPECT_EQ(before + 2, ticpp::Base::LiveWrappers());
}

TEST(TicppOwnership, ACopiedElementOutlivesItsDocumentAsNull) {
    auto* document = new ticpp::Document();
    document->Parse(kOwnershipText);
    ticpp::Element kept(*document->FirstChildElement());
    EXPECT_EQ("root", kept.Value());
    delete document;
    EXPECT_EQ(nullptr, kept.GetTiXml());
    EXPECT_EQ("", kept.Value());
    EXPECT_EQ(nullptr, kept.FirstChildElement(false));
}

TEST(TicppOwnership, LoadingAFileReplacesTheTreeAndItsWrappers) {
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/doc.xml";
    std::ofstream(path) << "<loaded><b/></loaded>";
    const long before = ticpp::Base::LiveWrappers();
    ticpp::Document document;
    document.Parse(kOwnershipText);
    walk(document);
    document.LoadFile(path);
    // The document itself and the wrapper of it handed out by GetDocument stay.
    EXPECT_EQ(before + 2, ticpp::Base::LiveWrappers());
    EXPECT_EQ("loaded", document.FirstChildElement()->Value());
}

} // namespace
