/*
 * Fills the HUD's monster panel in two ways: the figures go as one record to a method of the
 * panel's ActionScript, while gauges, texts and highlights are set clip by clip through the Hud.
 * The Hud is looked up on each call, and without one the call does nothing. No panel state is kept
 * here apart from the highest evolution level, which decides whether experience is shown as full.
 */
#include "engine/ui/MonsterInfoPanel.h"

#include "core/constants/ConstantsTable.h"
#include "core/localization/LocalizationService.h"
#include "core/localization/TextId.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/ui/GameUi.h"
#include "engine/ui/Hud.h"
#include "engine/ui/MovieRecord.h"

namespace {

constexpr char kPanel[] = "monster_info";
constexpr char kVisitorGauge[] = "monster_info.visitorBar.gaugeVisitor";
constexpr char kVisitorTime[] = "monster_info.visitorBar.skip.tf_time";
constexpr char kRenameClip[] = "monster_info.customizeName";
constexpr char kQuitHighlight[] = "monster_info.btn_quit.highlight";
constexpr char kXpButton[] = "monster_info.monsterBar.btn_xp";
constexpr char kSkipCost[] = "monster_info.skip.skip_button.amount";
constexpr char kMiniShop[] = "miniShop";
constexpr char kCareIcon[] = "miniShop.care_icon";
// The index is the need's number, so entry 2 is the exercise gauge; reordering the list changes
// which gauge ShowCareGauge picks.
constexpr const char* kCareGauges[] = {"miniShop.gaugeFood", "miniShop.gaugeTraining",
                                       "miniShop.gaugeExercice", "miniShop.gaugeHygiene"};
constexpr int32_t kNeedCount = sizeof kCareGauges / sizeof kCareGauges[0];
constexpr int32_t kFirstAdultLevel = 2;
constexpr int32_t kBabyAge = 1;
constexpr int32_t kFullPercent = 100;
constexpr uint32_t kLevelMaxText = TextId(kMenusTexts, 131);
// Indexed by element number: 0 looks up "MSTR_FIRE" and 3 "MSTR_EARTH".
constexpr const char* kElementKeys[] = {"MSTR_FIRE", "MSTR_WATER", "MSTR_AIR", "MSTR_EARTH"};
constexpr int32_t kElementCount = sizeof kElementKeys / sizeof kElementKeys[0];

int32_t maxEvolutionLevel() {
    // Read on the first call and kept for the rest of the run, so the constants have to be loaded
    // by then and later changes go unseen.
    static const int32_t level = ConstantsTable::GetInstance().Get(ConstantId::MaxEvolutionLevel).GetInt();
    return level;
}

std::string elementText(int32_t element) {
    const LocalizationService* localized = GetGameTexts();
    // The range test guards the array index. An element outside 0 to 3 gives an empty name, as
    // does a missing text service.
    if (!localized || element < 0 || element >= kElementCount) return std::string();
    return localized->GetStringByTableName("Menus", kElementKeys[element]);
}

void setVisible(const char* path, bool visible) {
    if (Hud* shown = GetGameHud()) shown->SetClipVisible(path, visible);
}

} // namespace

UiRecord BuildMonsterInfoRecord(const MonsterFigures& monster) {
    const bool atTop = monster.evolutionLevel == maxEvolutionLevel();
    UiRecord record;
    record.Set("name", monster.customName.empty() ? monster.speciesName : monster.customName);
    // Levels 0 and 1 both show age 1; from level 2 on the age is the level itself.
    record.Set("age", monster.evolutionLevel < kFirstAdultLevel ? kBabyAge : monster.evolutionLevel);
    // At the highest level the bar is full whatever the percentage says. Below it the value is one
    // more than the percentage: 0 gives 1 and 99 gives 100.
    record.Set("exp", atTop ? kFullPercent : monster.xpPercent + 1);
    record.Set("level_max", atTop ? GetLocalizedText(kLevelMaxText) : std::string());
    record.Set("race", monster.speciesName);
    record.Set("growth", GetGrowthName(monster.evolutionLevel));
    record.Set("growth_icon", monster.evolutionLevel);
    record.Set("type", GetElementName(monster.element));
    record.Set("type_name", elementText(monster.element));
    record.Set("type_icon", monster.element);
    record.Set("attack_rate", monster.attackRate);
    record.Set("attack_ratio", monster.attackRatio);
    record.Set("damage", FormatDamageText(monster.minimumDamage, monster.maximumDamage));
    record.Set("damage_ratio", GetInfoDamageRatio(monster));
    record.Set("health", monster.health);
    record.Set("health_ratio", GetHealthRatio(monster));
    record.Set("time", monster.remainingTime);
    record.Set("icon", monster.icon);
    return record;
}

void ShowMonsterInfo(const MonsterFigures& monster) {
    GameServices* game = GameServices::Get();
    Hud* shown = game ? game->GetHud() : nullptr;
    if (!shown) return;
    // A non-null Hud can only have come from a non-null game, so game needs no second test.
    const bool home = game->GetGameStateKind() == kHomeIslandState;
    CallWithRecord(shown->GetMovie(), kPanel, home ? "onMonsterContent" : "onVisitorContent", {},
                   MovieRecordOf(BuildMonsterInfoRecord(monster)));
}

int32_t GetVisitorGaugeFrame(int32_t current, int32_t total) {
    // Answered before the division, which a total of 0 would spoil.
    if (total == 0) return kFullPercent;
    // The division is done in float because an integer one would give 0 for any current below
    // total. 1 of 4 gives 0.25, then 25.
    return static_cast<int32_t>(static_cast<float>(current) / static_cast<float>(total) * kFullPercent);
}

void UpdateVisitorGauge(int32_t current, int32_t total, const std::string& timeText) {
    Hud* shown = GetGameHud();
    if (!shown) return;
    shown->GotoFrameAndStop(kVisitorGauge, GetVisitorGaugeFrame(current, total));
    shown->SetFieldText(kVisitorTime, timeText);
}

void SetSkipCost(int32_t amount) {
    if (Hud* shown = GetGameHud()) shown->SetFieldText(kSkipCost, UiValue(amount).ToText());
}

void UpdateMonsterWaitTime(int32_t remaining, int32_t total) {
    if (Hud* shown = GetGameHud())
        shown->CallMethodWith(kPanel, "updateWaitTime", {plume::ASValue(remaining), plume::ASValue(total)});
}

// Takes the mini shop away along with the gauges, where ShowCareGauge with an unknown need leaves
// it showing.
void HideCareGauges() {
    for (const char* gauge : kCareGauges)
        setVisible(gauge, false);
    setVisible(kMiniShop, false);
}

void ShowCareGauge(int32_t need) {
    Hud* shown = GetGameHud();
    if (!shown) return;
    // All gauges go first, so the one of the previous need does not stay beside the new one.
    for (const char* gauge : kCareGauges)
        shown->SetClipVisible(gauge, false);
    shown->SetClipVisible(kMiniShop, true);
    // A need such as -1 ends here with the mini shop visible and no gauge in it. The test also
    // guards the array index below.
    if (need < 0 || need >= kNeedCount) return;
    shown->SetClipVisible(kCareGauges[need], true);
    // The need's number is also the icon's frame argument: need 2 shows the exercise gauge and
    // sends the icon to 2.
    shown->GotoFrameAndStop(kCareIcon, need);
}

void ShowRenameField() {
    setVisible(kRenameClip, true);
}

void HideRenameField() {
    setVisible(kRenameClip, false);
}

void ShowQuitHighlight() {
    setVisible(kQuitHighlight, true);
}

void HideQuitHighlight() {
    setVisible(kQuitHighlight, false);
}

void FlashMonsterXpButton() {
    if (Hud* shown = GetGameHud()) shown->PlayLabel(kXpButton, "activated");
}
