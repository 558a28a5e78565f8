// The source-shader manager's configuration text, shader-pack map and shared compiled stages.
#include "EngineEnvironment.h"
#include "support/CapturingLogger.h"

#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/CodeShaderManager.h"
#include "lumora/video/opengles/GLSLShader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace lumora;
using namespace lumora::video;

// A manager whose files come from a table.
class TableShaderManager : public ICodeShaderManager {
public:
    // The tests here look at text, names and shared codes, so a null shader without a driver is
    // enough.
    boost::intrusive_ptr<IShader> createEmptyShader() override { return new CNullShader(nullptr); }

    std::map<std::string, std::string> files;
    // Counts attempts by name, which lets a test tell a remembered result from a second read.
    std::map<std::string, int> opens;

protected:
    // The count goes up before the search, so attempts on missing files are included. A null
    // result is how the manager learns that a file does not exist.
    boost::intrusive_ptr<io::IReadFile> openFile(const char* name) override {
        ++opens[name];
        const auto found = files.find(name);
        if (found == files.end()) return nullptr;
        // The bytes belong to the string in the table, which frees them itself, so the file must
        // not take them over.
        return new io::CMemoryReadFile(found->second.data(), static_cast<int32_t>(found->second.size()), name,
                                       false);
    }
};

// Carries only a name, which is all that storing and finding codes needs; the attribute methods
// are empty because the tests never serialize.
class NamedCode : public IShaderCode {
public:
    explicit NamedCode(const char* name) : IShaderCode(name) {}
    void serializeAttributes(io::IAttributes*) const override {}
    void deserializeAttributes(io::IAttributes*) override {}
};

class CodeShaderManagerTest : public lumoratest::EngineTest {
protected:
    boost::intrusive_ptr<TableShaderManager> manager{new TableShaderManager()};
};

TEST_F(CodeShaderManagerTest, MapLinesAreFoundByFileStageOptionsAndConfiguration) {
    // The character ^ stands for a line end in these files. It is one character before and after
    // the change, so the 18 characters of the text give the length 18.
    manager->files["glsl.config"] = "#define QUALITY 2^";
    // The fields are name, preprocessed flag, discard flag, file with stage, a field left empty
    // here, and the options followed by the configuration. The lines end in four ways: CR LF, LF
    // CR, LF alone and nothing at all.
    manager->files["GLSL/file.map"] = "first;0;1;water.glsl.vert;;#define A^#define QUALITY 2^\r\n"
                                      "second;1;0;water.glsl.frag;;#define QUALITY 2^\n\r"
                                      "third;1;1;water.glsl.vert;;#define A^#define QUALITY 2^\n"
                                      "no separators here\n"
                                      "short;1\n"
                                      "last;1;1;sky.glsl.frag;;#define QUALITY 2^";
    EXPECT_EQ(manager->loadConfig("glsl.config"), 18);
    EXPECT_STREQ(manager->getConfig(), "#define QUALITY 2\n");
    manager->loadShaderPackMap("GLSL");
    ASSERT_TRUE(manager->isShaderPackMapLoaded());
    // Six lines leave three entries: two lines have too few fields, and "third" repeats the key of
    // "first".
    EXPECT_EQ(manager->getShaderInfoCount(), 3u);

    // A line ending in a carriage return and line feed, options with a line feed, the first of two
    // lines with one key.
    const ICodeShaderManager::SShaderInfo* vertex =
        manager->findShaderInfo("water.glsl", EGST_VERTEX, "", "#define A\n");
    ASSERT_NE(vertex, nullptr);
    EXPECT_STREQ(vertex->Name, "first");
    EXPECT_FALSE(vertex->Preprocessed);
    EXPECT_TRUE(vertex->HasDiscard);
    // With empty options the line's text has to equal the configuration alone, which is the case
    // for "second".
    const ICodeShaderManager::SShaderInfo* fragment =
        manager->findShaderInfo("water.glsl", EGST_FRAGMENT, "", "");
    ASSERT_NE(fragment, nullptr);
    EXPECT_STREQ(fragment->Name, "second");
    EXPECT_TRUE(fragment->Preprocessed);
    const ICodeShaderManager::SShaderInfo* last = manager->findShaderInfo("sky.glsl", EGST_FRAGMENT, "", "");
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(last->Name, "last");
    // The vertex stage is listed only with "#define A", so a request without options finds nothing
    // instead of the nearest line.
    EXPECT_EQ(manager->findShaderInfo("water.glsl", EGST_VERTEX, "", ""), nullptr);
}

TEST_F(CodeShaderManagerTest, AnEmptyConfigurationIsReadOnceAndMissingFilesAreLookedForAgain) {
    testsupport::CapturingLogger log;
    // -1 reports a missing file, while an existing empty one gives 0. Without that difference an
    // empty configuration would be read again on each call.
    EXPECT_EQ(manager->loadConfig("glsl.config"), -1);
    manager->loadShaderPackMap("GLSL");
    EXPECT_FALSE(manager->isShaderPackMapLoaded());
    manager->files["glsl.config"] = "";
    manager->files["GLSL/file.map"] = "";
    EXPECT_EQ(manager->loadConfig("glsl.config"), 0);
    EXPECT_EQ(manager->loadConfig("glsl.config"), 0);
    manager->loadShaderPackMap("GLSL");
    manager->loadShaderPackMap("GLSL");
    EXPECT_TRUE(manager->isShaderPackMapLoaded());
    // Two openings are the failed attempt and the first successful one. The second successful call
    // adds none, even though the text it remembers is empty.
    EXPECT_EQ(manager->opens["glsl.config"], 2);
    EXPECT_EQ(manager->opens["GLSL/file.map"], 2);
}

TEST_F(CodeShaderManagerTest, CodeNamesKeepTheStagesOfOneFileApart) {
    // This configuration has no line end of its own, so the expected text shows it joined directly
    // behind the options in the code's name.
    manager->files["glsl.config"] = "#define Q 1";
    manager->loadConfig("glsl.config");
    const std::string vertex = manager->makeShaderCodeName("a.glsl", EGST_VERTEX, "", "#define B\n");
    const std::string fragment = manager->makeShaderCodeName("a.glsl", EGST_FRAGMENT, "", "#define B\n");
    EXPECT_NE(vertex, fragment);
    EXPECT_NE(vertex.find("a.glsl"), std::string::npos);
    EXPECT_NE(vertex.find("#define B\n#define Q 1"), std::string::npos);
}

TEST_F(CodeShaderManagerTest, CodesOnlyTheManagerHoldsGoWithUnusedShaders) {
    // The test's own pointer is a second reference to this code. "loose" is passed as a temporary,
    // so after the call the manager alone holds it.
    boost::intrusive_ptr<IShaderCode> kept(new NamedCode("kept"));
    EXPECT_EQ(manager->addShaderCode(kept), 0);
    EXPECT_EQ(manager->addShaderCode(new NamedCode("loose")), 1);
    EXPECT_EQ(manager->getShaderCode("loose")->getName(), "loose");
    // Removal depends on who else holds a code: "loose" goes, and "kept" must still be found by
    // name as the same object.
    manager->removeUnusedShaders();
    EXPECT_EQ(manager->getShaderCodeCount(), 1u);
    EXPECT_EQ(manager->getShaderCode("kept"), kept);
    EXPECT_EQ(manager->getShaderCode("loose"), nullptr);
}

} // namespace
