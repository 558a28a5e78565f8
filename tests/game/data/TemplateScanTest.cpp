/*
 * Writes small info.xml files into a sandbox folder, lets ManagerRegistry::LoadTemplates scan them
 * and checks which manager ends up with which template. The fixture's file source enciphers each
 * file as it is read, so the scan goes through the same deciphering and parsing as real data.
 * Below the 3D folders the type attribute picks the manager; below the needs folders each file is
 * taken as a need. One test skips the files and fills the managers by hand to check FindTemplate.
 */
#include "core/cipher/EncipheredText.h"
#include "core/xml/XmlDocumentCache.h"
#include "core/xml/XmlFileSource.h"
#include "game/data/FxManager.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/MonsterManager.h"
#include "game/data/PowerupManager.h"
#include "game/data/ProjectileManager.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/templates/NeedTemplate.h"
#include "game/monsters/MonsterTemplate.h"
#include "support/FsSandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The files on disk, enciphered on the way in as the game's data files are stored.
class DiskEncipheringSource : public XmlFileSource {
public:
    // Registers itself as the one global source, so the object has to stay alive and in place for
    // as long as files are read.
    DiskEncipheringSource() { SetXmlFileSource(this); }
    // The document cache is emptied too, so that nothing parsed from this sandbox is served to a
    // later test.
    ~DiskEncipheringSource() override {
        ClearXmlDocumentCache();
        SetXmlFileSource(nullptr);
    }
    // The registration holds this object's address, and a copy's destructor would unregister the
    // original.
    DiskEncipheringSource(const DiskEncipheringSource&) = delete;
    DiskEncipheringSource& operator=(const DiskEncipheringSource&) = delete;

    // False means the file could not be opened, and bytes is then left as it was. An empty file
    // does open, so it gives true and the enciphered form of an empty text.
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        // The stream buffer iterator takes every byte as it is; formatted reading would skip white
        // space.
        bytes = EncipherText(std::string(std::istreambuf_iterator<char>(in), {}), DataFileKey());
        return true;
    }
};

// The values are pasted in without escaping, so they must not contain quotes or markup. The body
// follows the description element inside the root.
std::string infoFile(const std::string& guid, const std::string& name, const std::string& type,
                     const std::string& body = "") {
    return R"(<root><description guid=")" + guid + R"(" name=")" + name + R"(" type=")" + type + R"("/>)" +
           body + "</root>";
}

// Has all five children that a need is given here. A need without them, such as the damaged one
// below, is dropped.
const char kNeedBody[] = R"(<need><translate value="1"/><itemSelectType value="food"/>
    <needSelectClass value="hunger"/><characterAnim guid="eat"/><duration value="3"/></need>)";

// The registry is declared last and so goes first; then the source clears the cache, and the
// sandbox folder is removed from under nobody.
class TemplateScanTest : public ::testing::Test {
protected:
    // Writes the info.xml of the folder below the sandbox root.
    void put(const std::string& folder, const std::string& text) {
        // Creates missing parents and accepts folders that exist, so a test may add files in any
        // order, even to a parent after its child.
        std::filesystem::create_directories(sandbox_.file(folder));
        sandbox_.write(folder + "/info.xml", text);
    }

    testsupport::FsSandbox sandbox_;
    DiskEncipheringSource source_;
    ManagerRegistry registry_;
};

TEST_F(TemplateScanTest, TheDataFolderWinsOverTheCacheAndEveryKindFindsItsManager) {
    // This file and the next share a guid but not a folder name, so they collide on the guid, and
    // the first one read stays.
    put("bundle/data/3D/monsters/drake", infoFile("drake01", "drake", "character"));
    put("Library/Caches/3D/monsters/other", infoFile("drake01", "impostor", "character"));
    put("Library/Caches/3D/monsters/newcomer", infoFile("new01", "newcomer", "character"));
    put("bundle/data/3D/items/bowl", infoFile("bowl01", "bowl", "need_item"));
    put("bundle/data/3D/items/hut", infoFile("hut01", "hut", "item_habitat"));
    put("bundle/data/3D/fx/spark", infoFile("spark01", "spark", "fx"));
    put("bundle/data/3D/decor/rock", infoFile("rock01", "rock", "static_decor"));
    put("bundle/data/3D/fields/arena", infoFile("arena01", "arena", "battlefield"));
    // The attributes element is what makes this projectile load; the next one differs by lacking
    // it and is dropped.
    put("bundle/data/3D/shots/fireball", infoFile("fire01", "fireball", "projectile", "<attributes/>"));
    put("bundle/data/3D/shots/broken", infoFile("broken01", "broken", "projectile"));
    // An unknown type and a root without a description. The exact sizes checked below leave no
    // room for either among monsters, items, projectiles or needs.
    put("bundle/data/3D/odd/thing", infoFile("odd01", "thing", "unknown"));
    put("bundle/data/3D/odd/bare", "<root/>");
    put("bundle/data/3D/a/b/c", infoFile("deep01", "deep", "character"));
    put("bundle/data/3D", infoFile("top01", "top", "character"));
    put("bundle/data/needs/eat", infoFile("eat01", "eat", "character", kNeedBody));
    // One folder too deep: the needs scan does not descend, unlike the scan of the 3D tree.
    put("bundle/data/needs/eat/deeper", infoFile("deeper01", "deeper", "need", kNeedBody));
    put("bundle/data/needs/damaged", infoFile("damaged01", "damaged", "need", "<need/>"));
    put("Library/Caches/needs/wash", infoFile("wash01", "wash", "need", kNeedBody));

    registry_.LoadTemplates();

    const auto& monsters = registry_.GetMonsterManager()->templates;
    // Three are drake01, new01 and deep01. The file in the needs folder with type character is not
    // among them.
    EXPECT_EQ(3u, monsters.size());
    ASSERT_EQ(1u, monsters.count("drake01"));
    // The accessors are crosswise to the XML: GetType gives the name attribute, and GetName gives
    // the guid.
    EXPECT_EQ("drake", monsters.at("drake01")->GetType()) << "the data folder's template stays";
    EXPECT_EQ("drake01", monsters.at("drake01")->GetName());
    EXPECT_EQ(1u, monsters.count("new01"));
    EXPECT_EQ(1u, monsters.count("deep01")) << "found three levels deep";
    EXPECT_EQ(0u, monsters.count("top01")) << "a file right in the scanned folder is not read";
    // Both item types share one manager and are told apart by their category.
    EXPECT_EQ(2u, registry_.GetItemManager()->templates.size());
    EXPECT_EQ(IC_NEED_ITEM, registry_.GetItemManager()->templates.at("bowl01")->GetCategory());
    EXPECT_EQ(1u, registry_.GetFxManager()->templates.count("spark01"));
    EXPECT_EQ(1u, registry_.GetStaticDecorManager()->templates.count("rock01"));
    EXPECT_EQ(1u, registry_.GetBattlefieldManager()->templates.count("arena01"));
    EXPECT_EQ(1u, registry_.GetProjectileManager()->templates.size()) << "no attributes: no projectile";
    const auto& needs = registry_.GetNeedManager()->templates;
    EXPECT_EQ(2u, needs.size()) << "one level deep, a need lacking a child dropped";
    EXPECT_EQ(1u, needs.count("eat01")) << "a need's type is not looked at";
    EXPECT_EQ(1u, needs.count("wash01"));
}

// The sound manager is ticked after every folder of the template trees, with or without an info.xml,
// and after every need template.
TEST_F(TemplateScanTest, TheScansTickTheSoundsAfterEachFolderAndEachNeed) {
    put("bundle/data/3D/monsters/drake", infoFile("drake01", "drake", "character"));
    // A folder without an info.xml still ticks, but the empty one under needs does not, since
    // ticks there follow loaded needs.
    std::filesystem::create_directories(sandbox_.file("bundle/data/3D/empty"));
    put("Library/Caches/3D/fx/spark", infoFile("spark01", "spark", "fx"));
    put("bundle/data/needs/eat", infoFile("eat01", "eat", "need", kNeedBody));
    std::filesystem::create_directories(sandbox_.file("bundle/data/needs/nothing"));
    put("Library/Caches/needs/wash", infoFile("wash01", "wash", "need", kNeedBody));
    int ticks = 0;
    // The two 3D folders themselves are not counted, only what lies below them. The callback may
    // be left out, as the other tests do.
    registry_.LoadTemplates([&ticks] { ++ticks; });
    // Folders: monsters, monsters/drake, empty, fx, fx/spark; needs: eat and wash.
    EXPECT_EQ(5 + 2, ticks);
    EXPECT_EQ(2u, registry_.GetNeedManager()->templates.size());
}

// Each id is looked up for its kind number. Monsters give 3, items 4, 5 or 6 by category, needs 1,
// powerups 2, and need items give 0.
TEST_F(TemplateScanTest, FindTemplateReportsTheKindInManagerOrder) {
    auto& items = registry_.GetItemManager()->templates;
    for (const auto& [id, category] : {std::pair<const char*, int32_t>{"hut", IC_HABITAT},
                                       {"statue", IC_DECORATION},
                                       {"mill", IC_COIN_MAKER},
                                       {"bowl", IC_NEED_ITEM},
                                       {"both", IC_HABITAT}}) {
        std::shared_ptr<ItemTemplate> item = ItemTemplate::Create(id);
        item->SetCategory(category);
        items.emplace(id, item);
    }
    // The same id is now both a habitat and a monster. The expected 3 shows that monsters are
    // asked before items; a habitat would give 4.
    registry_.GetMonsterManager()->templates.emplace("both", MonsterTemplate::Create("both"));
    registry_.GetNeedManager()->templates.emplace("eat", NeedTemplate::Create("eat"));
    registry_.GetPowerupManager()->templates.emplace("heal", NeedTemplate::Create("heal"));

    struct Case {
        const char* id;
        int32_t kind;
        bool found;
    };
    // Kind and pointer have to be read together: bowl gives kind 0 with a template, nothing gives
    // 0 without one, and heal gives kind 2 with a null pointer.
    for (const Case& c :
         {Case{"hut", 4, true}, Case{"statue", 5, true}, Case{"mill", 6, true}, Case{"bowl", 0, true},
          Case{"both", 3, true}, Case{"eat", 1, true}, Case{"heal", 2, false}, Case{"nothing", 0, false}}) {
        // Starts at a value no case expects, which proves that FindTemplate writes the kind even
        // when it finds nothing.
        int32_t kind = -1;
        EntityTemplate* found = registry_.FindTemplate(c.id, kind);
        EXPECT_EQ(c.kind, kind) << c.id;
        EXPECT_EQ(c.found, found != nullptr) << c.id;
        if (found) {
            EXPECT_EQ(c.id, found->GetType());
        }
    }
    registry_.ClearInstances();
    int32_t kind = 0;
    EXPECT_NE(nullptr, registry_.FindTemplate("hut", kind)) << "templates outlive the instances";
}

// A document cut off inside a tag and a file of no bytes are both skipped without stopping the
// scan. No needs or cache folder is created here, so missing folders are covered as well.
TEST_F(TemplateScanTest, MissingFoldersAndUnreadableFilesLoadNothing) {
    put("bundle/data/3D/cut/file", "<root><description guid=");
    put("bundle/data/3D/empty/file", "");
    registry_.LoadTemplates();
    EXPECT_TRUE(registry_.GetMonsterManager()->templates.empty());
    EXPECT_TRUE(registry_.GetItemManager()->templates.empty());
    EXPECT_TRUE(registry_.GetNeedManager()->templates.empty());
}

} // namespace
