// The fight slots as the battlefield shows them: the selector, the free-slot markers, the HUD cards
// and the named spots of each slot.
#include "game/scriptedmodes/combat/CombatMode.h"

#include "core/constants/ConstantsTable.h"
#include "core/services/GameServices.h"
#include "engine/ui/Hud.h"
#include "engine/ui/SwfAnimContainer.h"
#include "game/data/battlefield/BattlefieldInstance.h"
#include "game/monsters/IslandMonsters.h"
#include "lumora/scene/ISceneNode.h"
#include "plume/fx/FlashFX.h"

#include <algorithm>
#include <string>

namespace {

constexpr char kCardTemplate[] = "swfanim_monsterinfo";
constexpr int32_t kCardPoolGrowth = 1;
constexpr int32_t kCardType = 2;
constexpr size_t kSpotNameLength = 63;
constexpr char kNumberField[] = "%d";

// The format's number field replaced by the number, cut to the longest name; the format is data, so
// it is never handed to printf.
std::string SpotName(const std::string& format, int32_t number) {
    // Only the first number field is replaced: "spawn_%d" with 2 becomes "spawn_2". A format
    // without the field comes back unchanged, apart from the length cut.
    std::string name = format;
    const size_t field = name.find(kNumberField);
    // The size of the array includes the terminating zero, so one is taken off to replace just the
    // two characters of the field.
    if (field != std::string::npos) name.replace(field, sizeof(kNumberField) - 1, std::to_string(number));
    return name.substr(0, kSpotNameLength);
}

ConstantId FormatOfSpot(CombatBattlefield::Spot spot) {
    switch (spot) {
    case CombatBattlefield::Spot::PlayerFight:
        return ConstantId::PlayerFightSpotFormat;
    case CombatBattlefield::Spot::EnemyFight:
        return ConstantId::EnemyFightSpotFormat;
    case CombatBattlefield::Spot::PlayerSpawn:
        return ConstantId::PlayerSpawnSpotFormat;
    case CombatBattlefield::Spot::EnemySpawn:
        return ConstantId::EnemySpawnSpotFormat;
    }
    // Reached only by a value outside the four cases above.
    return ConstantId::PlayerSpawnSpotFormat;
}

void Hide(const boost::intrusive_ptr<lumora::scene::ISceneNode>& marker) {
    if (marker) marker->setVisible(false);
}

// The marker stands on the spot and is shown; false when either is missing.
bool PlaceOn(const boost::intrusive_ptr<lumora::scene::ISceneNode>& marker, lumora::scene::ISceneNode* spot) {
    if (!marker || !spot) return false;
    spot->addChild(marker);
    marker->setVisible(true);
    return true;
}

} // namespace

// A slot out of range counts as not filled, so callers that look for free slots must bound the
// index themselves.
bool CombatMode::IsSlotFilled(int32_t slot) const {
    return slot >= 0 && size_t(slot) < slotFilled_.size() && slotFilled_[size_t(slot)];
}

// Filling and emptying both make the slot the selected one. The markers are not redrawn here;
// RefreshSlotMarkers does that and moves the selection on if the slot is filled. A slot out of
// range changes nothing.
void CombatMode::SetSlotFilled(int32_t slot, bool filled) {
    if (slot < 0 || size_t(slot) >= slotFilled_.size()) return;
    slotFilled_[size_t(slot)] = filled;
    selectedSlot_ = slot;
}

// Returns how many free-slot markers were placed, without the selector. With three fights and slot
// 0 both filled and selected, the selection moves to slot 1, the selector goes there, one marker
// goes to slot 2 and the result is 1.
int32_t CombatMode::RefreshSlotMarkers(int32_t fightCount) {
    Hide(selector_);
    for (const NodePtr& marker : freeSlotMarkers_)
        Hide(marker);
    // Keeps the loops below within slotFilled_ when the fight count is larger.
    const int32_t count = std::min(fightCount, int32_t(slotFilled_.size()));
    // A selection that is still free is kept; a filled one gives way to the lowest free slot. When
    // all are filled it stays where it is, and the selector remains hidden.
    if (IsSlotFilled(selectedSlot_)) {
        for (int32_t slot = 0; slot < count; ++slot)
            if (!IsSlotFilled(slot)) {
                selectedSlot_ = slot;
                break;
            }
    }
    if (!IsSlotFilled(selectedSlot_)) PlaceOn(selector_, PlayerSpawnSpotOfSlot(selectedSlot_));
    int32_t placed = 0;
    for (int32_t slot = 0; slot < count && placed < kFreeSlotMarkers; ++slot) {
        if (IsSlotFilled(slot) || slot == selectedSlot_) continue;
        // The marker index advances only on success, so a slot without a spot on the battlefield
        // leaves its marker for the next free slot.
        if (PlaceOn(freeSlotMarkers_[size_t(placed)], PlayerSpawnSpotOfSlot(slot))) ++placed;
    }
    return placed;
}

void CombatMode::CreateSlotMarkers() {
    const ConstantsTable& constants = ConstantsTable::GetInstance();
    selector_ = LoadScene(constants.Get(ConstantId::SelectorScene).GetString());
    for (NodePtr& marker : freeSlotMarkers_)
        marker = LoadScene(constants.Get(ConstantId::FreeSlotMarkerScene).GetString());
    // The selector and the free-slot markers share one id, so the id alone does not tell which
    // slot a marker stands on.
    if (selector_) selector_->setID(kPickSlotMarker);
    for (const NodePtr& marker : freeSlotMarkers_)
        if (marker) marker->setID(kPickSlotMarker);
    // The scenes must be loaded first, as this call both hides the markers and puts the needed
    // ones on their spots.
    RefreshSlotMarkers(machine_.GetFightCount());
}

void CombatMode::RemoveSlotMarkers() {
    if (selector_) selector_->remove();
    // Dropping the reference lets later refreshes run without markers, since Hide and PlaceOn
    // accept null.
    selector_ = nullptr;
    for (NodePtr& marker : freeSlotMarkers_) {
        if (marker) marker->remove();
        marker = nullptr;
    }
}

SwfAnim* CombatMode::GetSlotCard(int32_t slot) const {
    return slot >= 0 && size_t(slot) < slotCards_.size() ? slotCards_[size_t(slot)] : nullptr;
}

// Gives null without a HUD or when no card could be acquired. The card's texts and visibility are
// all set here, so nothing depends on the state in which the pool hands it over; ShowSlotMarker
// makes it visible later.
SwfAnim* CombatMode::CreateSlotCard() const {
    Hud* hud = game_.GetHud();
    SwfAnim* card = hud ? hud->GetAnims().Acquire(kCardTemplate, hud->GetMovie(), kCardPoolGrowth) : nullptr;
    if (!card) return nullptr;
    card->BindText("tf");
    card->BindSecondText("tf2");
    card->BindBar("blue_health", "bg");
    card->BindIcon("icon", "icon.icon_to_switch");
    card->SetIconImage(ConstantsTable::GetInstance().Get(ConstantId::SlotCardIcon).GetString().c_str());
    card->SetBarVisible(false);
    card->SetIconVisible(false);
    card->SetVisible(false);
    card->SetText(std::string());
    card->SetSecondText(std::string());
    card->SetType(kCardType);
    return card;
}

void CombatMode::ReleaseSlotCards() {
    Hud* hud = game_.GetHud();
    for (SwfAnim*& card : slotCards_) {
        if (card && hud) hud->GetAnims().Release(card);
        // Cleared even without a HUD, so GetSlotCard cannot return a card that has gone back to
        // the pool.
        card = nullptr;
    }
}

void CombatMode::ShowSlotMarker(int32_t slot, const std::string& copyId) {
    SwfAnim* card = GetSlotCard(slot);
    lumora::scene::ISceneNode* spot = PlayerSpawnSpotOfSlot(slot);
    if (!card || !spot) return;
    card->SetId(copyId);
    const lumora::core::vector3df offset(ConstantFloat(ConstantId::SlotCardOffsetX),
                                         ConstantFloat(ConstantId::SlotCardOffsetY),
                                         ConstantFloat(ConstantId::SlotCardOffsetZ));
    lumora::core::vector2di screen;
    // The spot is projected once per call, so the card keeps this screen position until the method
    // is called again.
    game_.WorldToScreen(screen, spot->getAbsolutePosition() + offset);
    card->SetScreenPosition(screen.X, screen.Y);
    card->SetIconVisible(true);
    card->SetVisible(true);
}

void CombatMode::HideSlotMarker(int32_t slot) {
    if (SwfAnim* card = GetSlotCard(slot)) card->SetVisible(false);
}

void CombatMode::HideSlotMarkers() {
    // Slots beyond the card list do no harm, as GetSlotCard gives null for them.
    for (int32_t slot = 0; slot < machine_.GetFightCount(); ++slot)
        HideSlotMarker(slot);
}

lumora::scene::ISceneNode* CombatMode::GetSpot(Spot spot, int32_t hudIndex) const {
    lumora::scene::ISceneNode* field = battlefield_ ? battlefield_->GetSceneNodeRef().get() : nullptr;
    const std::string& format = ConstantsTable::GetInstance().Get(FormatOfSpot(spot)).GetString();
    if (!field || format.empty()) return nullptr;
    // Spot names count from 1 while HUD indexes count from 0, so index 0 looks up number 1. The
    // pointer returned is borrowed and does not keep the node alive.
    return field->getSceneNodeFromName(SpotName(format, hudIndex + 1).c_str()).get();
}

lumora::scene::ISceneNode* CombatMode::PlayerSpawnSpotOfSlot(int32_t slot) const {
    // The slot passes through the HUD order first: with two fights, slot 0 has index 1 and so
    // stands on spot number 2, and slot 1 on number 3.
    return GetSpot(Spot::PlayerSpawn, machine_.HudIndexOfSlot(slot));
}

std::string CombatMode::SpawnMonster(const std::string& templateId, uint32_t level,
                                     const lumora::core::matrix4& transform, float yawDegrees,
                                     int32_t spawnKind) {
    std::string id;
    // Only the position is taken from the transform; the facing comes from yawDegrees. The spawn
    // call is qualified with the global scope because this method's own name would otherwise hide
    // it.
    const lumora::core::vector3df at = transform.getTranslation();
    ::SpawnMonster(id, templateId, int32_t(level), at.X, at.Y, at.Z, yawDegrees, spawnKind);
    return id;
}
