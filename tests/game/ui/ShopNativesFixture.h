/*
 * Gives the shop tests an island with a filled shop, English texts and a menu movie whose calls
 * can be read back. SetUp builds the base fixture first and then puts the recording menus into the
 * game. A test then calls UseTexts, which writes a language file to a temporary directory, loads
 * it and hands the service to the game. The other helpers file shop entries and monster templates
 * straight into the game's own shop and managers, or read back the movie's calls and the recorded
 * requirement events. TearDown takes the texts away before the base fixture goes down.
 */
#pragma once

#include "game/HomeEditFixture.h"

#include "core/localization/Languages.h"
#include "core/localization/LocalizationService.h"
#include "engine/ui/FlashScriptCommandEvent.h"
#include "engine/ui/MenuManager.h"
#include "game/economy/ShopCategories.h"
#include "lumora/io/TwfFileSystem.h"
#include "sampledata/LangFile.h"
#include "support/ContractMovie.h"
#include "support/MovieObjectFixture.h"
#include "support/NativeCalls.h"
#include "support/ScriptCommandCatcher.h"
#include "support/TempDir.h"
#include "twf/core/Globals.h"
#include "twf/fs/Fs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The home island of the edit fixture with the shop's texts in English, a contract root menu movie that
// records its stack, and helpers that file categories, subcategories, items and templates in the shop.
class ShopNativesFixture : public HomeEditFixture {
protected:
    // Table 1 ("Menus") entries by index, with their keys; tables "ShopItems" and "ShopCategories" by key.
    struct Texts {
        // Each index maps to a key and its text; indexes may leave gaps, which UseTexts fills with
        // blank entries.
        std::map<int, std::pair<std::string, std::string>> menus;
        std::map<std::string, std::string> items;
        std::map<std::string, std::string> categories;
    };

    void SetUp() override {
        HomeEditFixture::SetUp();
        testsupport::ContractClip root = testsupport::contractClip("");
        root.methods = {"PushMenu", "PopMenu", "RootLoadSwf", "RootUnLoadSwf"};
        // The clips are those the shop tests reach. The root's listed methods put pushes, pops and
        // loads in the call log, and the prompt's methods do the same for its text and uid.
        game_->menuManager = contractHud_.MakeMenus({root, testsupport::contractClip("shop_all"),
                                                     testsupport::contractClip("shop_all.btn_buyMoney"),
                                                     testsupport::contractClip("menu_shopConfirm"),
                                                     contractMethods("menu_prompt", {"fillPrompt", "setUid"}),
                                                     testsupport::contractClip("menus_Prompt")});
        setString(ConstantId::TabIconPathPrefix, "icons/");
    }
    void TearDown() override {
        game_->SetLocalizationService(nullptr);
        HomeEditFixture::TearDown();
    }

    // The assertions here return from this helper alone, so a test goes on after a failed load,
    // with the failure recorded and the new service not set.
    void UseTexts(const Texts& texts) {
        // The Menus table has to stand at position 1, because its entries are found by index; the
        // first table just holds position 0.
        std::vector<sampledata::LangTable> tables(4);
        tables[0].name = "T0";
        tables[1].name = "Menus";
        for (const auto& [index, entry] : texts.menus) {
            // The map runs in rising order, so the table grows to the highest index plus one. With
            // 90, 158 and 202 it ends at 203 entries, most of them blank.
            if (tables[1].entries.size() <= size_t(index)) tables[1].entries.resize(size_t(index) + 1);
            tables[1].entries[size_t(index)] = {entry.first, entry.second};
        }
        tables[2].name = "ShopItems";
        for (const auto& [key, text] : texts.items)
            tables[2].entries.push_back({key, text});
        tables[3].name = "ShopCategories";
        for (const auto& [key, text] : texts.categories)
            tables[3].entries.push_back({key, text});
        std::string bytes, error;
        ASSERT_TRUE(sampledata::FormatLangFile(tables, bytes, error)) << error;
        ASSERT_TRUE(sampledata::WriteBinaryFile(
            textFiles_.file("texts/text." + LanguageFileCode(0) + ".lang"), bytes, error));
        // The bundle path is the temporary directory with a closing slash, so the file just
        // written is found below it under texts/.
        fs_.setBundlePath((textFiles_.path() + "/").c_str());
        const boost::intrusive_ptr<LocalizationService> service(new LocalizationService());
        service->SetFileSystem(new lumora::io::CTwfFileSystem(fs_));
        twf::Fs* global = twf::Globals::getInstance()->fs;
        twf::Globals::getInstance()->fs = &fs_; // the engine's files open through the globals' system
        const bool loaded = service->LoadLanguage(0);
        // Restored before the result is asserted, since a failed assertion returns at once and
        // would leave the globals pointing at this fixture's member.
        twf::Globals::getInstance()->fs = global;
        ASSERT_TRUE(loaded);
        game_->SetLocalizationService(service.get());
    }

    // A category of the id listed in the shop (or not) with one subcategory "<id>_sub" holding the items
    // in filing order.
    void addCategory(const std::string& id, const std::string& nameKey, int32_t order, bool inShop,
                     const std::vector<ShopItem>& items) {
        ShopCategory category(id);
        category.SetNameKey(nameKey);
        category.SetOrder(order);
        category.SetInShop(inShop);
        game_->shop->AddCategory(category);
        const ShopSubcategory subcategory(id + "_sub");
        game_->shop->AddSubcategory(subcategory);
        game_->shop->AddSubcategoryToCategory(category, subcategory);
        // An item goes into the shop first and into the subcategory second; the list may be empty,
        // which leaves an empty subcategory.
        for (const ShopItem& item : items) {
            game_->shop->AddItem(item);
            game_->shop->AddItemToSubcategory(subcategory, item);
        }
    }
    // The name key follows from the id, so DRAKE gets DRAKE_NAME. Empty content adds none, and a
    // price of 0 stands for no price in that currency.
    static ShopItem shopItem(const std::string& id, const std::string& content, int32_t soft, int32_t hard) {
        ShopItem item(id);
        item.SetNameKey(id + "_NAME");
        if (!content.empty()) item.AddContent(content);
        item.SetSoftPrice(soft);
        item.SetHardPrice(hard);
        return item;
    }
    std::shared_ptr<MonsterTemplate> addMonsterTemplate(const std::string& id, uint32_t element,
                                                        float damageMin, float damageMax, float hp) {
        auto made = std::make_shared<MonsterTemplate>(id);
        made->SetName(id);
        made->SetElementType(element);
        // Held by reference, so the three values land in the template itself and not in a copy.
        MonsterStats& stats = made->GetMutableStats(1);
        stats.damageMin = damageMin;
        stats.damageMax = damageMax;
        stats.hp = hp;
        game_->GetManagers().GetMonsterManager()->templates[id] = made;
        return made;
    }

    // Reads the movie of the current menu manager, so a test that replaces the manager reads the
    // new movie's calls.
    std::vector<std::string> MenuCalls() const {
        return testsupport::contractCalls(*game_->GetMenuManager()->GetMovie());
    }
    // Counts over all events still in the recorder; a test that needs a count for one step has to
    // clear them first.
    int32_t requirementCount(int32_t kind) const {
        int32_t count = 0;
        for (const auto& sent : recorder_->events)
            count += sent.kind == kind ? 1 : 0;
        return count;
    }

    testsupport::NativeCalls Call;
    testsupport::TempDir textFiles_;
    twf::Fs fs_;
};

} // namespace gametest
