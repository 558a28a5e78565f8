#pragma once

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ps/Forces.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/SceneNodeTypes.h"

namespace lumora {
namespace collada {

class IParticleSystemSceneNode;

constexpr uint32_t ESNT_DATABASE_FORCE = scene::makeTypeCode("daef");

// A force of a scene database ('daef'): a node that places the force and holds its settings, which
// the force objects it makes for particle systems read live. It draws nothing.
class CForceSceneNode : public scene::ISceneNode {
public:
    ~CForceSceneNode() override = default;

    bool registerPart(uint32_t) override { return true; }
    // One empty box for every force node.
    const core::aabbox3df& getBoundingBox() const override;
    const char* getUID() const override;
    uint32_t getType() const override { return ESNT_DATABASE_FORCE; }
    boost::intrusive_ptr<scene::ISceneNode> clone() override { return nullptr; }
    // "isAbsolute" then the kind's settings; the scene-node attributes are not exchanged.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // A new force object of the kind in the node's system, which keeps this node alive while it lives.
    virtual void addToParticleSystem(IParticleSystemSceneNode& node) = 0;
    // The force follows the source's relative transformation (absolute forces and deflectors) or this
    // node's absolute transformation.
    virtual void setTransformSource(scene::ISceneNode* source);
    virtual void setIsAbsolute(bool on);
    bool isAbsolute() const { return isAbsolute_; }
    const ps::SForceParameters& getParameters() const { return parameters_; }

protected:
    CForceSceneNode(const CColladaDatabase& database, const SResRecord& force,
                    ps::SForceParameters& parameters);
    // The force's data block.
    SResRecord getData() const;
    // Writes (out) or reads the kind's settings.
    virtual void exchangeAttributes(io::IAttributes& attributes, bool out) = 0;
    // The matrix by isAbsolute: the relative transformation when set, else the absolute one.
    void pointMatrix();

private:
    CColladaDatabase database_;
    SResRecord description_;
    bool isAbsolute_;
    ps::SForceParameters& parameters_;
};

// The node of one force kind with its parameter block.
template <class Force> class CForceSceneNodeOf : public CForceSceneNode {
public:
    void addToParticleSystem(IParticleSystemSceneNode& node) override;
    const typename Force::Parameters& getSettings() const { return settings_; }

protected:
    CForceSceneNodeOf(const CColladaDatabase& database, const SResRecord& force)
        : CForceSceneNode(database, force, settings_) {
        pointMatrix(); // the block exists only now
    }

    typename Force::Parameters settings_;
};

class CGravitySceneNode : public CForceSceneNodeOf<ps::PGravity> {
public:
    CGravitySceneNode(const CColladaDatabase& database, const SResRecord& force);

protected:
    void exchangeAttributes(io::IAttributes& attributes, bool out) override;
};

class CWindSceneNode : public CForceSceneNodeOf<ps::PWind> {
public:
    CWindSceneNode(const CColladaDatabase& database, const SResRecord& force);

protected:
    void exchangeAttributes(io::IAttributes& attributes, bool out) override;
};

class CDeflectorSceneNode : public CForceSceneNodeOf<ps::PDeflector> {
public:
    CDeflectorSceneNode(const CColladaDatabase& database, const SResRecord& force);
    // A deflector always follows the source's relative transformation.
    void setTransformSource(scene::ISceneNode* source) override;

protected:
    void exchangeAttributes(io::IAttributes& attributes, bool out) override;
};

class CVortexSceneNode : public CForceSceneNodeOf<ps::PVortex> {
public:
    CVortexSceneNode(const CColladaDatabase& database, const SResRecord& force);

protected:
    void exchangeAttributes(io::IAttributes& attributes, bool out) override;
};

} // namespace collada
} // namespace lumora
