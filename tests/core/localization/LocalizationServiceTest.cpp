/*
 * Runs a LocalizationService on language files that the tests write into a temporary bundle, then
 * looks texts up by id, by key and by table name. A successful load replaces the texts and sends a
 * change event, which a receiver on the fixture's own EventManager records; a failed one leaves
 * both texts and language alone. The engine file system works over a framework file system that is
 * put into the process-wide Globals for the length of a test and taken out afterwards. The last
 * test does the same with the sample app's bundle.
 */
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"

#include "sampledata/LangFile.h"
#include "support/AppFixture.h"
#include "support/RecordingReceiver.h"
#include "support/TempDir.h"

#include "lumora/io/TwfFileSystem.h"
#include "platform/locale/Locale.h"
#include "twf/core/Globals.h"
#include "twf/event/EventManager.h"
#include "twf/fs/Fs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

using sampledata::LangTable;

// Language files written by the tool into a bundle of the test's own, read through an engine file
// system over it.
class LocalizationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Globals is created when no earlier test has done so, and stays for later ones. It must
        // exist before its file system pointer can be saved and replaced.
        if (!twf::Globals::getInstance()) twf::Globals::create(0, nullptr);
        savedFs_ = twf::Globals::getInstance()->fs;
        twf::Globals::getInstance()->fs = &fs_;
        fs_.setBundlePath((dir_.path() + "/").c_str());
        fileSystem_ = new lumora::io::CTwfFileSystem(fs_);
        service_ = new LocalizationService(&events_);
        service_->SetFileSystem(fileSystem_);
        events_.addEventReceiver(&receiver_, 0, {});
        // Records are read back as LocalizationChangedEvent, so the receiver has to know the size
        // of that type, not just of the base event.
        receiver_.recordSize = sizeof(LocalizationChangedEvent);
    }
    // The preferred languages and the Globals pointer outlive the fixture. The pointer must be put
    // back before fs_ is destroyed, or later tests would use a dead object.
    void TearDown() override {
        events_.removeEventReceiver(&receiver_);
        platform::clearPreferredLanguages();
        twf::Globals::getInstance()->fs = savedFs_;
    }

    // A failed ASSERT leaves this helper but not the test that called it; the test then goes on
    // and fails at its load.
    void WriteLanguage(const std::string& code, const std::vector<LangTable>& tables) {
        std::string bytes, error;
        ASSERT_TRUE(sampledata::FormatLangFile(tables, bytes, error)) << error;
        ASSERT_TRUE(sampledata::WriteBinaryFile(dir_.file("texts/text." + code + ".lang"), bytes, error));
    }

    // The order fixes the ids used below: Common is table 0, Menus 1 and ShopItems 2. An id is
    // table * 65536 + entry, so PLAY is 0x10001. ShopItems has ITEM_0 to ITEM_5 at 0 to 5, then
    // Title at 6 and TITLE at 7, two keys that differ only in case.
    static std::vector<LangTable> Tables(const std::string& menusText) {
        LangTable common{"Common", {{"YES", "Yes"}}};
        LangTable menus{"Menus", {{"SOCIAL_LOADING", menusText}, {"PLAY", "Play"}}};
        LangTable shop{"ShopItems", {}};
        for (int i = 0; i < 6; ++i)
            shop.entries.push_back({"ITEM_" + std::to_string(i), "item " + std::to_string(i)});
        shop.entries.push_back({"Title", "first title"});
        shop.entries.push_back({"TITLE", "second title"});
        return {common, menus, shop};
    }

    // Members are destroyed from the last up, so the service goes first, while the event manager
    // and file systems it was given still exist.
    testsupport::TempDir dir_;
    twf::Fs fs_;
    twf::Fs* savedFs_ = nullptr;
    boost::intrusive_ptr<lumora::io::IFileSystem> fileSystem_;
    twf::EventManager events_;
    testsupport::RecordingReceiver receiver_;
    boost::intrusive_ptr<LocalizationService> service_;
};

TEST_F(LocalizationServiceTest, ToolFileLoadsAndResolves) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    EXPECT_EQ(3, service_->GetTableCount());
    EXPECT_EQ("Play", service_->GetString(0x10001));
    EXPECT_EQ("item 5", service_->GetString(65536 * 2 + 5));
    EXPECT_EQ(1, service_->FindTable("str_Menus"));
    EXPECT_EQ("Loading...", service_->GetStringByTableName("Menus", "SOCIAL_LOADING"));
    // Keys are found without regard to case, here a lower-case spelling of SOCIAL_LOADING.
    EXPECT_EQ("Loading...", service_->GetStringByKey(1, "social_loading"));
    EXPECT_EQ(LANGUAGE_ENGLISH, service_->GetCurrentLanguage());
}

TEST_F(LocalizationServiceTest, ATextIdNamesTheEntryOfItsTable) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    // The constant must equal the position of Menus in the file, since ids are built from it
    // without looking the name up.
    EXPECT_EQ(service_->FindTable("str_Menus"), int32_t(kMenusTexts));
    EXPECT_EQ("Play", service_->GetString(TextId(kMenusTexts, 1)));
    // The table above the entry: 19 * 65536 + 7, and Menus 158 is 0x1009E.
    EXPECT_EQ(1245191u, kShortOfHardCurrencyText);
    EXPECT_EQ(0x1009Eu, kOkButtonText);
}

TEST_F(LocalizationServiceTest, TablesAreFoundByNameIgnoringCase) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    // The prefix str_ is optional but must be in lower case. "MENUS" matches after case is
    // ignored, while "Str_Menus" is taken as a whole name and not found, and "str_" alone matches
    // no table.
    const std::pair<const char*, int32_t> cases[] = {{"str_Menus", 1},  {"menus", 1}, {"MENUS", 1},
                                                     {"Str_Menus", -1}, {"str_", -1}, {"Nope", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, service_->FindTable(c.first)) << c.first;
}

// Menus has entries 0 and 1, so 0x10002 is one past its end, and 0x50007 asks for table 5 of
// three. Table -1 is what FindTable returns for an unknown name, so its result can be passed on
// unchecked.
TEST_F(LocalizationServiceTest, MissingTextsAreEmpty) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    EXPECT_EQ("", service_->GetString(0x10002));
    EXPECT_EQ("", service_->GetString(0x50007));
    EXPECT_EQ("", service_->GetStringByKey(-1, "PLAY"));
    EXPECT_EQ("", service_->GetStringByKey(1, "NOPE"));
    EXPECT_EQ("", service_->GetStringByTableName("Nope", "PLAY"));
}

// A lookup by key stops at entry 6 for either spelling. The second entry is still loaded and can
// be reached by its id.
TEST_F(LocalizationServiceTest, KeysEqualButForCaseKeepTheFirst) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    EXPECT_EQ("first title", service_->GetStringByKey(2, "TITLE"));
    EXPECT_EQ("first title", service_->GetStringByKey(2, "Title"));
    EXPECT_EQ("second title", service_->GetString(65536 * 2 + 7));
}

// The same texts go through two languages. French loses the accents on capitals and keeps its
// bars; Japanese keeps the accents, and in "a|b|" the first bar becomes byte 0x11 while the
// closing one stays. The second load also shows that the new texts replace the old.
TEST_F(LocalizationServiceTest, TextsAreTreatedByLanguage) {
    WriteLanguage("FR", {{"T", {{"A", "\xC3\x89T\xC3\x89"}, {"B", "\xC3\xA9t\xC3\xA9"}, {"C", "a|b|"}}}});
    WriteLanguage("JP", {{"T", {{"A", "\xC3\x89T\xC3\x89"}, {"B", "\xC3\xA9t\xC3\xA9"}, {"C", "a|b|"}}}});
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_FRENCH));
    EXPECT_EQ("ETE", service_->GetString(0));
    EXPECT_EQ("\xC3\xA9t\xC3\xA9", service_->GetString(1));
    EXPECT_EQ("a|b|", service_->GetString(2));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_JAPANESE));
    EXPECT_EQ("\xC3\x89T\xC3\x89", service_->GetString(0));
    // The literal is split because a hex escape takes every hex digit that follows, and the letter
    // b would become part of it.
    EXPECT_EQ(std::string("a\x11"
                          "b|"),
              service_->GetString(2));
}

TEST_F(LocalizationServiceTest, ChangeEventCarriesTheLanguageAndTheService) {
    WriteLanguage("DE", Tables("Laden..."));
    service_->LoadLanguage(LANGUAGE_GERMAN);
    ASSERT_EQ(1u, receiver_.records.size());
    const auto& event = receiver_.record<LocalizationChangedEvent>(0);
    // The type number is handed out by the event manager at run time, so it is asked of the same
    // manager that sent the event and not compared with a constant.
    EXPECT_EQ(LocalizationChangedEvent::GetType(events_), event.type);
    EXPECT_EQ(LANGUAGE_GERMAN, event.language);
    EXPECT_EQ(service_.get(), event.service);
    EXPECT_GE(event.type, twf::EventManager::kFirstRegisteredType);
}

TEST_F(LocalizationServiceTest, MissingOrShortFileKeepsTheCurrentTexts) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    // The English load has sent its own event. Clearing it here lets the empty list at the end
    // prove that the failed loads sent none.
    receiver_.records.clear();
    EXPECT_FALSE(service_->LoadLanguage(LANGUAGE_GERMAN)); // no file
    EXPECT_FALSE(service_->LoadLanguage(12));              // no such language

    std::string bytes, error;
    ASSERT_TRUE(sampledata::FormatLangFile(Tables("Chargement..."), bytes, error));
    // The cuts fall inside the table count, early in the file, in the middle and just before the
    // last byte. Even one missing byte must refuse the whole file, so that no half-read language
    // replaces the current one.
    for (size_t cut : {size_t(2), size_t(20), bytes.size() / 2, bytes.size() - 1}) {
        ASSERT_TRUE(
            sampledata::WriteBinaryFile(dir_.file("texts/text.FR.lang"), bytes.substr(0, cut), error));
        EXPECT_FALSE(service_->LoadLanguage(LANGUAGE_FRENCH)) << cut;
    }
    EXPECT_EQ(LANGUAGE_ENGLISH, service_->GetCurrentLanguage());
    EXPECT_EQ("Loading...", service_->GetStringByTableName("Menus", "SOCIAL_LOADING"));
    EXPECT_TRUE(receiver_.records.empty());
}

// The sizes are little-endian. Byte 4 is the low byte of the first table's entry count, after the
// 4-byte table count, and byte 3 is the high byte of that table count, which turns 3 into
// 0x7F000003.
TEST_F(LocalizationServiceTest, ImpossibleSizesAreShortFiles) {
    std::string bytes, error;
    ASSERT_TRUE(sampledata::FormatLangFile(Tables("x"), bytes, error));
    bytes[4] = '\xFF'; // the first table claims 255 entries
    ASSERT_TRUE(sampledata::WriteBinaryFile(dir_.file("texts/text.EN.lang"), bytes, error));
    EXPECT_FALSE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    // Common really has one entry, so this repairs the first change and leaves the table count as
    // the sole reason for the second refusal.
    bytes[4] = '\x01';
    bytes[3] = '\x7F'; // a table count far beyond the file
    ASSERT_TRUE(sampledata::WriteBinaryFile(dir_.file("texts/text.EN.lang"), bytes, error));
    EXPECT_FALSE(service_->LoadLanguage(LANGUAGE_ENGLISH));
}

// Before a language is loaded, numbers are grouped with commas and the html flag makes no
// difference to them.
TEST_F(LocalizationServiceTest, NumbersFollowTheCurrentLanguage) {
    WriteLanguage("FR", Tables("Chargement..."));
    EXPECT_STREQ("1,234,567", service_->FormatNumber(1234567, true));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_FRENCH));
    EXPECT_STREQ("1&nbsp;234&nbsp;567", service_->FormatNumber(1234567, true));
    EXPECT_STREQ("1 234 567", service_->FormatNumber(1234567, false));
}

// Records what the service asks of the game.
class RecordingHost : public LocalizationHost {
public:
    bool IsLanguageAvailable(int32_t language) override {
        calls.push_back("available " + std::to_string(language));
        return available;
    }
    void ShowLanguagePackPrompt() override { calls.push_back("prompt"); }
    void FlushGlyphCaches() override { calls.push_back("flush"); }
    void StoreLanguage(int32_t language) override { calls.push_back("store " + std::to_string(language)); }
    void RefreshHudStrings() override { calls.push_back("hud"); }

    bool available = true;
    std::vector<std::string> calls;
};

// The host is asked for permission first. The glyph caches are flushed and the language stored
// before the event goes out, so its receivers find both done, and the HUD is refreshed last. A
// refusal leads to the prompt and nothing more: no flush, no store, no event.
TEST_F(LocalizationServiceTest, HostIsAskedAroundTheChange) {
    RecordingHost host;
    service_->SetHost(&host);
    // The event is written into the host's own list so that its place among the host calls can be
    // checked.
    receiver_.onRecord = [&host](twf::CoreEvent&) { host.calls.push_back("event"); };
    WriteLanguage("RU", Tables("x"));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_RUSSIAN));
    EXPECT_EQ((std::vector<std::string>{"available 7", "flush", "store 7", "event", "hud"}), host.calls);

    host.calls.clear();
    host.available = false;
    EXPECT_FALSE(service_->LoadLanguage(LANGUAGE_KOREAN));
    EXPECT_EQ((std::vector<std::string>{"available 8", "prompt"}), host.calls);
    EXPECT_EQ(LANGUAGE_RUSSIAN, service_->GetCurrentLanguage());
}

// The result is false when Chinese was loaded and true when the choice left the language as it
// was. In the first list zh-Hans stands second and is not taken, so the service still reports
// LANGUAGE_COUNT, its value before a first load. On the fresh service pt-BR matches nothing and
// Chinese stays.
TEST_F(LocalizationServiceTest, PlatformLanguageIsComparedExactlyOnce) {
    WriteLanguage("CN", Tables("x"));
    platform::setPreferredLanguages({"en-GB", "zh-Hans"});
    EXPECT_TRUE(service_->ChooseLanguageFromPlatform());
    EXPECT_EQ(LANGUAGE_COUNT, service_->GetCurrentLanguage());

    boost::intrusive_ptr<LocalizationService> fresh(new LocalizationService(&events_));
    fresh->SetFileSystem(fileSystem_);
    platform::setPreferredLanguages({"zh-Hans"});
    EXPECT_FALSE(fresh->ChooseLanguageFromPlatform());
    EXPECT_EQ(LANGUAGE_CHINESE, fresh->GetCurrentLanguage());
    platform::setPreferredLanguages({"pt-BR"});
    EXPECT_TRUE(fresh->ChooseLanguageFromPlatform());
    EXPECT_EQ(LANGUAGE_CHINESE, fresh->GetCurrentLanguage());
}

// The English file is still on disk at the second load; what the service has lost is its way to
// read it.
TEST_F(LocalizationServiceTest, UnloadDropsTheTexts) {
    WriteLanguage("EN", Tables("Loading..."));
    ASSERT_TRUE(service_->LoadLanguage(LANGUAGE_ENGLISH));
    service_->Unload();
    EXPECT_EQ(0, service_->GetTableCount());
    EXPECT_FALSE(service_->LoadLanguage(LANGUAGE_ENGLISH)); // no file system any more
}

TEST(LocalizationSampleTest, TheBundlesTextsLoad) {
    // The environment comes first because the lines below use Globals without creating it.
    testsupport::AppEnvironment environment;
    twf::Fs fs;
    fs.setBundlePath((environment.bundlePath() + "/data/").c_str());
    twf::Fs* savedFs = twf::Globals::getInstance()->fs;
    twf::Globals::getInstance()->fs = &fs;
    twf::EventManager events;
    boost::intrusive_ptr<LocalizationService> service(new LocalizationService(&events));
    service->SetFileSystem(new lumora::io::CTwfFileSystem(fs));
    ASSERT_TRUE(service->LoadLanguage(LANGUAGE_ENGLISH));
    EXPECT_EQ("OK", service->GetString(0x1009E));
    EXPECT_FALSE(service->GetString(0x100BB).empty());
    EXPECT_EQ("Fablemoor", service->GetString(0x50007));
    ASSERT_TRUE(service->LoadLanguage(LANGUAGE_FRENCH));
    // Finding the words without accents shows that the treatment of French capitals also reaches
    // the bundle's own texts.
    EXPECT_NE(std::string::npos,
              service->GetStringByTableName("HelpPopupsTexts", "HELP_WELCOME").find("ETE ETERNEL"));
    twf::Globals::getInstance()->fs = savedFs; // the framework's file system as the test found it
}

} // namespace
