// Runs the game program over a copy of the bundle, whose data folder holds the sample templates, with
// and without the build's sample content pack waiting in the caches folder.
#include "GameRunFixture.h"

#include "core/cipher/CipherKeys.h"
#include "core/cipher/EncipheredText.h"
#include "core/settings/SettingsText.h"
#include "support/Sha256Hex.h"

#include <map>
#include <string>

namespace {

using programtest::GameRun;
using programtest::readFile;
namespace fs = std::filesystem;

// Serves as the stem of the pack's file name and as the key of its entry in the settings; the
// installed line below repeats it.
constexpr char kPackName[] = "PACK_SAMPLE";
constexpr char kSampleTemplatesRunInstalledLine[] = "Pack PACK_SAMPLE installed: 1 entries";
constexpr char kPackMonsterFile[] = "Library/Caches/3D/monsters/wyvern/info.xml";
constexpr char kSettingsFile[] = "Library/Caches/settings.dat";

// The sources below tools/sampledata/templates: twelve items (the buildings, decorations and coin
// makers, and the care items of the mini shop) and two props, the three monsters, nine needs and a
// projectile.
struct TemplateCount {
    const char* manager;
    int count;
};
// The 14 of the item manager are the twelve items and the two props together.
constexpr TemplateCount kBundleCounts[] = {
    {"ItemManager", 14}, {"MonsterManager", 3}, {"NeedManager", 9}, {"ProjectileManager", 1}};

// Builds the line looked for in the output, such as "ItemManager: 14 templates".
std::string countLine(const char* manager, int count) {
    return std::string(manager) + ": " + std::to_string(count) + " templates";
}

// The settings file is enciphered on disk, so its bytes are deciphered with the settings key
// before they are parsed into names and values.
std::map<std::string, std::string> settingsOf(const std::string& path) {
    const std::string bytes = readFile(path);
    std::map<std::string, std::string> entries;
    ParseSettingsText(
        DecipherText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), SettingsKey()), entries);
    return entries;
}

class SampleTemplatesRunTest : public programtest::GameRunTest {};

TEST_F(SampleTemplatesRunTest, TheShippedGameLoadsEverySampleTemplate) {
    const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, programtest::kFrames);
    EXPECT_EQ(0, run.status) << run.log;
    const size_t assets = run.output.find("Loading game assets");
    // The counts are searched from this position on, so without the line there would be nowhere to
    // start.
    ASSERT_NE(std::string::npos, assets) << run.log;
    for (const TemplateCount& expected : kBundleCounts)
        EXPECT_NE(std::string::npos, run.output.find(countLine(expected.manager, expected.count), assets))
            << expected.manager << "\n"
            << run.output;
    // The install step runs to its end even when no pack waits, and then reports none installed.
    EXPECT_NE(std::string::npos, run.output.find("InstallPacks (end)")) << run.output;
    EXPECT_EQ(std::string::npos, run.output.find(kSampleTemplatesRunInstalledLine)) << run.output;
}

TEST_F(SampleTemplatesRunTest, TheSamplePackIsInstalledBeforeTheScanAndOnlyOnce) {
    const std::string pack = readFile(SAMPLE_PACK);
    ASSERT_FALSE(pack.empty()) << SAMPLE_PACK;
    const std::string packPath = home_.file("Library/Caches/") + kPackName + ".pack";
    // An output stream creates no folders, so the caches folder must exist before the pack is
    // written into it.
    fs::create_directories(home_.file("Library/Caches"));
    // The unnamed stream is closed at the end of this statement, so the pack is complete on disk
    // before the game starts.
    std::ofstream(packPath, std::ios::binary) << pack;

    const GameRun run = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, programtest::kFrames);
    const std::string& log = run.output;
    EXPECT_EQ(0, run.status) << run.log;
    const size_t begin = log.find("InstallPacks (begin)");
    const size_t installed = log.find(kSampleTemplatesRunInstalledLine);
    const size_t end = log.find("InstallPacks (end)");
    // Four are the bundle's three monsters plus the one from the pack, a count reached only if the
    // scan sees the unpacked files.
    const size_t monsters = log.find(countLine("MonsterManager", 4));
    ASSERT_NE(std::string::npos, installed) << log;
    // A line not found gives npos, the largest size_t. That would pass the last comparison below,
    // so this line is asserted first, while a missing begin or end line fails a comparison by
    // itself.
    ASSERT_NE(std::string::npos, monsters) << "the three monsters and the pack's wyvern\n" << log;
    EXPECT_LT(begin, installed);
    EXPECT_LT(installed, end);
    EXPECT_LT(end, monsters);
    // The pack's file is gone after its installation; what stays is the unpacked content and the
    // settings entry checked below.
    EXPECT_FALSE(fs::exists(packPath));
    const std::string unpacked = readFile(home_.file(kPackMonsterFile));
    // The unpacked file is still enciphered, with the data files' key and not the settings' one,
    // so it is deciphered before the search.
    EXPECT_NE(std::string::npos,
              DecipherText(reinterpret_cast<const uint8_t*>(unpacked.data()), unpacked.size(), DataFileKey())
                  .find("guid=\"MONSTER_WYVERN\""));
    // The settings keep the SHA-256 of the pack's bytes under the pack's name. If the entry is
    // missing, the lookup gives an empty string and the check fails.
    EXPECT_EQ(testsupport::Sha256Hex(pack), settingsOf(home_.file(kSettingsFile))[kPackName]);

    // The second run finds no pack file and installs nothing, yet counts four monsters again, now
    // from the files the first run unpacked.
    const GameRun again = RunGame({"FABLEMOOR_CONFIG_ADDRESS="}, programtest::kFrames);
    EXPECT_EQ(0, again.status) << again.log;
    EXPECT_EQ(std::string::npos, again.output.find(kSampleTemplatesRunInstalledLine)) << again.output;
    EXPECT_NE(std::string::npos, again.output.find("InstallPacks (end)")) << again.output;
    EXPECT_NE(std::string::npos, again.output.find(countLine("MonsterManager", 4))) << again.output;
}

} // namespace
