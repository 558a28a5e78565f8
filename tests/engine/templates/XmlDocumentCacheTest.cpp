/*
 * These tests check how XML data files are loaded, cached and turned into template descriptions.
 * The fixture swaps the process-wide file source for an in-memory one that counts reads, so a test
 * tells a cache hit from a fresh load by the count for a path. LoadXmlDocument fetches bytes
 * through that source, deciphers and parses them; TemplateInfo takes its fields from the result.
 * The last test runs without the fixture and meets the default source.
 */
#include "core/xml/XmlDocumentCache.h"
#include "core/cipher/EncipheredText.h"
#include "core/xml/TemplateInfo.h"
#include "core/xml/XmlFileSource.h"
#include "engine/templates/EntityTemplate.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Data files held in memory, counting the reads of each path.
class FakeFiles : public XmlFileSource {
public:
    // Stores the text enciphered with the data file key, since the loader deciphers what it reads.
    // A test that needs raw bytes writes to the map directly.
    void Put(const std::string& path, const std::string& text) {
        files[path] = EncipherText(text, DataFileKey());
    }
    // The count goes up before the look-up, so a failed read counts too; the test of the late file
    // relies on that.
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        ++reads[path];
        const auto found = files.find(path);
        if (found == files.end()) return false;
        bytes = found->second;
        return true;
    }
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<std::string, int> reads;
};

class XmlDataFiles : public ::testing::Test {
protected:
    void SetUp() override { SetXmlFileSource(&files); }
    // The source points at a member of this fixture, so it must be unset before the fixture is
    // destroyed.
    void TearDown() override {
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    FakeFiles files;
};

TEST_F(XmlDataFiles, AFileIsReadOnceForTwoRequests) {
    files.Put("3D/a/info.xml", "<root><x/></root>");
    ticpp::Document* first = LoadXmlDocument("3D/a/info.xml", true);
    ticpp::Document* second = LoadXmlDocument("3D/a/info.xml", true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, files.reads["3D/a/info.xml"]);
    EXPECT_EQ("root", first->FirstChildElement()->Value());
    // The cache goes by the path as spelled: with "./" in front, the same file is a new entry and
    // is read under its own count.
    LoadXmlDocument("./3D/a/info.xml", true);
    EXPECT_EQ(1, files.reads["./3D/a/info.xml"]);
    ClearXmlDocumentCache();
    LoadXmlDocument("3D/a/info.xml", true);
    EXPECT_EQ(2, files.reads["3D/a/info.xml"]);
}

TEST_F(XmlDataFiles, AMissingFileIsTriedAgain) {
    EXPECT_TRUE(LoadXmlDocument("late.xml", true)->NoChildren());
    files.Put("late.xml", "<late/>");
    EXPECT_EQ("late", LoadXmlDocument("late.xml", true)->FirstChildElement()->Value());
    EXPECT_EQ(2, files.reads["late.xml"]);
}

// The 16 characters are a multiple of four, so the enciphered bytes are exactly as long as the
// text and hold no closing zero.
TEST_F(XmlDataFiles, TextWithoutAZeroByteIsParsedToTheBufferEnd) {
    const std::string text = "<a b='1234567'/>";
    ASSERT_EQ(0u, text.size() % 4);
    files.Put("exact.xml", text);
    ASSERT_EQ(text.size(), files.files["exact.xml"].size());
    ticpp::Element* root = LoadXmlDocument("exact.xml", true)->FirstChildElement(false);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(1234567, root->GetAttribute<int>("b"));
}

TEST_F(XmlDataFiles, BytesThatCannotBeDecipheredLeaveTheDocumentEmpty) {
    files.files["odd.xml"] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(LoadXmlDocument("odd.xml", true)->NoChildren());
}

TEST_F(XmlDataFiles, TemplateDescriptionsAreReadOncePerPath) {
    files.Put("t1.xml", "<template><description name='Palm Tree' type='item' guid='ab cd'/></template>");
    TemplateInfo info("t1.xml");
    EXPECT_EQ("Palm Tree", info.name);
    EXPECT_EQ("item", info.type);
    // The guid attribute is "ab cd", and only the part before the space is kept.
    EXPECT_EQ(Guid("ab"), info.guid);
    EXPECT_EQ(nullptr, info.templateObject);
    // Descriptions outlive this call, so the second TemplateInfo needs no read. For the same
    // reason the tests here use a different path each.
    ClearXmlDocumentCache();
    TemplateInfo again("t1.xml");
    EXPECT_EQ("Palm Tree", again.name);
    EXPECT_EQ(1, files.reads["t1.xml"]);
}

TEST_F(XmlDataFiles, ADescriptionWithoutANameIsReadAgain) {
    files.Put("t2.xml", "<template><other/></template>");
    EXPECT_EQ("", TemplateInfo("t2.xml").name);
    // Without this the second look-up could be served from the cached document, and the count
    // would not show that a nameless description is not remembered.
    ClearXmlDocumentCache();
    EXPECT_EQ("", TemplateInfo("t2.xml").type);
    EXPECT_EQ(2, files.reads["t2.xml"]);
    EXPECT_EQ("", TemplateInfo("never-written.xml").name);
}

TEST_F(XmlDataFiles, SetTemplateGivesTheTemplateTheFilesGuid) {
    files.Put("t3.xml", "<template><description name='n' type='fx' guid='guid-3'/></template>");
    TemplateInfo info("t3.xml");
    EntityTemplate created;
    EXPECT_EQ(36u, created.GetName().size());
    info.SetTemplate(nullptr);
    EXPECT_EQ(nullptr, info.templateObject);
    info.SetTemplate(&created);
    EXPECT_EQ(&created, info.templateObject);
    EXPECT_EQ("guid-3", created.GetName());
}

} // namespace

// The default source reads plain files; a path naming a folder is no file.
TEST(XmlDefaultFiles, AFolderReadsAsAMissingFile) {
    testsupport::TempDir dir;
    std::vector<uint8_t> bytes;
    EXPECT_FALSE(GetXmlFileSource().ReadFile(dir.path(), bytes));
    EXPECT_FALSE(GetXmlFileSource().ReadFile("", bytes)) << "the working folder";
    ASSERT_NE(nullptr, LoadXmlDocument(dir.path(), true));
    EXPECT_EQ(nullptr, LoadXmlDocument(dir.path(), true)->FirstChildElement(false));
    ClearXmlDocumentCache();
}
