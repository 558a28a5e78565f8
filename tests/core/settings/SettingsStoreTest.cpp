#include "SettingsFixture.h"

#include "core/cipher/EncipheredText.h"
#include "core/constants/ConstantsTable.h"
#include "core/settings/SettingsStore.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

TEST_F(SettingsTest, EveryValueRoundTrips) {
    const std::pair<std::string, std::string> entries[] = {
        {"sfxVolume", "0.8"},        {"base64", "AAAA=="},    {"equals", "a=b=c"},
        {"lines", "one\ntwo\r\n"},   {"empty", ""},           {" padded key ", "  both ends  "},
        {"key=with=equals", "x"},    {"slashes", "\\e\\n\\"}, {"zero", std::string("a\0b", 3)},
        {"tabs", "\tinner\ttabs\t"}, {"", "empty key"},
    };
    {
        SettingsStore store(ConstantId::SettingsFileName);
        for (const auto& e : entries)
            store.Set(e.first, e.second);
    }
    SettingsStore reloaded(ConstantId::SettingsFileName);
    for (const auto& e : entries) {
        EXPECT_TRUE(reloaded.Has(e.first)) << e.first;
        EXPECT_EQ(e.second, reloaded.Get(e.first)) << e.first;
    }
}

TEST_F(SettingsTest, AbsentKeysAndTheFileOnDisk) {
    SettingsStore store(ConstantId::SettingsFileName);
    EXPECT_FALSE(store.Has("missing"));
    EXPECT_EQ("", store.Get("missing"));
    EXPECT_EQ(dir_.path() + "/Library/Caches/settings.dat", store.GetPath());
    store.Set("a", "b");
    EXPECT_EQ(8u, fileBytes(CachesFile("settings.dat")).size());
    store.Set("longer", "value text");
    const std::vector<uint8_t> bytes = fileBytes(CachesFile("settings.dat"));
    EXPECT_EQ(0u, bytes.size() % 4);
    EXPECT_EQ("a = b\nlonger = value text\n", DecipherText(bytes.data(), bytes.size(), SettingsKey()));
    store.Remove("a");
    store.Remove("longer");
    EXPECT_EQ(0u, fileBytes(CachesFile("settings.dat")).size());
    EXPECT_FALSE(SettingsStore(ConstantId::SettingsFileName).Has("a"));
    EXPECT_FALSE(std::filesystem::exists(CachesFile("settings.dat.tmp")));
}

TEST_F(SettingsTest, PlainLinesFollowTheLineRules) {
    writeBytes(CachesFile("settings.dat"),
               EncipherText("a = b\n  x  =  y \nno separator\nk = v=w\nz = AAAA==\n = nokey\nnovalue = \n",
                            SettingsKey()));
    SettingsStore store(ConstantId::SettingsFileName);
    EXPECT_EQ("b", store.Get("a"));
    EXPECT_EQ("y", store.Get("x"));
    EXPECT_EQ("AAAA", store.Get("z"));
    EXPECT_FALSE(store.Has("k"));
    EXPECT_FALSE(store.Has("novalue"));
    EXPECT_FALSE(store.Has(""));
}

TEST_F(SettingsTest, LoadKeepsKeysTheFileLacksAndSkipsBadFiles) {
    SettingsStore store(ConstantId::SettingsFileName);
    store.Set("kept", "1");
    writeBytes(CachesFile("settings.dat"), EncipherText("other = 2\n", SettingsKey()));
    store.Load();
    EXPECT_EQ("1", store.Get("kept"));
    EXPECT_EQ("2", store.Get("other"));
    writeBytes(CachesFile("settings.dat"), {1, 2, 3, 4, 5});
    EXPECT_FALSE(SettingsStore(ConstantId::SettingsFileName).Has("other"));
}

TEST_F(SettingsTest, AFailedWriteKeepsTheOldFile) {
    SettingsStore store(ConstantId::SettingsFileName);
    store.Set("a", "first");
    std::filesystem::create_directories(CachesFile("settings.dat.tmp/blocked"));
    store.Set("a", "second");
    EXPECT_EQ("first", SettingsStore(ConstantId::SettingsFileName).Get("a"));
}

// What stands where the file should be: the store starts empty with a line on the error output, and
// what it cannot write over stays as it was.
TEST_F(SettingsTest, AFolderAHugeFileOrNoNameIsAnErrorNotAnAbort) {
    std::filesystem::create_directories(CachesFile(""));
    const struct {
        const char* what;
        std::function<void()> make;
        const char* error;
        bool folderStays;
    } cases[] = {
        {"folder", [&] { std::filesystem::create_directories(CachesFile("settings.dat")); },
         "not a regular file", true},
        {"sparse 3 GiB file",
         [&] {
             std::ofstream(CachesFile("settings.dat"));
             std::filesystem::resize_file(CachesFile("settings.dat"), uintmax_t(3) << 30);
         },
         "too large", false},
        {"empty name",
         [&] { ConstantsTable::GetInstance().GetMutable(ConstantId::SettingsFileName)->SetString(""); },
         "The settings file of constant 25 has no name", false},
    };
    for (const auto& c : cases) {
        c.make();
        testing::internal::CaptureStderr();
        SettingsStore store(ConstantId::SettingsFileName);
        EXPECT_FALSE(store.Has("a")) << c.what;
        store.Set("a", "b");
        store.Reset();
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.error), std::string::npos) << c.what << ": " << errors;
        EXPECT_TRUE(std::filesystem::is_directory(CachesFile(""))) << c.what;
        EXPECT_FALSE(std::filesystem::exists(CachesFile(".tmp"))) << c.what;
        EXPECT_EQ(c.folderStays, std::filesystem::is_directory(CachesFile("settings.dat"))) << c.what;
        std::filesystem::remove_all(CachesFile("settings.dat"));
    }
    EXPECT_EQ("", SettingsStore(ConstantId::SettingsFileName).GetPath());
}

TEST_F(SettingsTest, ResetDeletesTheFile) {
    SettingsStore store(ConstantId::SettingsFileName);
    store.Set("a", "b");
    store.Reset();
    EXPECT_FALSE(store.Has("a"));
    EXPECT_FALSE(std::filesystem::exists(CachesFile("settings.dat")));
}

} // namespace
