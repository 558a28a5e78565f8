#pragma once

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

class MonsterInstance;

namespace lumora {
namespace scene {
class ISceneNode;
}
} // namespace lumora

// The props that belong to one monster as the monsters, their behaviours and the modes drive them:
// the stand an egg rests on and the carrier a baby rides in.
class MonsterProps {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // A stand item on the ground under the monster, its model in the scene.
    virtual void CreateProp(MonsterInstance* monster) = 0;
    virtual void RemoveProp(MonsterInstance* monster) = 0;
    // The carrier is made on the next Update.
    virtual void QueueCarrierProp(MonsterInstance* monster) = 0;
    // Cancels a queued request, or takes the monster out of its carrier and removes the carrier.
    virtual void RemoveCarrierProp(MonsterInstance* monster) = 0;
    // The monster follows the carrier's "baby_dummy" node, the carrier shown at the monster's place.
    virtual void AttachToCarrier(MonsterInstance* monster) = 0;
    // The carrier hides and stays for a later attach; the monster stands upright where it was.
    virtual void DetachFromCarrier(MonsterInstance* monster) = 0;
    // The node of the monster's carrier, or none.
    virtual NodePtr FindProp(MonsterInstance* monster) const = 0;
    virtual void SetStandPropLayer(MonsterInstance* monster, int32_t layer) = 0;
    virtual void SetCarrierPropLayer(MonsterInstance* monster, int32_t layer) = 0;
    // Makes the queued carriers, then moves every attached monster to its carrier's node.
    virtual void Update() = 0;
    // Forgets every prop without touching the items or their nodes.
    virtual void Clear() = 0;

protected:
    ~MonsterProps() = default;
};
