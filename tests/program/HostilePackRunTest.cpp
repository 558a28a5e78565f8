// A downloaded pack waiting in the caches folder with one entry whose name leaves the folder, names a
// folder that is no plain name, or names the settings file that records the installed packs: the game
// refuses the pack whole, says so, installs none of it and the settings file keeps its entries.
#include "GameRunFixture.h"

#include "core/cipher/CipherKeys.h"
#include "core/cipher/EncipheredText.h"
#include "core/settings/SettingsText.h"
#include "support/PackFileWriter.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace programtest;

constexpr char kHostilePackName[] = "PACK_SAMPLE"; // the sample data.bin's startup pack
constexpr char kHostilePlainEntry[] = "data/sample/readme.txt";
// Enough frames for the loading sequence to pass the installation.
constexpr char kHostileInstallFrames[] = "40";

std::map<std::string, std::string> hostilePackSettingsOf(const std::string& file) {
    std::map<std::string, std::string> entries;
    ParseSettingsText(DecipherText(reinterpret_cast<const uint8_t*>(file.data()), file.size(), SettingsKey()),
                      entries);
    return entries;
}

class HostilePackRunTest : public GameRunTest {
protected:
    std::string Caches(const std::string& name) const { return home_.file("Library/Caches/" + name); }
};

TEST_F(HostilePackRunTest, APackWithAHostileEntryNameIsRefusedAndTheSettingsFileKeepsItsEntries) {
    ASSERT_EQ(0, RunGame().status);
    const std::map<std::string, std::string> settings =
        hostilePackSettingsOf(readFile(Caches("settings.dat")));
    ASSERT_FALSE(settings.empty());
    // What the entry would write: a settings file that records the pack as installed.
    const std::vector<uint8_t> forgedBytes =
        EncipherText(FormatSettingsText({{kHostilePackName, "FORGED"}}), SettingsKey());
    const std::string forged(forgedBytes.begin(), forgedBytes.end());
    const std::pair<const char*, const char*> hostile[] = {
        {"../Documents/island.sav", "a folder named \"\", \".\" or \"..\""},
        {"data/./x.bin", "a folder named \"\", \".\" or \"..\""},
        {"/tmp/x.bin", "an absolute path"},
        {"data\\x.bin", "a backslash"},
        {"settings.dat", "a settings file of the caches folder"},
    };
    for (const auto& [name, why] : hostile) {
        SCOPED_TRACE(name);
        testsupport::PackFileWriter writer;
        writer.add(kHostilePlainEntry, "unpacked from the sample pack");
        writer.add(name, forged);
        std::ofstream(Caches(std::string(kHostilePackName) + ".pack"), std::ios::binary) << writer.finish();

        const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, kHostileInstallFrames);
        EXPECT_EQ(0, run.status) << run.log;
        EXPECT_NE(run.log.find("InstallPacks (end)"), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(": entry \"" + std::string(name) + "\" refused: " + why + "\n"),
                  std::string::npos)
            << run.log;
        EXPECT_NE(run.log.find("Pack PACK_SAMPLE not installed"), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Pack PACK_SAMPLE installed"), std::string::npos) << run.log;
        EXPECT_FALSE(fs::exists(Caches(kHostilePlainEntry)));
        EXPECT_FALSE(fs::exists(Caches(std::string(kHostilePackName) + ".pack")));
        const std::map<std::string, std::string> after =
            hostilePackSettingsOf(readFile(Caches("settings.dat")));
        EXPECT_EQ(0u, after.count(kHostilePackName));
        for (const auto& [key, value] : settings)
            EXPECT_EQ(1u, after.count(key)) << key;
        for (const auto& file : fs::recursive_directory_iterator(home_.file("")))
            if (file.is_regular_file()) {
                EXPECT_NE(forged, readFile(file.path().string())) << file.path();
            }
    }
}

} // namespace
