/*
 * Four factories that give the game's scenes their filtering and node classes by overriding hooks
 * of a common base. Each asks for trilinear filtering; the filtering and layered ones also fix the
 * geometry buffer flag, and the layered, modular and pickup ones replace some of the node classes.
 * A hook not overridden here keeps the base's behaviour, including the removal of registered
 * shader defines. None of the classes adds data members, so the choice of class alone sets them
 * apart.
 */
#pragma once

#include "engine/scene/GameColladaFactory.h"

// The factory of every scene but the skybox while static batching is on.
class FilteringColladaFactory : public GameColladaFactory {
public:
    // Works on the state in place; neither the database nor the texture has a say, so one rule
    // holds for each sampler.
    void adjustSamplerState(const lumora::collada::CColladaDatabase&, lumora::video::ITexture*,
                            lumora::collada::SSamplerState& state) override;
    // 0 for any record, in place of whatever the base would answer.
    int32_t getGeometryBufferFlag(const lumora::collada::CColladaDatabase&,
                                  const lumora::collada::SResRecord&) override;
};

// Scenes whose meshes are put on a render layer after loading.
class LayeredColladaFactory : public GameColladaFactory {
public:
    void adjustSamplerState(const lumora::collada::CColladaDatabase&, lumora::video::ITexture*,
                            lumora::collada::SSamplerState& state) override;
    // 0 again, as in FilteringColladaFactory: the two classes are siblings, so neither inherits
    // the other's answer.
    int32_t getGeometryBufferFlag(const lumora::collada::CColladaDatabase&,
                                  const lumora::collada::SResRecord&) override;
    // A LayeredMeshSceneNode.
    boost::intrusive_ptr<lumora::scene::ISceneNode>
    createMeshSceneNode(const lumora::collada::CColladaDatabase&,
                        const boost::intrusive_ptr<lumora::collada::IMesh>& mesh,
                        const lumora::collada::SResRecord&) override;
    // A LayeredSkinnedMeshSceneNode for a skinned mesh, else none.
    boost::intrusive_ptr<lumora::scene::ISceneNode>
    createSkinnedMeshSceneNode(const lumora::collada::CColladaDatabase&,
                               const boost::intrusive_ptr<lumora::collada::IMesh>& mesh,
                               const lumora::collada::SResRecord&) override;
    // A LayeredModularSkinnedMeshSceneNode.
    boost::intrusive_ptr<lumora::scene::ISceneNode>
    createModularSkinnedMeshSceneNode(const lumora::collada::CColladaDatabase&,
                                      const boost::intrusive_ptr<lumora::collada::IMesh>& mesh,
                                      const lumora::collada::SResRecord&) override;
    // A LayeredParticleSystemSceneNode, set up as the engine sets up its own.
    boost::intrusive_ptr<lumora::scene::ISceneNode> createParticleSystemSceneNode(
        const lumora::collada::CColladaDatabase& database, lumora::video::IVideoDriver* driver,
        const lumora::collada::SResRecord& emitter, const lumora::collada::SResRecord& instanceData,
        lumora::collada::CRootSceneNode* root) override;
};

// Scenes of modular models.
class ModularColladaFactory : public GameColladaFactory {
public:
    // Geometry buffer flags stay with the base here, unlike in the layered factory; only the
    // filtering and the modular node class differ from it.
    void adjustSamplerState(const lumora::collada::CColladaDatabase&, lumora::video::ITexture*,
                            lumora::collada::SSamplerState& state) override;
    // A LayeredModularSkinnedMeshSceneNode.
    boost::intrusive_ptr<lumora::scene::ISceneNode>
    createModularSkinnedMeshSceneNode(const lumora::collada::CColladaDatabase&,
                                      const boost::intrusive_ptr<lumora::collada::IMesh>& mesh,
                                      const lumora::collada::SResRecord&) override;
};

// The world's pickup objects: every mesh a ShadowSceneNode.
class PickupColladaFactory : public GameColladaFactory {
public:
    void adjustSamplerState(const lumora::collada::CColladaDatabase&, lumora::video::ITexture*,
                            lumora::collada::SSamplerState& state) override;
    // Covers only the meshes that arrive through this hook: skinned and modular ones go to the
    // base's hooks. An empty mesh gives an empty pointer.
    boost::intrusive_ptr<lumora::scene::ISceneNode>
    createMeshSceneNode(const lumora::collada::CColladaDatabase&,
                        const boost::intrusive_ptr<lumora::collada::IMesh>& mesh,
                        const lumora::collada::SResRecord&) override;
};
