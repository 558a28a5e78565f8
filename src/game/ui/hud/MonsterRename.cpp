/*
 * Runs one edit of a monster's name, from the keyboard's opening to the refreshed panel.
 * StartMonsterRename chooses and shortens the starting name and hands it to both the HUD field and
 * the keyboard; FinishMonsterRename closes the keyboard and, when confirmed, reads the result back
 * from the field. The monster and the word filter come from installed hooks, and until those are
 * set no monster is found and no edit starts.
 */
#include "game/ui/hud/MonsterRename.h"

#include "core/audio/AudioEvent.h"
#include "core/localization/CurrentLanguage.h"
#include "core/services/GameServices.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MonsterInfoPanel.h"

namespace {

constexpr const char* kRenameField = "monster_info.customizeName.tf_name";
constexpr int32_t kJapanese = 6;
constexpr int32_t kKorean = 8;
constexpr int32_t kChinese = 9;
constexpr int32_t kShortNameLength = 9;
constexpr int32_t kNameLength = 10;

// The static is built on first use, so hooks can be installed at any point of startup; both
// pointers are null until then.
MonsterRenameHooks& hooks() {
    static MonsterRenameHooks installed;
    return installed;
}

std::unique_ptr<RenamedMonster> renamedZoomedMonster() {
    return hooks().zoomedMonster ? hooks().zoomedMonster() : nullptr;
}

void playSound(const char* name) {
    core::audio::AudioEvent(name).Post();
}

// The bytes of the character that starts with this byte.
size_t characterBytes(unsigned char lead) {
    if (lead >= 0xF0 && lead < 0xF8) return 4;
    if (lead >= 0xE0 && lead < 0xF0) return 3;
    if (lead >= 0xC0 && lead < 0xE0) return 2;
    return 1;
}

// Where the character after the one at the position starts, never past the end.
size_t nextCharacter(const std::string& text, size_t position) {
    // The position must lie inside the text. The step is at least 1, so loops over it end. In "a"
    // followed by the bytes E3 81 82 the starts are 0 and 1, and the end is 4; if the last byte is
    // missing, 4 is held to the size, 3.
    const size_t next = position + characterBytes(static_cast<unsigned char>(text[position]));
    return next < text.size() ? next : text.size();
}

} // namespace

int32_t GetMaxMonsterNameLength(int32_t language) {
    return language == kJapanese || language == kKorean || language == kChinese ? kShortNameLength
                                                                                : kNameLength;
}

int32_t GetMaxMonsterNameLength() {
    return GetMaxMonsterNameLength(GetCurrentLanguage());
}

int32_t CountUtf8Characters(const std::string& text) {
    int32_t count = 0;
    for (size_t position = 0; position < text.size(); position = nextCharacter(text, position))
        ++count;
    return count;
}

// Cuts between characters, never inside a complete one: ten characters of three bytes cut to 9
// keep 27 of the 30 bytes. A count of 0 or less gives an empty text.
std::string CutUtf8Characters(const std::string& text, int32_t count) {
    size_t end = 0;
    for (int32_t kept = 0; kept < count && end < text.size(); ++kept)
        end = nextCharacter(text, end);
    return text.substr(0, end);
}

void SetMonsterRenameHooks(const MonsterRenameHooks& installed) {
    hooks() = installed;
}

void SetRenameText(const std::string& text) {
    if (Hud* shown = GetGameHud()) shown->SetFieldText(kRenameField, text);
}

std::string GetRenameText() {
    Hud* shown = GetGameHud();
    return shown ? shown->GetFieldText(kRenameField) : std::string();
}

void StartMonsterRename() {
    GameServices* game = GameServices::Get();
    const std::unique_ptr<RenamedMonster> monster = game ? renamedZoomedMonster() : nullptr;
    if (!monster) return;
    const MonsterFigures figures = monster->GetFigures();
    std::string name = figures.customName.empty() ? figures.speciesName : figures.customName;
    const int32_t limit = GetMaxMonsterNameLength();
    if (CountUtf8Characters(name) > limit) name = CutUtf8Characters(name, limit);
    SetRenameText(name);
    playSound("EVT_MONSTER_RENAME_KBON");
    // The keyboard gets the same shortened name as the field, so the two start out equal.
    game->StartEditingMonsterName(name);
}

void FinishMonsterRename(bool cancel) {
    playSound("EVT_MONSTER_RENAME_KBOFF");
    // Closing the keyboard comes before the choice between cancel and confirm, so it also happens
    // when no monster is found.
    if (GameServices* game = GameServices::Get()) game->EndEditingMonsterName();
    if (cancel) {
        playSound("EVT_MONSTER_RENAME_EXIT");
    } else if (const std::unique_ptr<RenamedMonster> monster = renamedZoomedMonster()) {
        const std::string typed = GetRenameText();
        monster->SetCustomName(hooks().censor ? hooks().censor(typed) : typed);
        playSound("EVT_MONSTER_RENAME_CONFIRM");
        // The figures are read again after the name is stored, so the panel shows the new one.
        ShowMonsterInfo(monster->GetFigures());
    }
    HideRenameField();
}
