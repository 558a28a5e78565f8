/*
 * Answers the engine's factory hooks while a scene is built from a Collada database. The three
 * buffer policy hooks return one compile-time constant made from the template arguments, and the
 * two node hooks put the game's own classes in place of the engine's. The hooks use no state of
 * the factory, so one instance can serve many scenes.
 */
#pragma once

#include "core/memory/GameNew.h"
#include "engine/scene/GameParticleSystemSceneNode.h"
#include "engine/scene/GameRootSceneNode.h"
#include "lumora/collada/ColladaFactory.h"
#include "lumora/video/Buffer.h"

// The base of both families of the game's factories: one buffer policy for geometry, modular and
// skinned meshes, and game roots.
template <uint32_t Usage, uint32_t SecondUsage>
class BufferPolicyColladaFactory : public lumora::collada::CColladaFactory {
public:
    // Each pair of template arguments gives a separate class with its own constant, so a family of
    // factories picks its policy through its base class alone.
    static constexpr lumora::collada::SBufferPolicy kBufferPolicy = {Usage, SecondUsage, true};

    // The database and the record are ignored: the policy cannot vary from one mesh to another
    // within a factory.
    lumora::collada::SBufferPolicy getGeometryBufferPolicy(const lumora::collada::CColladaDatabase&,
                                                           const lumora::collada::SResRecord&) override {
        return kBufferPolicy;
    }
    lumora::collada::SBufferPolicy getModularSkinBufferPolicy(const lumora::collada::CColladaDatabase&,
                                                              const lumora::collada::SResRecord&) override {
        return kBufferPolicy;
    }
    lumora::collada::SBufferPolicy getSkinnedMeshBufferPolicy(const lumora::collada::CColladaDatabase&,
                                                              const lumora::collada::SResRecord&) override {
        return kBufferPolicy;
    }
    boost::intrusive_ptr<lumora::collada::CRootSceneNode>
    createRootSceneNode(const lumora::collada::CColladaDatabase& database) override {
        return GameRootSceneNode::Create(database);
    }
    // A GameParticleSystemSceneNode, set up as the engine sets up its own.
    boost::intrusive_ptr<lumora::scene::ISceneNode> createParticleSystemSceneNode(
        const lumora::collada::CColladaDatabase& database, lumora::video::IVideoDriver* driver,
        const lumora::collada::SResRecord& emitter, const lumora::collada::SResRecord& instanceData,
        lumora::collada::CRootSceneNode* root) override {
        // The pointer takes a reference before the setup below, so a reference taken and dropped
        // during that setup cannot delete the node.
        const boost::intrusive_ptr<GameParticleSystemSceneNode> node =
            GAME_NEW GameParticleSystemSceneNode(database, emitter, instanceData, root);
        // The constructor is not given the driver; it reaches the setup only through this call.
        configureParticleSystemSceneNode(*node, database, driver, emitter, root);
        return node;
    }
};
