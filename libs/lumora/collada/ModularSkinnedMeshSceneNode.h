#pragma once

#include "lumora/collada/MeshSceneNode.h"
#include "lumora/collada/ModularSkinnedMesh.h"

namespace lumora {
namespace collada {

// The node of a modular skinned mesh ('daeM'): the module of each switchable category is one of its
// attributes (an enumeration of the category's module references and "not used (-1)"), the game
// switches modules by name, and reserve buffers can be prepared so that later switches draw through
// storage made once.
class CModularSkinnedMeshSceneNode : public CMeshSceneNode {
public:
    static constexpr const char* kNotUsed = "not used (-1)";

    CModularSkinnedMeshSceneNode(const boost::intrusive_ptr<IMesh>& mesh, const char* uid, int32_t id,
                                 const core::vector3df& position, const core::quaternion& rotation,
                                 const core::vector3df& scale)
        : CMeshSceneNode(mesh, uid, id, position, rotation, scale) {}

    uint32_t getType() const override { return scene::ESNT_DATABASE_MODULAR_MESH; }
    // The categories' skinned boxes follow the bones and are in world space already, as a skinned mesh
    // node's: the node's own transformation does not move them a second time.
    const core::aabbox3df& getAbsoluteBoundingBox() override { return getBoundingBox(); }
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Each category takes the module its attribute names (none for a name no module has), rebuilt at once.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setModule(const char* categoryName, const char* moduleReference, bool update);
    // Enters the node into render list 3 of the scene manager's registerer for the context.
    virtual bool registerReservePreparation(uint32_t context);
    // Sizes one reserve buffer per group of batch-compatible materials of each category's modules for
    // the largest of them, lets the driver make its storage with one empty draw, and hands them to the
    // mesh. Needs the mesh and the scene manager's driver.
    virtual void prepareReserveBuffers();

    CModularSkinnedMesh* getModularMesh() const;
};

} // namespace collada
} // namespace lumora
