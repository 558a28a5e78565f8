#pragma once

#include "engine/anim/NodeCallback.h"
#include "engine/objects/GameObject3D.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

class JumpAnimator;
class ProjectileTemplate;
class WorldEffects;

// Something thrown in a fight: it leaves the shooter's launch node on a ballistic arc to the target's
// hit node, carrying the template's effects and sounds.
class ProjectileInstance : public GameObject3D {
public:
    using NodePtr = boost::intrusive_ptr<lumora::scene::ISceneNode>;

    // Without effects the template's effects do not show.
    ProjectileInstance(const std::shared_ptr<ProjectileTemplate>& projectileTemplate, WorldEffects* effects);
    // Takes the flight off the node and the node out of the scene.
    ~ProjectileInstance() override;

    std::shared_ptr<ProjectileTemplate> GetTemplate() const { return template_; }

    // Flies the node from the shooter's launch node (its hit node when it has none) to the target's
    // hit node, then calls back. False, with nothing changed, when a node is missing.
    bool Launch(GameObject3D& shooter, GameObject3D& target, const NodePtr& node,
                const std::shared_ptr<NodeCallback>& onLanded);
    // Hangs the template's effect placements on the projectile's node.
    void AttachEffects();

private:
    boost::intrusive_ptr<JumpAnimator> animator_;
    std::shared_ptr<ProjectileTemplate> template_;
    WorldEffects* effects_;
};
