#pragma once

#include "core/audio/AudioEvent.h"
#include "engine/objects/NamedObject.h"
#include "lumora/math/Matrix4.h"
#include "lumora/scene/ISceneNode.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <vector>

class EntityTemplate;
class SaveArchive;

// The base of every visible thing of the islands: a game-side transform joined to a scene node, the
// skinned mesh nodes below it (the parts that play animations) and the object's sounds by animation
// event. The transform rules while there is no node; afterwards the node's does.
class GameObject3D : public NamedObject {
public:
    using SceneNodeList = std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>>;

    GameObject3D();
    explicit GameObject3D(const lumora::core::matrix4& transform);
    ~GameObject3D() override;

    // Takes the new (non-empty) node, announces the change (SceneNodeChangedEvent), places the new node
    // where the old one was (or at the stored transform) and collects its skinned mesh nodes.
    virtual void SetSceneNode(const boost::intrusive_ptr<lumora::scene::ISceneNode>& node);
    // Rebuilds the model; item instances do.
    virtual void Refresh() {}
    // Copies the node's absolute transformation into the stored transform; without a node it stays.
    virtual void SyncTransform();

    boost::intrusive_ptr<lumora::scene::ISceneNode>& GetSceneNodeRef() { return sceneNode_; }
    const boost::intrusive_ptr<lumora::scene::ISceneNode>& GetSceneNode() const { return sceneNode_; }
    lumora::core::matrix4& GetTransform() { return transform_; }
    const SceneNodeList& GetChildNodes() const { return childNodes_; }
    // The heading in radians in [-pi, pi]: 0 faces +Z, positive turns towards +X. Needs a node.
    float GetYaw() const;

    // Reads the transform from the archive's current stream; the node is left alone (its owner places
    // the node it builds).
    SaveArchive& Load(SaveArchive& archive);
    // Takes the node's transformation, then writes it; needs a node.
    SaveArchive& Save(SaveArchive& archive);

    // Stores an event for every sound name of the template, replacing those of the same keys.
    void SetSoundEvents(const EntityTemplate& entityTemplate);
    // The event of the key; an empty (silent) one when none was stored.
    core::audio::AudioEvent& GetSoundEvent(int32_t key);

private:
    lumora::core::matrix4 transform_;
    boost::intrusive_ptr<lumora::scene::ISceneNode> sceneNode_;
    SceneNodeList childNodes_;
    std::map<int32_t, core::audio::AudioEvent> soundEvents_;
    core::audio::AudioEvent silentEvent_;
};
