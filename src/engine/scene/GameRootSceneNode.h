#pragma once

#include "engine/scene/AnimationThrottle.h"
#include "lumora/collada/RootSceneNode.h"

#include <list>

// The root of every scene the game loads through its factories: its animation is throttled, and it
// is listed among the live game roots for as long as it exists.
class GameRootSceneNode : public lumora::collada::CRootSceneNode {
public:
    explicit GameRootSceneNode(const lumora::collada::CColladaDatabase& database, int32_t id = -1);
    // The root the game's factories give a scene.
    static boost::intrusive_ptr<lumora::collada::CRootSceneNode>
    Create(const lumora::collada::CColladaDatabase& database);
    ~GameRootSceneNode() override;

    // Animates, with the time gathered since the last time, only on the frames the throttle chooses.
    void animateAnimators(uint32_t timeMs) override;

    // The skinned and modular skinned meshes below the descendant named "mystatic" (any letter case)
    // that skin on the processor hold their pose while the value is true; nothing without that node.
    void SetStaticSkinning(bool value);

    AnimationThrottle& GetThrottle() { return throttle_; }
    // The live game roots, oldest first.
    static const std::list<GameRootSceneNode*>& GetRootNodes();

private:
    AnimationThrottle throttle_;
    std::list<GameRootSceneNode*>::iterator listed_;
};

// Every live game root: paused, animating only when drawn (update mode 0) and culled by the camera
// frustum; otherwise animated in the animation pass (mode 1) and not culled.
void PauseAnimatedNodes(bool pause);
// SetStaticSkinning on every live game root.
void SetStaticSkinningOfRootNodes(bool value);
