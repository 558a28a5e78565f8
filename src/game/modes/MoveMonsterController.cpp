/*
 * Carries one monster over the world grid and settles it in a habitat slot, on a free ground cell,
 * or back where it started. PickUp comes first, because it records the start position and home
 * slot that SendBack relies on. DragTo then moves the node under the scene root and switches
 * between slot markers and ground markers. Drop picks one of the three outcomes, and OnDragEnd
 * reports the move and clears the drag's state. A monster on the ground is marked by
 * GSF_MONSTER_HERE on its cell, one in a habitat by being a child of the slot node.
 */
#include "game/modes/MoveMonsterController.h"

#include "core/audio/AudioEvent.h"
#include "core/constants/ConstantsTable.h"
#include "core/events/RequirementEvent.h"
#include "core/events/RequirementIds.h"
#include "core/services/GameServices.h"
#include "core/services/GameStateKind.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/GameRootSceneNode.h"
#include "engine/scene/SceneNodes.h"
#include "game/data/ManagerRegistry.h"
#include "game/data/TemplateManagers.h"
#include "game/data/WorldEffects.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/data/world/WorldGrid.h"
#include "game/modes/GameMode.h"
#include "game/monsters/MonsterEvent.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterTemplate.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/math/Vector4d.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <array>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kSlotAnimationGroup = 1;
// Both the size of the effect table in CelebrateMatch and the bound its index is checked against.
constexpr int32_t kElementCount = 4;
constexpr char kSelectionColor[] = "SelectionColor";

void playSound(const char* name) {
    core::audio::AudioEvent(name).Post();
}

// Gates the cell-change sounds. Without game services it answers false, so they stay silent.
bool movingAtHome() {
    GameServices* game = GameServices::Get();
    return game && game->GetGameStateKind() == kHomeIslandState;
}

boost::intrusive_ptr<lumora::scene::ISceneNode> loadMarker(ConstantId model) {
    GameServices* game = GameServices::Get();
    const std::string& path = ConstantsTable::GetInstance().Get(model).GetString();
    boost::intrusive_ptr<lumora::scene::ISceneNode> marker(
        game ? LoadColladaScene(game->GetSceneLoader(), path.c_str()).get() : nullptr);
    // An empty node stands in for a model that did not load, so the controller can move, show and
    // remove markers without null checks.
    if (!marker) marker = MakeEmptyNode();
    if (lumora::scene::ISceneNode* root = SceneRoot()) root->addChild(marker);
    return marker;
}

// The absolute transformation is refreshed at once, so the marker's world position is right before
// the next scene update.
void moveTo(lumora::scene::ISceneNode& node, const lumora::core::vector3df& position) {
    node.setPosition(position);
    node.updateAbsoluteTransformation();
}

// Returns a reference, so the fallback for a monster without a template is a static string that
// outlives the call.
const std::string& movedTemplateId(const MonsterInstance& monster) {
    static const std::string none;
    return monster.GetTemplate() ? monster.GetTemplate()->GetName() : none;
}

void setSlotAnimationGroup(MonsterInstance& monster, bool included) {
    const std::shared_ptr<AnimationPlayer> player = monster.GetAnimationPlayer();
    if (!player) return;
    if (included)
        player->GetController()->EnableChoice(kSlotAnimationGroup);
    else
        player->GetController()->DisableChoice(kSlotAnimationGroup);
}

} // namespace

MoveMonsterController::MoveMonsterController(lumora::scene::CSceneCollider* collider, WorldGrid* grid,
                                             LandTileMap* tiles)
    : GridInteractionController(collider, grid, tiles),
      invalidMarker_(loadMarker(ConstantId::InvalidCellMarkerModel)),
      validMarker_(loadMarker(ConstantId::ValidCellMarkerModel)),
      chosenSlotMarker_(loadMarker(ConstantId::ChosenSlotMarkerModel)) {
    invalidMarker_->setVisible(false);
    validMarker_->setVisible(false);
}

MoveMonsterController::~MoveMonsterController() {
    if (monster_) monster_->ClearDragStart();
    // The markers were added to the scene root, which holds on to them as children. Dropping the
    // pointers here would not take them out of the scene.
    for (const NodePtr& marker : {invalidMarker_, validMarker_, chosenSlotMarker_})
        marker->remove();
    for (const auto& entry : slotMarkers_)
        entry.second->remove();
}

// Null when nothing is held or the held monster has no node. PickUp, DragTo and Drop check for
// that; the helpers that Drop calls to place the monster rely on its check.
lumora::scene::ISceneNode* MoveMonsterController::MonsterNode() const {
    return monster_ ? monster_->GetSceneNode().get() : nullptr;
}

// Starts a drag, ending the drag mark of a monster still held. A monster without a scene node
// cannot be dragged, so it is let go again and later calls do nothing.
void MoveMonsterController::PickUp(MonsterInstance* monster) {
    if (monster_) monster_->ClearDragStart();
    monster_ = monster;
    lumora::scene::ISceneNode* node = MonsterNode();
    if (!node) {
        monster_.reset();
        return;
    }
    TakeIslandBounds();
    SetStaticSkinningOfRootNodes(true);
    UpdateTree(*node);
    startPosition_ = node->getAbsolutePosition();
    monster_->SetDragStart(startPosition_);
    // Has to be read before the DragTo at the end, which hangs the node under the scene root and
    // so loses the slot it came from.
    if (monster->GetHabitat()) homeSlot_ = node->getParent();
    // For a monster standing on the ground, the DragTo below then sees no change of cell and plays
    // no feedback sound.
    lastCell_ = GetCell(node->getAbsolutePosition());
    // Frees the start cell so the monster does not block itself there. SendBack sets the flag
    // again if the drop fails.
    GetCell(startPosition_)->SetStateFlag(GSF_MONSTER_HERE, false);
    playSound("EVT_MOVE_MONSTER_PICKUP");
    DragTo(startPosition_);
}

void MoveMonsterController::DragTo(const lumora::core::vector3df& point) {
    lumora::scene::ISceneNode* node = MonsterNode();
    if (!node) return;
    const ItemPtr habitat = FindHabitatAt(point);
    if (habitat) {
        ShowHabitatSlots(*habitat, point);
        validMarker_->setVisible(false);
        invalidMarker_->setVisible(false);
        // Only a change of habitat touches the materials. The old one is switched off first,
        // because that call works on highlighted_ and also clears it.
        if (habitat != highlighted_) {
            SetHabitatHighlight(false);
            highlighted_ = habitat;
            SetHabitatHighlight(true);
        }
    } else {
        HideSlotMarkers();
        UpdateGroundFeedback();
        SetHabitatHighlight(false);
    }
    lumora::scene::ISceneNode* root = SceneRoot();
    // Under the root the local position is taken as a world position, which is what the point is.
    // A node left under its slot would be offset by that slot.
    if (root && node->getParent() != root) root->addChild(node);
    node->setPosition(point);
    UpdateTree(*node);
}

// Finds the habitat whose footprint covers the point's cell. Each footprint cell is turned by the
// habitat's yaw, added to its world position and looked up in the grid; a match is the same cell
// object, not a near position. Habitats without a node, template or slots are passed over, so
// callers may use the template of the result unchecked.
MoveMonsterController::ItemPtr
MoveMonsterController::FindHabitatAt(const lumora::core::vector3df& point) const {
    const GridCell* cell = GetCell(point);
    GameServices* game = GameServices::Get();
    // The cell flag is a cheap way out, sparing the walk over every habitat's footprint for open
    // ground.
    if (!cell->HasStateFlag(GSF_COVERED_BY_HABITAT) || !game) return nullptr;
    const auto items = game->GetManagers().GetItemManager();
    if (!items) return nullptr;
    for (const ItemPtr& habitat : items->GetHabitats()) {
        lumora::scene::ISceneNode* node = habitat->GetSceneNode().get();
        if (!node || !habitat->GetTemplate() || FindHabitatSlots(node).empty()) continue;
        const WorldGrid& footprint = habitat->GetTemplate()->GetLayout();
        const float yaw = habitat->GetYaw();
        for (const auto& entry : footprint.GetCells()) {
            const lumora::core::vector3df at =
                node->getAbsolutePosition() +
                footprint.CellOffsetToLocal(entry.first.first, entry.first.second, yaw);
            if (GetCell(at) == cell) return habitat;
        }
    }
    return nullptr;
}

// A slot is free when it has no children, or when its occupant is the held monster itself. A
// habitat without slots has no room.
bool MoveMonsterController::HasRoomFor(const ItemInstance& habitat) const {
    lumora::scene::ISceneNode* node = MonsterNode();
    for (const NodePtr& slot : FindHabitatSlots(habitat.GetSceneNode().get()))
        if (slot->getChildren().empty() || (node && node->getParent() == slot.get())) return true;
    return false;
}

// Picks the nearest free slot within reach of the point, or null. Distances stay squared, so the
// limit is squared too; a slot exactly at the limit is out, and of two equally near slots the
// first wins.
MoveMonsterController::NodePtr MoveMonsterController::ChooseSlot(const ItemInstance& habitat,
                                                                 const lumora::core::vector3df& point) const {
    lumora::scene::ISceneNode* node = MonsterNode();
    NodePtr best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const NodePtr& slot : FindHabitatSlots(habitat.GetSceneNode().get())) {
        if (!slot->getChildren().empty() && !(node && node->getParent() == slot.get())) continue;
        slot->updateAbsoluteTransformation();
        lumora::core::vector3df at = slot->getAbsolutePosition();
        // Leaves the slot's height out of the distance. With the point at (0, 0, 0), a slot at (3,
        // 2, 4) gives 9 + 16 = 25 instead of 29.
        at.Y = 0.0f;
        const lumora::core::vector3df d = at - point;
        const float distance = d.X * d.X + d.Y * d.Y + d.Z * d.Z;
        if (distance < kSlotReachSquared && distance < bestDistance) {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}

// Markers are loaded the first time an index is asked for and then reused for whichever habitat is
// under the drag.
MoveMonsterController::NodePtr MoveMonsterController::SlotMarker(int32_t index) {
    NodePtr& marker = slotMarkers_[index];
    if (!marker) marker = loadMarker(ConstantId::SlotMarkerModel);
    return marker;
}

void MoveMonsterController::ShowHabitatSlots(const ItemInstance& habitat,
                                             const lumora::core::vector3df& point) {
    const SlotList slots = FindHabitatSlots(habitat.GetSceneNode().get());
    if (slots.empty()) return;
    const NodePtr chosen = ChooseSlot(habitat, point);
    if (chosen) {
        const GridCell* cell = GetCell(chosen->getAbsolutePosition());
        if (cell != lastCell_ && movingAtHome()) playSound("EVT_MOVE_MONSTER_GREEN");
        lastCell_ = cell;
    } else if (lastCell_) {
        playSound("EVT_MOVE_MONSTER_RED");
        lastCell_ = nullptr;
    }
    int32_t index = 0;
    for (const NodePtr& slot : slots) {
        // The index advances only for slots that are not chosen. With three slots and the second
        // chosen, the markers used are 0, the chosen one, then 1.
        const NodePtr marker = slot == chosen ? chosenSlotMarker_ : SlotMarker(index++);
        moveTo(*marker, slot->getAbsolutePosition());
        marker->setVisible(true);
    }
}

void MoveMonsterController::HideSlotMarkers() {
    for (const auto& entry : slotMarkers_)
        entry.second->setVisible(false);
    chosenSlotMarker_->setVisible(false);
}

bool MoveMonsterController::CanStandAt(const lumora::core::vector3df& position) const {
    const GridCell* cell = GetCell(position);
    return cell->HasStateFlag(GSF_MONSTER_FREE) && !cell->HasStateFlag(GSF_MONSTER_HERE) &&
           !IsCellLocked(position);
}

void MoveMonsterController::UpdateGroundFeedback() {
    const lumora::core::vector3df at = MonsterNode()->getPosition();
    // X and Z snap to the cell, while the height is cut towards zero, so 2.7 becomes 2 and -1.6
    // becomes -1.
    const lumora::core::vector3df cellPosition(float(WorldGrid::RoundToCell(at.X)), std::trunc(at.Y),
                                               float(WorldGrid::RoundToCell(at.Z)));
    moveTo(*validMarker_, cellPosition);
    moveTo(*invalidMarker_, cellPosition);
    const bool standable = CanStandAt(at);
    validMarker_->setVisible(standable);
    invalidMarker_->setVisible(!standable);
    const GridCell* cell = GetCell(at);
    // Sounds play on entering a new cell, not on each move within one. Red is held back where the
    // cell belongs to a habitat.
    if (cell != lastCell_ && movingAtHome()) {
        if (standable)
            playSound("EVT_MOVE_MONSTER_GREEN");
        else if (!FindHabitatAt(cellPosition))
            playSound("EVT_MOVE_MONSTER_RED");
    }
    lastCell_ = cell;
}

// The cell decides which habitat or ground is meant, while the finer point decides which slot. A
// full habitat sends the monster back; it is not tried as open ground.
void MoveMonsterController::Drop(const lumora::core::vector3df& cell, const lumora::core::vector3df& point) {
    lumora::scene::ISceneNode* node = MonsterNode();
    if (!node) return;
    targetHabitat_ = FindHabitatAt(cell);
    if (targetHabitat_ && HasRoomFor(*targetHabitat_)) {
        ShowHabitatSlots(*targetHabitat_, point);
        // No slot within reach counts as no room.
        if (const NodePtr slot = ChooseSlot(*targetHabitat_, point))
            PutInSlot(slot, targetHabitat_);
        else
            SendBack();
    } else if (targetHabitat_ || !CanStandAt(cell)) {
        SendBack();
    } else {
        PutOnGround(cell);
    }
    UpdateTree(*node);
    SetHabitatHighlight(false);
}

// Expects a held monster with a node, and a habitat with a template, as FindHabitatAt returns.
void MoveMonsterController::PutInSlot(const NodePtr& slot, const ItemPtr& habitat) {
    lumora::scene::ISceneNode* node = MonsterNode();
    // Position and rotation become relative to the slot once it is the parent, so zero and
    // identity put the monster exactly on it.
    node->setPosition(lumora::core::vector3df(0, 0, 0));
    node->setRotation(lumora::core::quaternion());
    slot->addChild(node);
    monster_->SetHabitat(habitat);
    GetCell(startPosition_)->SetStateFlag(GSF_MONSTER_HERE, false);
    const bool matched = monster_->GetTemplate() &&
                         habitat->GetTemplate()->HousesElement(monster_->GetTemplate()->GetElementType());
    // A match implies that the monster has a template, which CelebrateMatch uses without checking.
    if (matched) CelebrateMatch();
    GameServices* game = GameServices::Get();
    GameMode* mode = game ? game->GetGameMode() : nullptr;
    if (mode && mode->IsLoaded()) SetStaticSkinningOfRootNodes(false);
    setSlotAnimationGroup(*monster_, !IsSecondSlotKind(*slot));
    playSound(matched ? "EVT_MOVE_MONSTER_MATCHED" : "EVT_MOVE_MONSTER_SUCCESS");
    RequirementEvent::Send(kMonsterPlacedRequirement, movedTemplateId(*monster_));
}

// The monster's habitat link needs no repair, because only PutInSlot and PutOnGround change it. A
// monster from the ground gets back the cell flag that PickUp cleared.
void MoveMonsterController::SendBack() {
    lumora::scene::ISceneNode* node = MonsterNode();
    if (homeSlot_) {
        node->setPosition(lumora::core::vector3df(0, 0, 0));
        node->setRotation(lumora::core::quaternion());
        homeSlot_->addChild(node);
    } else {
        node->setPosition(startPosition_);
        GetCell(startPosition_)->SetStateFlag(GSF_MONSTER_HERE, true);
    }
    playSound("EVT_MOVE_MONSTER_FAIL");
}

void MoveMonsterController::PutOnGround(const lumora::core::vector3df& cell) {
    monster_->ClearHabitat();
    DragTo(cell);
    // Clear before set: when the monster is put down on its start cell both lines touch the same
    // cell, and the other order would leave it marked as empty.
    GetCell(startPosition_)->SetStateFlag(GSF_MONSTER_HERE, false);
    GetCell(cell)->SetStateFlag(GSF_MONSTER_HERE, true);
    monster_->FaceRandomDirection();
    playSound("EVT_MOVE_MONSTER_SUCCESS");
    setSlotAnimationGroup(*monster_, true);
    RequirementEvent::Send(kMonsterPlacedRequirement, movedTemplateId(*monster_));
}

void MoveMonsterController::CelebrateMatch() {
    // Filled from the constants on the first match and kept, with the element type as index.
    static std::array<std::string, kElementCount> elementFx = [] {
        const ConstantsTable& constants = ConstantsTable::GetInstance();
        return std::array<std::string, kElementCount>{constants.Get(ConstantId::ElementFx0).GetString(),
                                                      constants.Get(ConstantId::ElementFx1).GetString(),
                                                      constants.Get(ConstantId::ElementFx2).GetString(),
                                                      constants.Get(ConstantId::ElementFx3).GetString()};
    }();
    if (const std::shared_ptr<AnimationPlayer> player = monster_->GetAnimationPlayer())
        player->Play(ANIM_HAPPY, false, 1.0f);
    GameServices* game = GameServices::Get();
    if (!game) return;
    WorldEffects& fx = game->GetEffects();
    const uint32_t element = monster_->GetTemplate()->GetElementType();
    // Types 0 to 3 have an effect of their own. A higher one skips this and still gets the shared
    // effect below.
    if (element < uint32_t(kElementCount)) fx.SpawnAtNode(elementFx[element], monster_->GetSceneNode());
    fx.SpawnAtNode(ConstantsTable::GetInstance().Get(ConstantId::PokeFx).GetString(),
                   monster_->GetSceneNode());
}

// Changes only the alpha of the selection colour, reading the current value first so the other
// components survive. Switching off also forgets the habitat, even when the constant disables the
// visible effect.
void MoveMonsterController::SetHabitatHighlight(bool on) {
    if (!highlighted_) return;
    if (ConstantFloat(ConstantId::HabitatHighlightEnabled) != 0.0f) {
        lumora::scene::ISceneNode* node = highlighted_->GetSceneNode().get();
        const boost::intrusive_ptr<lumora::video::CMaterial> material = node ? node->getMaterial(0) : nullptr;
        const lumora::video::CMaterialRenderer* renderer = material ? material->getRenderer() : nullptr;
        const uint16_t id = renderer ? renderer->getParameterID(kSelectionColor, 0) : 0xFFFF;
        lumora::core::vector4df colour;
        if (renderer && material->getParameter(id, 0, colour)) {
            colour.W = on ? ConstantFloat(ConstantId::HabitatHighlightAlpha) : 0.0f;
            material->setParameter(id, 0, colour);
        }
    }
    if (!on) highlighted_.reset();
}

// The events go out first, while the monster and target habitat are still held.
void MoveMonsterController::OnDragEnd() {
    if (monster_) {
        MonsterEvent::Send(monster_.get(), MonsterEvent::MOVED);
        // Drop sets the target even when the habitat was full or no slot was in reach, so this
        // requirement counts a drop near a habitat, not a successful placement.
        if (targetHabitat_) {
            RequirementEvent event(kNearHabitatRequirement, movedTemplateId(*monster_),
                                   targetHabitat_->GetTemplate()->GetName());
            event.Send();
        }
    }
    validMarker_->setVisible(false);
    invalidMarker_->setVisible(false);
    HideSlotMarkers();
    if (monster_) monster_->ClearDragStart();
    monster_.reset();
    targetHabitat_.reset();
    homeSlot_.reset();
}

void MoveMonsterController::Update() {
    // OnDragEnd lets go of the monster, so the view does not follow the edges between drags.
    if (monster_) FollowEdgeScroll();
}
