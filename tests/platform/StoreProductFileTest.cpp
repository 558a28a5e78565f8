// The stand-in store of a run answers its catalogue from the product file its setting names.
#include "platform/store/PurchaseLibrary.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

constexpr char kSetting[] = "FABLEMOOR_STORE_PRODUCTS";
constexpr size_t kLargestFile = 256 * 1024;

// The setting and the store's state both belong to the whole process, so each test unsets the one
// and resets the other when it ends, even after a failed assertion.
class StoreProductFileTest : public ::testing::Test {
protected:
    void SetUp() override { platform::resetStore(); }
    void TearDown() override {
        unsetenv(kSetting);
        platform::resetStore();
    }
    std::string Write(const std::string& name, const std::string& body) const {
        const std::string path = dir_.file(name);
        std::ofstream(path, std::ios::binary) << body;
        return path;
    }
    static std::optional<platform::CatalogueAnswer> Ask() {
        platform::requestStoreCatalogue();
        return platform::takeStoreCatalogueAnswer();
    }

    testsupport::TempDir dir_;
};

TEST_F(StoreProductFileTest, TheNamedFileIsTheCatalogueAndAScriptedAnswerComesFirst) {
    const std::string body = R"({"products": [{"id": "gold01", "virtual_cash_type": "gold"}]})";
    setenv(kSetting, Write("products.json", body).c_str(), 1);
    std::optional<platform::CatalogueAnswer> answer = Ask();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    EXPECT_EQ(answer->body, body);

    // The setting still names the good file here, so a refusal with reason 3 can only come from
    // the script.
    platform::scriptStoreCatalogue({false, std::string(), 3});
    answer = Ask();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok) << "what the test scripted";
    EXPECT_EQ(answer->errorReason, 3);
}

TEST_F(StoreProductFileTest, WithoutAReadableFileNoStoreAnswers) {
    // Besides a missing and an empty file, the list has one of 262,145 bytes, a single byte over
    // the limit, and a folder in place of a file.
    const std::string cases[] = {"", dir_.file("missing.json"), Write("empty.json", ""),
                                 Write("huge.json", std::string(kLargestFile + 1, ' ')), dir_.path()};
    for (const std::string& path : cases) {
        if (path.empty())
            unsetenv(kSetting);
        else
            setenv(kSetting, path.c_str(), 1);
        const std::optional<platform::CatalogueAnswer> answer = Ask();
        // A failed read still produces an answer, a refusal with reason 0, so the asker is not
        // left without one.
        ASSERT_TRUE(answer) << path;
        EXPECT_FALSE(answer->ok) << path;
        EXPECT_EQ(answer->errorReason, 0) << path;
    }
    // Exactly 262,144 bytes is accepted. The body is only spaces, so an ok answer does not mean
    // that the catalogue parses.
    setenv(kSetting, Write("largest.json", std::string(kLargestFile, ' ')).c_str(), 1);
    EXPECT_TRUE(Ask()->ok) << "a file of the largest size";
}

} // namespace
