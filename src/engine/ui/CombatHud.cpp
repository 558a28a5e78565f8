/*
 * Turns calls from game code into operations on two Flash movies. The HUD movie is reached through
 * GetGameHud() and addressed by dotted clip paths; the win/lose screen, the fight menu and some of
 * the buttons are reached through the menu manager. Both are looked up anew on each call and no
 * pointer is stored, so a movie may come or go between calls. The small helpers at the top hold
 * the null checks, and the public functions mostly pick a path, a method name and the order of the
 * arguments.
 */
#include "engine/ui/CombatHud.h"

#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MenuManager.h"
#include "engine/ui/UiScriptValues.h"
#include "plume/fx/FlashFX.h"
#include "plume/script/ASObject.h"

#include <vector>

namespace {

constexpr char kCombatMenu[] = "combatMenu";
constexpr char kMakerButton[] = "TopBar.tarnwick_button";
constexpr char kBottomBar[] = "bottomBar";
constexpr char kPauseButton[] = "btn_pause";
constexpr char kFightMenu[] = "menu_fight";
constexpr char kWinLoseScreen[] = "menu_winLoseScreen";
constexpr int32_t kCoinIcon = 1;
constexpr int32_t kExperienceIcon = 2;
constexpr int32_t kButtonCount = 3;
// The index is the button number callers pass in, so reordering the names would redirect every
// caller. Index this table only after isButton has accepted the number.
constexpr const char* kButtonNames[kButtonCount] = {"btn_attack", "btn_shield", "btn_heal"};
constexpr int32_t kPowerupKinds = 3;
constexpr uint32_t kOwnedLabelText = TextId(kMenusTexts, 121);
constexpr float kFullGauge = 100.0f;

std::string number(int32_t value) {
    return UiValue(value).ToText();
}

// The number is appended as it stands: prefix "monster" and slot 2 give "monster2". The slot is
// not range-checked, so a number outside the duels just names another clip.
std::string slotClip(const char* prefix, int32_t slot) {
    return prefix + std::to_string(slot);
}

void setVisible(const std::string& path, bool visible) {
    if (Hud* shown = GetGameHud()) shown->SetClipVisible(path, visible);
}

void setEnabled(const std::string& path, bool enabled) {
    if (Hud* shown = GetGameHud()) shown->SetClipEnabled(path, enabled);
}

// The movie's methods get numbers, flags and texts as ActionScript values, and records as objects.
void invoke(const std::string& path, const std::string& method, const std::vector<UiValue>& args = {}) {
    std::vector<plume::ASValue> values;
    for (const UiValue& arg : args)
        values.push_back(ToScriptValue(arg));
    if (Hud* shown = GetGameHud()) shown->CallMethodWith(path, method, values);
}

void invokeWithRecord(const std::string& path, const std::string& method, int32_t slot,
                      const UiRecord& record) {
    Hud* shown = GetGameHud();
    // A script object is built inside a particular player, so the movie has to be at hand before
    // the record can be converted. That is why this returns early, while invoke converts its plain
    // values first and looks for the HUD afterwards.
    plume::FlashFX* movie = shown ? shown->GetMovie() : nullptr;
    if (!movie) return;
    shown->CallMethodWith(path, method,
                          {ToScriptValue(UiValue(slot)), ToScriptObject(record, movie->getPlayer())});
}

void setText(const std::string& path, const std::string& text) {
    if (Hud* shown = GetGameHud()) shown->SetFieldText(path, text);
}

// The menu movie's clips are reached on the movie itself.
plume::FlashFX* menuMovie() {
    MenuManager* manager = GetGameMenus();
    return manager ? manager->GetMovie() : nullptr;
}

void setMenuClipEnabled(const char* path, bool enabled) {
    if (plume::FlashFX* movie = menuMovie()) movie->find(path).setEnabled(enabled);
}

bool isButton(int32_t button) {
    return button >= 0 && button < kButtonCount;
}

void invokeOnCombatMenu(const char* method, int32_t slot, int32_t health) {
    invoke(kCombatMenu, method, {slot, health});
}

} // namespace

// The menu and the maker button are switched in opposition, here and in HideCombatMenu; a change
// to one function needs its mirror in the other.
void ShowCombatMenu() {
    setVisible(kCombatMenu, true);
    setVisible(kMakerButton, false);
    invoke(kBottomBar, "checkForClosingMenu");
}

void HideCombatMenu() {
    setVisible(kCombatMenu, false);
    setVisible(kMakerButton, true);
}

void ShowPauseButton() {
    setVisible(kPauseButton, true);
}

void HidePauseButton() {
    setVisible(kPauseButton, false);
}

void ShowMonsterSlot(int32_t slot) {
    setVisible(slotClip("monster", slot), true);
}

void HideMonsterSlot(int32_t slot) {
    setVisible(slotClip("monster", slot), false);
}

void ShowOpponentSlot(int32_t slot) {
    setVisible(slotClip("opponent", slot), true);
}

void HideOpponentSlot(int32_t slot) {
    setVisible(slotClip("opponent", slot), false);
}

void SetReviveCount(int32_t slot, int32_t count) {
    setText(slotClip("monster", slot) + ".revive.label", number(count));
}

void ExpandReviveAction(int32_t slot) {
    invoke(kCombatMenu, "expandAction", {slot, "revive"});
}

void ExpandCriticalAction(int32_t slot) {
    invoke(kCombatMenu, "expandAction", {slot, "critical"});
}

// The movie method gets the slot alone and no action name, unlike expandAction, which is why
// CollapseCriticalAction can share this call.
void CollapseReviveAction(int32_t slot) {
    invoke(kCombatMenu, "collapseAction", {slot});
}

void CollapseCriticalAction(int32_t slot) {
    CollapseReviveAction(slot);
}

void ShowMonsterHighlight(int32_t slot) {
    invoke(kCombatMenu, "showMonsterHighlight", {slot, true});
}

void HideMonsterHighlight(int32_t slot) {
    invoke(kCombatMenu, "showMonsterHighlight", {slot, false});
}

void HideOpponentStats(int32_t slot) {
    invoke(slotClip("opponentStats", slot), "onHide");
}

// The strong and weak flags travel inside the record. The slot is a separate first argument, as it
// is for the opponent's panel.
void ShowCombatMonsterPanel(int32_t slot, const MonsterFigures& monster, bool strong, bool weak) {
    invokeWithRecord(kBottomBar, "onShowMonster", slot, BuildCombatMonsterRecord(monster, strong, weak));
}

void ShowCombatOpponentPanel(int32_t slot, const MonsterFigures& monster) {
    invokeWithRecord(kBottomBar, "onShowOpponent", slot, BuildCombatOpponentRecord(monster));
}

void UpdateMonsterHealth(int32_t slot, int32_t health) {
    invokeOnCombatMenu("updateMonsterHealth", slot, health);
}

void UpdateMonsterHealth(int32_t slot, float health) {
    // The cast also selects the int32_t overload; without it this function would call itself
    // without end. 72.9 is sent as 72, and 0.4 as 0, so a fighter with a fraction of a point left
    // is shown with none. The value must fit int32_t, because the conversion is undefined beyond
    // that range.
    UpdateMonsterHealth(slot, static_cast<int32_t>(health));
}

void UpdateOpponentHealth(int32_t slot, int32_t health) {
    invokeOnCombatMenu("updateOpponentHealth", slot, health);
}

void UpdateOpponentHealth(int32_t slot, float health) {
    UpdateOpponentHealth(slot, static_cast<int32_t>(health));
}

// The movie expects slot, new maximum, current health. All three are int32_t, so the compiler
// would not notice if two were swapped.
void UpdateMonsterMaxHealth(int32_t slot, int32_t maxHealth, int32_t health) {
    invoke(kCombatMenu, "updateMonsterMaxHealth", {slot, maxHealth, health});
}

void UpdateOpponentMaxHealth(int32_t slot, int32_t maxHealth, int32_t health) {
    invoke(kCombatMenu, "updateOpponentMaxHealth", {slot, maxHealth, health});
}

// The value is a count of items when owned is true and a price otherwise. Button 1 with value 3
// and owned set hides "btn_shield.price", shows the "remaining" and "freeUse" clips and writes "3"
// into "btn_shield.freeUse.count". Only the side being shown gets new text; the hidden side keeps
// its old text until a later call shows it and rewrites it.
void SetActionButtonCost(int32_t button, int32_t value, bool owned) {
    if (!isButton(button)) return;
    const std::string name = kButtonNames[button];
    const std::string price = name + ".price";
    const std::string remaining = name + ".remaining";
    const std::string freeUse = name + ".freeUse";
    setVisible(price, !owned);
    setVisible(remaining, owned);
    setVisible(freeUse, owned);
    if (owned) {
        setText(remaining + ".label", GetLocalizedText(kOwnedLabelText));
        setText(freeUse + ".count", number(value));
    } else {
        setText(price + ".label", number(value));
    }
}

void HighlightActionButton(int32_t button, bool visible) {
    if (isButton(button))
        setVisible(std::string(kCombatMenu) + "." + kButtonNames[button] + ".highlight", visible);
}

const std::string& GetPowerupGaugeMethod(int32_t kind) {
    // The table has one entry more than there are kinds, and every number out of range, such as -1
    // or 3, is sent to that last entry. The strings are static, so the returned reference stays
    // valid after the call.
    static const std::string kMethods[kPowerupKinds + 1] = {"updateHealAll", "updatePowerAll",
                                                            "updateShieldAll", "UNKNOWN_POWERUP"};
    return kMethods[kind >= 0 && kind < kPowerupKinds ? kind : kPowerupKinds];
}

void SetPowerupGauge(int32_t kind, int32_t percent) {
    // The braces make a list holding one value, not a list of that size: a percent of 50 is a
    // single argument.
    invoke(kCombatMenu, GetPowerupGaugeMethod(kind), {percent});
}

void ClearPowerupGauge(int32_t kind) {
    SetPowerupGauge(kind, 0);
}

int32_t GetPowerupGaugePercent(float remaining, float total) {
    // A zero total would divide by zero below, so it is answered first, as a finished cooldown.
    if (total == 0.0f) return static_cast<int32_t>(kFullGauge);
    // With 3 of 12 seconds remaining this is (12 - 3) * 100 / 12 = 75; with 1 of 3 it is 66.6, cut
    // to 66. The result is not clamped: 15 remaining of 12 would give -25, so callers keep
    // remaining between 0 and total.
    return static_cast<int32_t>((total - remaining) * kFullGauge / total);
}

void UpdatePowerupGauge(int32_t kind, float remaining, float total) {
    SetPowerupGauge(kind, GetPowerupGaugePercent(remaining, total));
}

void LoadWinLoseMonsters(const std::vector<MonsterFigures>& monsters) {
    plume::FlashFX* movie = menuMovie();
    if (!movie) return;
    std::vector<UiRecord> entries;
    for (const MonsterFigures& monster : monsters)
        entries.push_back(BuildWinLoseEntry(monster));
    // The array is created in the menu movie's own player, hence the check for the movie before
    // any entry is built. With no monsters the method is still called, with a list of no entries.
    const plume::ASValue list = ToScriptArray(entries, movie->getPlayer());
    movie->find(kWinLoseScreen).invokeMethod("loadMonsters", &list, 1);
}

UiRecord BuildVictoryReward(int32_t icon, int32_t amount) {
    const LocalizationService* texts = GetGameTexts();
    // The quantity is sent as text because grouped digits are not a plain number to the movie.
    // Without a localization service the digits go out ungrouped.
    const std::string quantity = texts ? texts->FormatNumber(amount, true) : UiValue(amount).ToText();
    UiRecord reward;
    reward.Set("icon", icon);
    reward.Set("quantity", quantity);
    return reward;
}

void ShowVictoryRewards(int32_t softCurrency, int32_t xp) {
    plume::FlashFX* movie = menuMovie();
    if (!movie) return;
    auto* rewards = new plume::ASObject(movie->getPlayer());
    // The value refers to the object just created, so the member set through the raw pointer
    // afterwards is part of what the movie receives. The movie method gets one argument: a record
    // whose "rewards" array holds coins first and experience second. An amount of 0 still has its
    // entry.
    const plume::ASValue record(rewards);
    rewards->setMember("rewards", ToScriptArray({BuildVictoryReward(kCoinIcon, softCurrency),
                                                 BuildVictoryReward(kExperienceIcon, xp)},
                                                movie->getPlayer()));
    movie->find(kWinLoseScreen).invokeMethod("victoryRewards", &record, 1);
}

void ShowFightMenu() {
    if (MenuManager* manager = GetGameMenus()) manager->PushMenu(kFightMenu);
}

void HideFightMenu() {
    if (MenuManager* manager = GetGameMenus()) manager->PopMenu(kFightMenu);
}

// The surrender, help and start-fight buttons are clips of the menu movie and use
// setMenuClipEnabled; the pause button and the monster info clips belong to the HUD and use
// setEnabled. The helper decides which movie is searched, so a path given to the wrong one is
// looked up in the other movie.
void SetSurrenderButtonEnabled(bool enabled) {
    setMenuClipEnabled("menu_combatMode.btn_surrender", enabled);
}

void SetCombatHelpButtonEnabled(bool enabled) {
    setMenuClipEnabled("menu_combatMode.btn_help", enabled);
}

void SetPauseButtonEnabled(bool enabled) {
    setEnabled("combatMenu.btn_pause", enabled);
}

void SetStartFightButtonEnabled(bool enabled) {
    setMenuClipEnabled("menu_combatSummary.btn_fight", enabled);
}

void SetMonsterInfoTextEnabled(bool enabled) {
    setEnabled("monster_info.tf", enabled);
}

void SetMonsterInfoQuitEnabled(bool enabled) {
    setEnabled("monster_info.btn_quit", enabled);
}
