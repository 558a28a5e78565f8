// The rename of the zoom view's monster: the edit's start and end on the Game's HUD.
#include "support/game/ContractHud.h"
#include "support/game/GameFixture.h"

#include "engine/ui/Hud.h"
#include "game/ui/hud/MonsterRename.h"
#include "support/AudioEventRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The two languages differ in the length a name may have: the tests expect ten characters for
// English and nine for Japanese.
constexpr int32_t kEnglish = 0;
constexpr int32_t kJapanese = 6;
constexpr char kRenameClip[] = "monster_info.customizeName";
// Twelve characters of three bytes each.
constexpr char kTwelveKana[] = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A\xE3\x81\x8B"
                               "\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93\xE3\x81\x95\xE3\x81\x97";
// Turns a limit in characters into a length in bytes: nine kana are 27 bytes.
constexpr size_t kKanaBytes = 3;

// The game's HUD with the panel's filling recorded; the entry replaces the game's one of its path, so
// it repeats that entry's methods.
std::vector<testsupport::ContractClip> renameHudClips() {
    std::vector<testsupport::ContractClip> clips = gametest::gameHudClips();
    clips.push_back(gametest::contractMethods("monster_info", {"setMonster", "onMonsterContent"}));
    return clips;
}

// The monster on display, as the test sets it.
struct ShownMonster {
    MonsterFigures figures;
    int32_t renames = 0;
};
// The hook functions below are free functions and reach the test's monster through this pointer.
// Null means that no monster is zoomed.
ShownMonster* shown = nullptr;

// Has no state of its own: it reads and writes through shown, so a name stored by one instance is
// seen by the next. It may be used only while shown is set.
class FakeRenamed : public RenamedMonster {
public:
    MonsterFigures GetFigures() const override { return shown->figures; }
    void SetCustomName(const std::string& name) override {
        shown->figures.customName = name;
        // Counted apart from the name, so a test can tell a name that was never stored from one
        // that was stored unchanged.
        ++shown->renames;
    }
};

std::unique_ptr<RenamedMonster> zoomed() {
    return shown ? std::make_unique<FakeRenamed>() : nullptr;
}

// Stands in for the word list: the censored text says what it was given.
std::string markCensored(const std::string& text) {
    return "censored(" + text + ")";
}

// Puts the rename on a recording HUD and replaces its two outside needs, the zoomed monster and
// the word filter, by the functions above. The edit's text and the hooks lie outside the fixture,
// so a test sets the text it relies on.
class MonsterRenameTest : public gametest::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        game_->hud = contractHud_.Make(renameHudClips());
        monster_.figures.speciesName = "Moss";
        shown = &monster_;
        MonsterRenameHooks hooks;
        hooks.zoomedMonster = &zoomed;
        hooks.censor = &markCensored;
        SetMonsterRenameHooks(hooks);
        game_->GetOptions().languageIndex = kEnglish;
        sounds_ = std::make_unique<testsupport::AudioEventRecorder>();
    }
    void TearDown() override {
        // The pointer leads into the fixture, and the hooks would still lead to it, so both are
        // cleared before the fixture goes.
        shown = nullptr;
        SetMonsterRenameHooks({});
        sounds_.reset();
        GameFixture::TearDown();
    }
    Hud& hud() { return *game_->GetHud(); }
    size_t panelRefreshes() const {
        const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
        return size_t(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            // Finds the name at the very start of the recorded call, since the arguments after the
            // bracket differ from call to call.
            return call.rfind("monster_info.onMonsterContent(", 0) == 0;
        }));
    }
    // The movie's last recorded call, empty when none.
    std::string lastCall() const {
        const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
        return calls.empty() ? std::string() : calls.back();
    }
    // The name in the record the last call handed the panel.
    std::string lastName() const {
        const std::vector<std::string> calls = gametest::ContractHud::Calls(*game_->GetHud());
        return calls.empty()
                   ? std::string()
                   : gametest::ContractHud::CallMember(*game_->GetHud(), int(calls.size()) - 1, 0, "name");
    }

    gametest::ContractHud contractHud_; // outlives the Game's HUD
    ShownMonster monster_;
    std::unique_ptr<testsupport::AudioEventRecorder> sounds_;
};

TEST_F(MonsterRenameTest, AMonsterWithoutANameOfItsOwnStartsWithItsSpeciesName) {
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), "Moss");
    EXPECT_EQ(sounds_->Names(), std::vector<std::string>{"EVT_MONSTER_RENAME_KBON"});
    monster_.figures.customName = "Fern";
    // A second start without a finish in between fills the edit anew, and now the monster's own
    // name goes before the species'.
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), "Fern");
}

TEST_F(MonsterRenameTest, ALongNameIsCutToTheLanguagesLimitInCharacters) {
    monster_.figures.customName = kTwelveKana;
    game_->GetOptions().languageIndex = kJapanese;
    StartMonsterRename();
    // Twelve kana are 36 bytes, and Japanese keeps nine characters, 27 bytes. A limit counted in
    // bytes would have stopped after the third character.
    EXPECT_EQ(GetRenameText(), std::string(kTwelveKana, 9 * kKanaBytes));
    game_->GetOptions().languageIndex = kEnglish;
    // Starting an edit shortens the edit's text and not the monster's name, so the second start
    // has the full twelve characters again and can keep ten.
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), std::string(kTwelveKana, 10 * kKanaBytes));
    monster_.figures.customName = "abcdefghijkl";
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), "abcdefghij");
}

TEST_F(MonsterRenameTest, WithoutAZoomedMonsterNoEditStarts) {
    // A text set beforehand shows that the refused start leaves the edit as it was.
    SetRenameText("before");
    shown = nullptr;
    StartMonsterRename();
    EXPECT_EQ(GetRenameText(), "before");
    EXPECT_TRUE(sounds_->Names().empty());
    ASSERT_TRUE(hud().IsClipVisible(kRenameClip)) << "the movie starts with the field shown";
    // Finishing is not refused without a monster: the keyboard's sound is played and the field
    // hidden, but there is no confirming sound and no refresh of the panel.
    FinishMonsterRename(false);
    EXPECT_EQ(sounds_->Names(), std::vector<std::string>{"EVT_MONSTER_RENAME_KBOFF"});
    EXPECT_FALSE(hud().IsClipVisible(kRenameClip));
    EXPECT_EQ(panelRefreshes(), 0u);
}

TEST_F(MonsterRenameTest, AConfirmedNameIsStoredAsTheFilterGivesItAndThePanelShowsItAgain) {
    StartMonsterRename();
    SetRenameText("Ogre Ogre");
    FinishMonsterRename(false);
    EXPECT_EQ(monster_.figures.customName, "censored(Ogre Ogre)");
    EXPECT_EQ(panelRefreshes(), 1u);
    EXPECT_EQ(lastCall().rfind("monster_info.onMonsterContent(", 0), 0u) << lastCall();
    // The panel is handed the filtered name, so the record for it must be made after the name has
    // been stored.
    EXPECT_EQ(lastName(), "censored(Ogre Ogre)");
    EXPECT_FALSE(hud().IsClipVisible(kRenameClip));
    const std::vector<std::string> expected = {"EVT_MONSTER_RENAME_KBON", "EVT_MONSTER_RENAME_KBOFF",
                                               "EVT_MONSTER_RENAME_CONFIRM"};
    EXPECT_EQ(sounds_->Names(), expected);
}

TEST_F(MonsterRenameTest, WithoutAFilterTheNameIsKeptAsTypedAndAnEmptyNameClearsIt) {
    // Setting hooks replaces the whole set, so the zoomed monster has to be given again here; only
    // the filter stays out.
    MonsterRenameHooks hooks;
    hooks.zoomedMonster = &zoomed;
    SetMonsterRenameHooks(hooks);
    monster_.figures.customName = "Fern";
    SetRenameText("");
    FinishMonsterRename(false);
    EXPECT_EQ(monster_.figures.customName, "");
    // The empty name went through the setter and was not dropped as nothing to store. The panel
    // then shows Moss, the species name, in its place.
    EXPECT_EQ(monster_.renames, 1);
    EXPECT_EQ(lastName(), "Moss") << lastCall();
}

TEST_F(MonsterRenameTest, CancellingKeepsTheNameAndStillHidesTheField) {
    monster_.figures.customName = "Fern";
    SetRenameText("Bramble");
    ASSERT_TRUE(hud().IsClipVisible(kRenameClip)) << "the movie starts with the field shown";
    // No start came before, so the end of an edit does not depend on one. The typed text is
    // dropped without reaching the setter.
    FinishMonsterRename(true);
    EXPECT_EQ(monster_.figures.customName, "Fern");
    EXPECT_EQ(monster_.renames, 0);
    EXPECT_FALSE(hud().IsClipVisible(kRenameClip));
    const std::vector<std::string> expected = {"EVT_MONSTER_RENAME_KBOFF", "EVT_MONSTER_RENAME_EXIT"};
    EXPECT_EQ(sounds_->Names(), expected);
}

// A character counts once however many bytes it has, and a cut keeps whole characters. The text
// with two accented letters is five bytes but three characters; cut to two it keeps three bytes,
// the first accented letter and the t.
TEST(Utf8CountTest, CharactersAreToldByTheirLeadBytes) {
    struct Case {
        const char* text;
        int32_t count;
        int32_t cutTo;
        const char* cut;
    };
    const Case cases[] = {{"", 0, 3, ""},
                          {"abc", 3, 2, "ab"},
                          {"\xC3\xA9t\xC3\xA9", 3, 2, "\xC3\xA9t"},
                          {"\xF0\x9D\x84\x9Ex", 2, 1, "\xF0\x9D\x84\x9E"},
                          {"\xE3\x81", 1, 1, "\xE3\x81"}, // cut inside a character
                          {"\x80\x80", 2, 1, "\x80"}};    // no lead byte: one each
    for (const Case& c : cases) {
        EXPECT_EQ(CountUtf8Characters(c.text), c.count) << c.text;
        EXPECT_EQ(CutUtf8Characters(c.text, c.cutTo), c.cut) << c.text;
    }
}

} // namespace
