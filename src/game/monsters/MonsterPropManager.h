#pragma once

#include "game/monsters/MonsterProps.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <vector>

class ItemInstance;

// The props that belong to one monster: the stand an egg rests on and the carrier a baby rides in.
// The Game holds it for the whole run; the gameplay states empty it when they end.
class MonsterPropManager : public MonsterProps {
public:
    using MonsterPtr = boost::intrusive_ptr<MonsterInstance>;
    using ItemPtr = boost::intrusive_ptr<ItemInstance>;

    // Out of line, so that its holders need not know the monsters and items.
    MonsterPropManager();
    ~MonsterPropManager();

    void CreateProp(MonsterInstance* monster) override;
    void RemoveProp(MonsterInstance* monster) override;
    void QueueCarrierProp(MonsterInstance* monster) override;
    void RemoveCarrierProp(MonsterInstance* monster) override;
    void AttachToCarrier(MonsterInstance* monster) override;
    void DetachFromCarrier(MonsterInstance* monster) override;
    NodePtr FindProp(MonsterInstance* monster) const override;
    void SetStandPropLayer(MonsterInstance* monster, int32_t layer) override;
    void SetCarrierPropLayer(MonsterInstance* monster, int32_t layer) override;
    void Update() override;
    void Clear() override;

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
