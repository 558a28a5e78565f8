#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <vector>

class ItemInstance;
class MonsterInstance;

namespace lumora {
namespace scene {
class ISceneNode;
}
} // namespace lumora

// The props that belong to one monster: the stand an egg rests on and the carrier a baby rides in.
// One for the whole program, made on first use; the gameplay states empty it when they end.
class MonsterPropManager {
public:
    using MonsterPtr = boost::intrusive_ptr<MonsterInstance>;
    using ItemPtr = boost::intrusive_ptr<ItemInstance>;
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    static MonsterPropManager& GetInstance();

    // A stand item on the ground under the monster, its model in the scene.
    void CreateProp(MonsterInstance* monster);
    void RemoveProp(MonsterInstance* monster);
    // The carrier is made on the next Update.
    void QueueCarrierProp(MonsterInstance* monster);
    // Cancels a queued request, or takes the monster out of its carrier and removes the carrier.
    void RemoveCarrierProp(MonsterInstance* monster);
    // The monster follows the carrier's "baby_dummy" node, the carrier shown at the monster's place.
    void AttachToCarrier(MonsterInstance* monster);
    // The carrier hides and stays for a later attach; the monster stands upright where it was.
    void DetachFromCarrier(MonsterInstance* monster);
    // The node of the monster's carrier, or none.
    NodePtr FindProp(MonsterInstance* monster) const;
    void SetStandPropLayer(MonsterInstance* monster, int32_t layer);
    void SetCarrierPropLayer(MonsterInstance* monster, int32_t layer);
    // Makes the queued carriers, then moves every attached monster to its carrier's node.
    void Update();
    // Forgets every prop without touching the items or their nodes.
    void Clear();

    const std::map<MonsterPtr, ItemPtr>& GetStandProps() const { return standProps_; }
    const std::map<MonsterPtr, ItemPtr>& GetCarrierProps() const { return carrierProps_; }
    const std::vector<MonsterPtr>& GetQueue() const { return queue_; }

private:
    // An item of the template at the ground under the monster, with its model loaded at the layer;
    // none when the template or the scene is missing.
    ItemPtr MakeProp(MonsterInstance& monster, const char* templateId, int32_t layer);
    // Takes the prop's item out of the item manager and its node out of the scene.
    static void DropProp(const ItemPtr& prop);

    std::map<MonsterPtr, ItemPtr> standProps_;
    std::map<MonsterPtr, ItemPtr> carrierProps_;
    std::map<MonsterPtr, NodePtr> attachNodes_;
    std::vector<MonsterPtr> queue_;
};
