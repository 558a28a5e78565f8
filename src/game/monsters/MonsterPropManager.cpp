/*
 * Makes the items that stand under eggs and carry babies, and tracks them in one map per kind,
 * keyed by monster. A stand is made at once, while a carrier waits in the queue until Update,
 * which also copies the transformation of each attach node to its monster so that the baby
 * follows. A carrier stays in its map while hidden; only an entry in attachNodes_ makes the
 * monster ride. Maps and queue hold counted references, so a monster entered here stays alive
 * until its entries are removed or Clear runs.
 */
#include "game/monsters/MonsterPropManager.h"

#include "core/constants/ConstantsTable.h"
#include "engine/scene/ColladaSceneLoader.h"
#include "engine/scene/RenderLayers.h"
#include "game/data/TemplateManagers.h"
#include "game/data/items/ItemInstance.h"
#include "game/data/items/ItemTemplate.h"
#include "game/monsters/MonsterInstance.h"
#include "game/monsters/MonsterScene.h"
#include "lumora/collada/RootSceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"
#include "twf/log/Log.h"

#include <algorithm>

namespace {

constexpr char kAttachNode[] = "baby_dummy";

// Null for no item and for an item without a model. The pointer is borrowed: the item holds the
// reference.
lumora::scene::ISceneNode* nodeOf(const boost::intrusive_ptr<ItemInstance>& item) {
    return item ? item->GetSceneNode().get() : nullptr;
}

} // namespace

MonsterPropManager::MonsterPropManager() = default;
MonsterPropManager::~MonsterPropManager() = default;

MonsterPropManager::ItemPtr MonsterPropManager::MakeProp(MonsterInstance& monster, const char* templateId,
                                                         int32_t layer) {
    const MonsterScene scene = MonsterScene::Current();
    lumora::scene::ISceneNode* node = monster.GetSceneNode().get();
    if (!node || !scene.items || !scene.loader || !scene.root) return nullptr;
    // Brings the absolute position up to date before it is read below.
    node->refreshAbsolutePosition(true);
    const lumora::core::vector3df at = node->getAbsolutePosition();
    lumora::core::matrix4 ground;
    // Only the height is dropped: a monster at (4, 2, 7) gets its prop at (4, 0, 7).
    ground.setTranslation(at.X, 0.0f, at.Z);
    const ItemPtr prop = scene.items->CreateInstance(templateId, ground);
    if (!prop) {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Monster prop %s: no such template\n",
                  templateId);
        return nullptr;
    }
    const std::string& path = prop->GetTemplate()->GetModelPath();
    const boost::intrusive_ptr<lumora::scene::ISceneNode> model(
        LoadColladaSceneWithLayers(*scene.loader, path.c_str(), layer));
    // A prop whose model does not load is still returned and tracked, so that its item can be
    // removed later; this is why the other methods check the node.
    if (model) {
        prop->SetSceneNode(model);
        scene.root->addChild(model);
    } else {
        twf::logf(twf::kStandardOutput, twf::LogSeverity::Warning, "Monster prop model %s: not loaded\n",
                  path.c_str());
    }
    return prop;
}

void MonsterPropManager::DropProp(const ItemPtr& prop) {
    if (!prop) return;
    // The caller's reference keeps the item, and through it the node, reachable after the manager
    // has let go of it.
    if (ItemManager* items = MonsterScene::Current().items) items->RemoveInstance(prop->GetName());
    if (lumora::scene::ISceneNode* node = nodeOf(prop)) node->remove();
}

void MonsterPropManager::CreateProp(MonsterInstance* monster) {
    const std::string templateId =
        ConstantsTable::GetInstance().Get(ConstantId::StandPropTemplate).GetString();
    if (const ItemPtr prop = MakeProp(*monster, templateId.c_str(), RenderLayered::kDefaultLayer))
        standProps_[monster] = prop;
}

void MonsterPropManager::RemoveProp(MonsterInstance* monster) {
    const auto found = standProps_.find(monster);
    if (found == standProps_.end()) return;
    // Copied before the erase, which destroys the reference held by the map entry.
    const ItemPtr prop = found->second;
    standProps_.erase(found);
    DropProp(prop);
}

void MonsterPropManager::QueueCarrierProp(MonsterInstance* monster) {
    queue_.emplace_back(monster);
}

void MonsterPropManager::RemoveCarrierProp(MonsterInstance* monster) {
    const auto queued = std::find(queue_.begin(), queue_.end(), MonsterPtr(monster));
    if (queued != queue_.end()) {
        // A request still waiting has no carrier yet, so dropping it from the queue is enough.
        queue_.erase(queued);
        return;
    }
    const auto found = carrierProps_.find(monster);
    if (found == carrierProps_.end()) return;
    // Must come before the erase, because detaching finds the carrier through its map entry.
    DetachFromCarrier(monster);
    const ItemPtr prop = found->second;
    carrierProps_.erase(found);
    DropProp(prop);
}

void MonsterPropManager::AttachToCarrier(MonsterInstance* monster) {
    const auto found = carrierProps_.find(monster);
    lumora::scene::ISceneNode* prop = found != carrierProps_.end() ? nodeOf(found->second) : nullptr;
    lumora::scene::ISceneNode* node = monster->GetSceneNode().get();
    if (!prop || !node) return;
    // The carrier comes to the monster, not the reverse, so the monster's position has to be
    // current here, and the carrier's is refreshed after the move for the attach node to be read
    // from.
    node->refreshAbsolutePosition(false);
    prop->setVisible(true);
    prop->setPosition(node->getAbsolutePosition());
    prop->refreshAbsolutePosition(true);
    // A carrier without its attach node carries nothing.
    if (const NodePtr attach = prop->getSceneNodeFromName(kAttachNode))
        attachNodes_[monster] = attach;
    else
        attachNodes_.erase(monster);
}

void MonsterPropManager::DetachFromCarrier(MonsterInstance* monster) {
    const auto found = carrierProps_.find(monster);
    lumora::scene::ISceneNode* prop = found != carrierProps_.end() ? nodeOf(found->second) : nullptr;
    if (prop) {
        prop->setVisible(false);
        if (lumora::scene::ISceneNode* node = monster->GetSceneNode().get()) {
            // The monster takes the carrier's own position, not that of the attach node, and loses
            // the rotation Update copied to it.
            node->setPosition(prop->getAbsolutePosition());
            node->setRotation(lumora::core::quaternion());
        }
    }
    // Without this, the next Update would pull the monster back onto the hidden carrier.
    attachNodes_.erase(monster);
}

MonsterPropManager::NodePtr MonsterPropManager::FindProp(MonsterInstance* monster) const {
    const auto found = carrierProps_.find(monster);
    return found != carrierProps_.end() ? NodePtr(nodeOf(found->second)) : nullptr;
}

namespace {

void setPropLayer(const std::map<MonsterPropManager::MonsterPtr, MonsterPropManager::ItemPtr>& props,
                  MonsterInstance* monster, int32_t layer) {
    const auto found = props.find(monster);
    if (found == props.end()) return;
    if (lumora::scene::ISceneNode* node = nodeOf(found->second)) SetRenderLayerOfMeshes(*node, layer);
}

} // namespace

void MonsterPropManager::SetStandPropLayer(MonsterInstance* monster, int32_t layer) {
    setPropLayer(standProps_, monster, layer);
}

void MonsterPropManager::SetCarrierPropLayer(MonsterInstance* monster, int32_t layer) {
    setPropLayer(carrierProps_, monster, layer);
}

void MonsterPropManager::Update() {
    const std::string templateId =
        ConstantsTable::GetInstance().Get(ConstantId::CarrierPropTemplate).GetString();
    std::vector<MonsterPtr> queued;
    // The requests move to a local list, which empties the queue and leaves the loop unaffected by
    // requests added while it runs; those wait for the next Update.
    queued.swap(queue_);
    for (const MonsterPtr& monster : queued) {
        lumora::scene::ISceneNode* node = monster->GetSceneNode().get();
        if (!node) continue;
        // The carrier is loaded into the layer of the monster's skinned mesh, so both are drawn in
        // the same one.
        const ItemPtr prop = MakeProp(*monster, templateId.c_str(), GetRenderLayerOfSkinnedMesh(*node));
        if (!prop) continue;
        if (lumora::scene::ISceneNode* model = nodeOf(prop)) model->setPosition(node->getAbsolutePosition());
        // Entered before attaching, since AttachToCarrier looks the carrier up in this map.
        carrierProps_[monster] = prop;
        AttachToCarrier(monster.get());
    }
    // Runs after the queue, so a carrier made in this call already carries its monster. The
    // monster is not a child of the carrier in the scene, so its transformation has to be copied
    // anew on each Update.
    for (const auto& [monster, attach] : attachNodes_)
        if (monster->GetSceneNode())
            monster->GetSceneNode()->setAbsoluteTransformation(attach->getAbsoluteTransformation());
}

void MonsterPropManager::Clear() {
    standProps_.clear();
    carrierProps_.clear();
    attachNodes_.clear();
    // Waiting requests go as well, or the next Update would make carriers for monsters of the
    // state that ended.
    queue_.clear();
}
