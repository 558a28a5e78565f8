// The effects the battle names in the sample constants and powerups are sample effects, as the build
// writes them: the template scan files each, and each spawns its model.
#include "support/game/SampleModelsFixture.h"

#include "core/xml/XmlDocumentCache.h"
#include "core/xml/XmlFileSource.h"
#include "game/data/FxInstanceManager.h"
#include "game/data/FxManager.h"
#include "game/data/ManagerRegistry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr char kEffectsFolder[] = "data/3D/fx";
// Weak, the four elements' advantages, the knock-out, the medic, the victory.
constexpr int kBattleEffects[] = {194, 202, 203, 204, 205, 206, 315, 324};
// The effects of the sample powerups (tables.tsv).
constexpr const char* kPowerupEffects[] = {"fx_powerup_strength", "fx_powerup_heal", "fx_powerup_shield"};

// The data files as they are stored, already enciphered: the scan names them by their full paths.
class StoredFiles : public XmlFileSource {
public:
    StoredFiles() { SetXmlFileSource(this); }
    ~StoredFiles() override {
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    StoredFiles(const StoredFiles&) = delete;
    StoredFiles& operator=(const StoredFiles&) = delete;

    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        bytes.assign(std::istreambuf_iterator<char>(in), {});
        return true;
    }
};

class SampleBattleEffectsTest : public gametest::SampleModelsTest {
protected:
    void SetUp() override {
        SampleModelsTest::SetUp();
        // The built effects, info files and models, copied into the test's bundle.
        const fs::path built = fs::path(BUNDLE_MODELS) / "fx";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(built)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            writeModel(std::string(kEffectsFolder) + "/" + fs::relative(entry.path(), built).generic_string(),
                       std::string(std::istreambuf_iterator<char>(in), {}));
        }
        registry_.ScanTemplateDirectory(kEffectsFolder);
        effects_.Init(registry_.GetFxManager(), &loader_, nullptr);
    }
    void TearDown() override { effects_.Clear(); }

    StoredFiles files_;
    ManagerRegistry registry_;
    FxInstanceManager effects_;
};

TEST_F(SampleBattleEffectsTest, EveryEffectTheBattleNamesSpawnsItsModel) {
    std::vector<std::string> names(std::begin(kPowerupEffects), std::end(kPowerupEffects));
    for (const int entry : kBattleEffects)
        names.push_back(constants_[entry]);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        const FxInstanceManager::InstancePtr spawned = effects_.SpawnAt(name, {1.0f, 2.0f, 3.0f});
        ASSERT_TRUE(spawned);
        EXPECT_FALSE(spawned->GetSceneNodeRef()->getChildren().empty()) << "the ring's mesh";
        EXPECT_EQ(spawned->GetSceneNodeRef()->getAbsolutePosition(),
                  lumora::core::vector3df(1.0f, 2.0f, 3.0f));
    }
}

} // namespace
