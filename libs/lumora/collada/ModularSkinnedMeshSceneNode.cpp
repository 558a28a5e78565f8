/*
 * Lets a scene node show and change which module each category of its modular mesh uses, through
 * the attribute system or by name, and prepares reserve buffers ahead of later switches. The
 * selection itself lives in the mesh; the node looks the mesh up on each call and does nothing to
 * it when the current one is of another kind. Reserve preparation surveys the modules of a
 * category, draws one empty buffer per material group so that the driver attaches storage, passes
 * the buffers to the mesh and finally has the mesh refresh them.
 */
#include "lumora/collada/ModularSkinnedMeshSceneNode.h"

#include "lumora/collada/TechniqueAttributes.h"
#include "lumora/core/ProcessBufferHeap.h"
#include "lumora/io/IAttributes.h"
#include "lumora/scene/DrawInfoOrder.h"
#include "lumora/scene/SceneManager.h"
#include "lumora/video/IVideoDriver.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace lumora {
namespace collada {

namespace {

constexpr uint32_t kReserveRenderList = 3;
constexpr uint32_t kReserveBufferNumber = 0xFFFFFFFF;
constexpr uint32_t kNodeIndexBytes = 2;

// Module buffers of one batch-compatible material and the largest counts among them.
struct SReserveGroup {
    boost::intrusive_ptr<video::CMaterial> material;
    uint32_t vertexCount;
    uint32_t indexCount;
};

// Instantiates every module of the category, selected or not, because a later switch may bring in
// any of them. Only the counts and a material reference outlive each turn. A group keeps the
// material of the first buffer that opened it, and that material is later passed to
// setReserveBuffer.
std::vector<SReserveGroup> surveyCategory(const CModularSkinnedMesh& mesh, uint32_t category) {
    std::vector<SReserveGroup> groups;
    for (int32_t m = 0; m < mesh.getCategoryModuleCount(category); ++m) {
        const boost::intrusive_ptr<IMesh> module = mesh.instantiateModule(category, m);
        for (uint32_t b = 0; module && b < module->getMeshBufferCount(); ++b) {
            const boost::intrusive_ptr<scene::CMeshBuffer> buffer = module->getMeshBuffer(b);
            if (!buffer) continue;
            const boost::intrusive_ptr<video::CMaterial> material = module->getMaterial(b);
            const video::CPrimitiveStream& primitives = buffer->getPrimitiveStream();
            const uint32_t vertices = primitives.endVertex - primitives.firstVertex;
            SReserveGroup* group = nullptr;
            for (SReserveGroup& candidate : groups)
                if (scene::areBatchCompatible(candidate.material.get(), material.get())) {
                    group = &candidate;
                    break;
                }
            if (!group) {
                groups.push_back({material, vertices, primitives.indexCount});
                continue;
            }
            // The two maxima are independent and may come from different buffers: 300 vertices
            // with 900 indices and 500 vertices with 600 indices give a group of 500 and 900,
            // which has room for either.
            group->vertexCount = std::max(group->vertexCount, vertices);
            group->indexCount = std::max(group->indexCount, primitives.indexCount);
        }
    }
    return groups;
}

// A buffer of the group's size whose storage the driver makes at one empty draw.
boost::intrusive_ptr<scene::CMeshBuffer> reserveBuffer(video::IVideoDriver& driver,
                                                       const SReserveGroup& group) {
    const uint32_t mask = firstPassAttributeMask(group.material.get());
    // A mask of ~0u stands for no known shader attributes rather than for all of them, so the
    // streams then get attribute 0 alone.
    boost::intrusive_ptr<video::CVertexStreams> streams =
        video::CVertexStreams::create(mask == ~0u ? 1u : mask);
    boost::intrusive_ptr<video::IBuffer> vertices =
        driver.createBuffer(video::EBT_VERTEX, video::EBU_NONE, 0, nullptr, true);
    if (!streams || !vertices) return nullptr;
    const uint16_t stride = streams->setStreams(vertices, streams->getAttributeMask(), false, false);
    const uint32_t vertexBytes = uint32_t{stride} * group.vertexCount;
    const uint32_t indexBytes = kNodeIndexBytes * group.indexCount;
    // At least one byte is requested even for a group without vertices or indices, while the
    // clearing and the buffer sizes use the true counts.
    void* vertexData = core::allocProcessBuffer(vertexBytes ? vertexBytes : 1);
    void* indexData = core::allocProcessBuffer(indexBytes ? indexBytes : 1);
    std::memset(vertexData, 0, vertexBytes);
    std::memset(indexData, 0, indexBytes);
    vertices->resetClientData(vertexBytes, vertexData, false, false);
    boost::intrusive_ptr<video::IBuffer> indices =
        driver.createBuffer(video::EBT_INDEX, video::EBU_NONE, indexBytes, indexData, false);
    streams->setVertexCount(group.vertexCount);
    video::CPrimitiveStream primitives;
    primitives.indexBuffer = indices;
    primitives.indexCount = group.indexCount;
    primitives.endVertex = group.vertexCount;
    primitives.indexType = video::EIT_16BIT;
    primitives.primitiveType = video::EPT_TRIANGLES;
    boost::intrusive_ptr<scene::CMeshBuffer> buffer(new scene::CMeshBuffer(streams, primitives));
    // Every index is 0: nothing shows, and the driver attaches its storage to the buffer.
    driver.setMaterial(group.material, nullptr);
    driver.drawMeshBuffer(buffer);
    // The buffers have only borrowed the two temporary blocks for the draw. They must let go of
    // them before the blocks are released, or they would keep pointers to freed memory.
    vertices->resetClientData(0, nullptr, false, false);
    if (indices) indices->resetClientData(0, nullptr, false, false);
    core::releaseProcessBuffer(vertexData);
    core::releaseProcessBuffer(indexData);
    streams->setVertexCount(0);
    return buffer;
}

} // namespace

// Gives null both for no mesh and for a mesh that is not modular, so callers have to test the
// result.
CModularSkinnedMesh* CModularSkinnedMeshSceneNode::getModularMesh() const {
    return dynamic_cast<CModularSkinnedMesh*>(getCurrentMesh());
}

void CModularSkinnedMeshSceneNode::serializeAttributes(io::IAttributes* out,
                                                       io::SAttributeReadWriteOptions* options) const {
    CMeshSceneNode::serializeAttributes(out, options);
    const CModularSkinnedMesh* mesh = getModularMesh();
    if (!mesh || !out) return;
    for (int32_t c = 0; c < mesh->getCategoryCount(); ++c) {
        const auto category = static_cast<uint32_t>(c);
        std::vector<const char*> literals;
        for (int32_t m = 0; m < mesh->getCategoryModuleCount(category); ++m)
            literals.push_back(mesh->getModuleReference(category, static_cast<uint32_t>(m)));
        // The list ends with the entry for no module and then a null that marks its end. Two
        // modules thus give four items: two references, kNotUsed and null. The strings are not
        // copied into the vector, just pointed to.
        literals.push_back(kNotUsed);
        literals.push_back(nullptr);
        out->addEnum(mesh->getCategoryName(category), mesh->getSelectedModule(category), literals.data(),
                     false);
    }
}

void CModularSkinnedMeshSceneNode::deserializeAttributes(io::IAttributes* in,
                                                         io::SAttributeReadWriteOptions* options) {
    CMeshSceneNode::deserializeAttributes(in, options);
    CModularSkinnedMesh* mesh = getModularMesh();
    if (!mesh || !in) return;
    for (int32_t c = 0; c < mesh->getCategoryCount(); ++c) {
        const auto category = static_cast<uint32_t>(c);
        // "not used (-1)" is no module's reference.
        mesh->setModule(category, mesh->findModule(in->getAttributeAsEnum(mesh->getCategoryName(category))),
                        true);
    }
}

void CModularSkinnedMeshSceneNode::setModule(const char* categoryName, const char* moduleReference,
                                             bool update) {
    if (CModularSkinnedMesh* mesh = getModularMesh()) mesh->setModule(categoryName, moduleReference, update);
}

bool CModularSkinnedMeshSceneNode::registerReservePreparation(uint32_t context) {
    scene::CSceneManager* manager = getSceneManager();
    if (manager)
        manager->registerNodeForRendering(this, context, nullptr,
                                          reinterpret_cast<void*>(uintptr_t{kReserveBufferNumber}),
                                          kReserveRenderList, nullptr, scene::INodeRegisterer::kNodeLayer);
    return true;
}

// Each group costs a material change and a draw call, so this has to run where the driver can
// draw. A group whose buffer could not be created is passed over and the others still get theirs.
void CModularSkinnedMeshSceneNode::prepareReserveBuffers() {
    CModularSkinnedMesh* mesh = getModularMesh();
    scene::CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!mesh || !driver) return;
    for (int32_t c = 0; c < mesh->getCategoryCount(); ++c) {
        const auto category = static_cast<uint32_t>(c);
        for (const SReserveGroup& group : surveyCategory(*mesh, category))
            if (boost::intrusive_ptr<scene::CMeshBuffer> buffer = reserveBuffer(*driver, group))
                mesh->setReserveBuffer(category, group.material.get(), buffer);
    }
    // Called once after all categories are handed over, so the mesh refreshes with the complete
    // set.
    mesh->refreshReserveBuffers();
}

} // namespace collada
} // namespace lumora
