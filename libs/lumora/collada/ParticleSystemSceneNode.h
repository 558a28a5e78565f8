#pragma once

#include "lumora/collada/ColladaDatabase.h"
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/scene/ISceneNode.h"
#include "lumora/scene/MeshBuffer.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
} // namespace video

namespace collada {

class CAnimationBlock;
class CForceSceneNode;
class CRootSceneNode;
struct SLibraryRecords;

constexpr uint32_t ESNT_DATABASE_PARTICLE_SYSTEM = scene::makeTypeCode("daeg");

// A particle system in the scene graph, with the render buffers all particle nodes share: one unit
// quad per vertex-attribute mask, one index buffer for quads and one per emitter mesh. The buffers
// only grow; the scene manager lets them go when it is cleared or destroyed.
class IParticleSystemSceneNode : public scene::ISceneNode {
public:
    // Indices are 16-bit: a draw holds at most this many vertices.
    static constexpr uint32_t kMaxIndexedVertices = 65536;

    struct PSRenderData {
        boost::intrusive_ptr<scene::CMeshBuffer> mesh;
        boost::intrusive_ptr<video::IBuffer> indexBuffer;
        uint32_t capacity = 0;
    };

    IParticleSystemSceneNode(const CColladaDatabase& database, const core::vector3df& position,
                             const core::quaternion& rotation, const core::vector3df& scale);

    virtual void initialize(video::IVideoDriver* driver, uint32_t mask,
                            const boost::intrusive_ptr<scene::CMeshBuffer>& geometry) = 0;
    virtual void* getParameter(int id) = 0;
    virtual void bindAnimations(bool shareProcessBuffer, const ps::SProcessBufferSettings& settings) = 0;
    // Replaces material 0; nothing while there are no materials.
    virtual void setMaterial(const boost::intrusive_ptr<video::CMaterial>& material);
    virtual void bindForces(scene::ISceneNode* searchRoot) = 0;
    virtual void createRenderData(int32_t maxParticles) = 0;
    virtual ps::CParticleSystem* getParticleSystem() const = 0;

    // The unit quad whose streams have exactly the mask; made when there is none.
    static boost::intrusive_ptr<scene::CMeshBuffer> getQuadTemplate(video::IVideoDriver* driver,
                                                                    uint32_t mask);
    // The quad index buffer for count particles (the first template's), grown when needed.
    static boost::intrusive_ptr<video::IBuffer> getQuadIndexBuffer(video::IVideoDriver* driver,
                                                                   int32_t count);
    // The mesh's index buffer for count particles, grown when needed.
    static boost::intrusive_ptr<video::IBuffer>
    getMeshIndexBuffer(video::IVideoDriver* driver, int32_t count,
                       const boost::intrusive_ptr<scene::CMeshBuffer>& mesh);
    static void releaseSharedRenderData();
    static size_t getQuadTemplateCount();
    // The particles a template of that many vertices (at least one) fits into 16-bit indices: count, or
    // less (logged with the name) when the count would run past them.
    static int32_t clampParticleCount(int32_t count, uint32_t templateVertices, const char* name);

    const CColladaDatabase& getDatabase() const { return database_; }

protected:
    CColladaDatabase database_;
    boost::intrusive_ptr<scene::CMeshBuffer> particleGeometry_;
    const core::aabbox3df* boundingBox_ = nullptr;
    SResRecord instanceDescription_;
    CRootSceneNode* root_ = nullptr;
    std::vector<boost::intrusive_ptr<video::CMaterial>> materials_;
    std::vector<CForceSceneNode*> forces_;
    uint8_t hasTextureCurve_ = 0;
    uint16_t colorParameter_ = 0xFFFF;
    uint16_t textureMatrixParameter_ = 0xFFFF;
    uint32_t automaticCulling_ = 2;
    video::IVideoDriver* driver_ = nullptr;
    uint32_t vertexAttributeMask_ = 0;
};

// The engine's particle node ('daeg') of an emitter of a scene database.
class CParticleSystemSceneNode : public IParticleSystemSceneNode {
public:
    // Appends itself to the root's particle nodes; takes id and name from the emitter record.
    CParticleSystemSceneNode(const CColladaDatabase& database, const SResRecord& emitter,
                             const SResRecord& instance, CRootSceneNode* root);
    ~CParticleSystemSceneNode() override;

    void render(uint32_t part) override;
    // Registers the node for the transparent pass while it is visible and has particles to draw.
    bool registerPart(uint32_t part) override;
    // The registration of registerPart in another pass.
    bool registerInPass(uint32_t part, uint32_t pass);
    // The animators, then a simulation step over the frame's elapsed milliseconds.
    void animateAnimators(uint32_t elapsedMs) override;
    // Steps the system by the elapsed milliseconds under the active camera's view.
    virtual void animate(float elapsedMs);
    // The system's world box moved by minus the node's translation, in one box all nodes share.
    const core::aabbox3df& getBoundingBox() const override;
    // The system's world box.
    const core::aabbox3df& getAbsoluteBoundingBox() override;
    const char* getUID() const override;
    boost::intrusive_ptr<video::CMaterial> getMaterial(uint32_t index) override;
    uint32_t getMaterialCount() const override { return static_cast<uint32_t>(materials_.size()); }
    void setAutomaticCulling(uint32_t, uint32_t mode) override { automaticCulling_ = mode; }
    uint32_t getAutomaticCulling(uint32_t) const override { return automaticCulling_; }
    uint32_t getType() const override { return ESNT_DATABASE_PARTICLE_SYSTEM; }
    boost::intrusive_ptr<scene::ISceneNode> clone() override { return nullptr; }

    void addMaterial(const boost::intrusive_ptr<video::CMaterial>& material);
    void initialize(video::IVideoDriver* driver, uint32_t mask,
                    const boost::intrusive_ptr<scene::CMeshBuffer>& geometry) override;
    void* getParameter(int id) override;
    void bindAnimations(bool shareProcessBuffer, const ps::SProcessBufferSettings& settings) override;
    void bindForces(scene::ISceneNode* searchRoot) override;
    void createRenderData(int32_t maxParticles) override;
    ps::CParticleSystem* getParticleSystem() const override { return system_; }

    uint8_t getEmitterKind() const;
    const std::vector<CForceSceneNode*>& getForces() const { return forces_; }

private:
    void readEmitterParameters();
    void bindMaterialCurves(const SLibraryRecords& library);
    void bindNamedCurves(const SLibraryRecords& library);

    ps::CParticleSystem* system_ = nullptr;
    SResRecord emitter_;
    SLibraryRecords* library_ = nullptr;
    CAnimationBlock* block_ = nullptr;
};

// The parameter an animation channel of the type (32 to 75) drives on the node; null for a type without
// one, and for a parameter whose curve is enabled (the curve drives it then).
void* getParticleChannelTarget(IParticleSystemSceneNode& node, int32_t type);

} // namespace collada
} // namespace lumora
