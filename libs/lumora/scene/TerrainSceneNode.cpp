/*
 * Connects the terrain to the scene graph: it stores the transformation, registers and draws the
 * terrain, and saves, restores and clones it. A change of position, rotation or scale is worked
 * into the render vertices at once and forces a new choice of detail levels at the next
 * registration. Registration rebuilds the index list when the camera calls for it, and drawing
 * then submits one mesh buffer. Saving and cloning rely on the name of the height image, from
 * which the vertices are generated again.
 */
#include "lumora/scene/TerrainSceneNode.h"

#include "lumora/core/Printer.h"
#include "lumora/io/IAttributes.h"
#include "lumora/scene/SceneManager.h"

#include <cmath>

namespace lumora {
namespace scene {
namespace {

// Lies far outside the wrapped camera angles of 0 to 360, so the first comparison in
// selectPatchLods() finds a change.
constexpr float kFarAway = -99999.9f;

boost::intrusive_ptr<CMeshBuffer> makeTerrainBuffer(uint32_t attributeMask) {
    video::CPrimitiveStream primitives;
    // There are no indices until a height image is loaded; prepareIndexBuffer() and
    // allocateIndices() then set the type.
    primitives.indexType = video::EIT_NONE;
    primitives.primitiveType = video::EPT_TRIANGLES;
    return new CMeshBuffer(video::CVertexStreams::create(attributeMask), primitives);
}

// A scale within 1e-6 of 0 stands for 1.
float readTextureScale(const io::IAttributes& in, const char* name) {
    const float scale = in.getAttributeAsFloat(name);
    return std::fabs(scale) <= 1e-6f ? 1.0f : scale;
}

} // namespace

// The node itself stays untransformed: the terrain's own transformation is applied to the vertices,
// which are drawn with the identity.
CTerrainSceneNode::CTerrainSceneNode(const boost::intrusive_ptr<io::IFileSystem>& fileSystem, int32_t id,
                                     uint32_t attributeMask, int32_t maxLod, int32_t patchSize,
                                     const core::vector3df& position, const core::quaternion& rotation,
                                     const core::vector3df& scale)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(),
                 core::vector3df(1.0f, 1.0f, 1.0f)),
      position_(position), rotation_(rotation), scale_(scale), patchSize_(patchSize),
      patchQuads_(patchSize - 1), maxLod_(maxLod),
      box_(99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f), sourceMesh_(new CMesh()),
      renderBuffer_(makeTerrainBuffer(attributeMask)), lastCameraPosition_(kFarAway, kFarAway, kFarAway),
      lastCameraAngles_(kFarAway, kFarAway, kFarAway), lastCameraFov_(kFarAway), fileSystem_(fileSystem) {
    // The grid code dereferences mesh buffer 0 without a check, so it has to exist from the start.
    // It uses the same attribute mask as renderBuffer_, which copyToRenderBuffer() needs for its
    // plain byte copy.
    sourceMesh_->addMeshBuffer(makeTerrainBuffer(attributeMask), nullptr, nullptr);
}

CTerrainSceneNode::~CTerrainSceneNode() = default;

bool CTerrainSceneNode::loadHeightImage(const boost::intrusive_ptr<io::IReadFile>& file,
                                        video::SColor vertexColor, int32_t smoothingPasses) {
    CSceneManager* manager = getSceneManager();
    // Without a scene manager there is no driver to decode the image, and loading returns false.
    return loadHeightImage(file.get(), vertexColor, smoothingPasses,
                           manager ? manager->getVideoDriver() : nullptr);
}

void CTerrainSceneNode::setPosition(const core::vector3df& position) {
    position_ = position;
    applyTransform();
    forceLodUpdate_ = true;
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation) {
    // Loading passes rotation_ itself to this method, so the parameter may refer to the member;
    // the assignment then changes nothing.
    rotation_ = rotation;
    applyTransform();
    forceLodUpdate_ = true;
}

void CTerrainSceneNode::setScale(const core::vector3df& scale) {
    scale_ = scale;
    applyTransform();
    forceLodUpdate_ = true;
}

bool CTerrainSceneNode::registerPart(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    CCameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
    // Without a camera nothing is registered, and forceLodUpdate_ stays set for the next call.
    if (!camera) return true;
    // The render data of 1 makes render() draw, since it returns before drawing when given 0.
    manager->getRegisterer()->registerNodeForRendering(this, 0, sourceMesh_->getMaterial(0),
                                                       reinterpret_cast<void*>(uintptr_t(1)), ERP_AUTOMATIC,
                                                       nullptr, INodeRegisterer::kNodeLayer);
    // Unchanged levels give the same index list as last time.
    if (selectPatchLods(*camera)) buildIndices();
    // Cleared only after selectPatchLods() has read it, or a pending transform would not force new
    // levels.
    forceLodUpdate_ = false;
    return true;
}

void CTerrainSceneNode::render(uint32_t part) {
    CSceneManager* manager = getSceneManager();
    video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
    if (!driver || !isEffectivelyVisible() || !manager->getActiveCamera() ||
        sourceMesh_->getMeshBufferCount() == 0)
        return;
    driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
    if (part == 0) return;
    // The material belongs to sourceMesh_, while the geometry drawn comes from renderBuffer_.
    driver->setMaterial(sourceMesh_->getMaterial(0), sourceMesh_->getMaterialVertexAttributeMap(0));
    driver->drawMeshBuffer(renderBuffer_);
}

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out,
                                            io::SAttributeReadWriteOptions* options) const {
    ISceneNode::serializeAttributes(out, options);
    if (!out) return;
    // The heights are not written, just the file name, so restoring them needs the same file to be
    // available.
    out->addString("Heightmap", heightmapName_.c_str(), false);
    out->addFloat("TextureScale1", textureScale1_, false);
    out->addFloat("TextureScale2", textureScale2_, false);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
    if (!in) return;
    const std::string name = in->getAttributeAsString("Heightmap");
    const float scale1 = readTextureScale(*in, "TextureScale1");
    const float scale2 = readTextureScale(*in, "TextureScale2");
    // An empty or unchanged name keeps the current vertices and avoids a costly reload. A file
    // that cannot be opened is only logged, and the remaining attributes are still applied.
    if (!name.empty() && name != heightmapName_) {
        if (boost::intrusive_ptr<io::IReadFile> file =
                fileSystem_ ? fileSystem_->createAndOpenFile(name.c_str()) : nullptr)
            loadHeightImage(file, video::SColor(255, 255, 255, 255), 0);
        else
            os::Printer::logWithHint("could not open heightmap", name.c_str(), 1);
    }
    // Comes after loading, because a load overwrites the texture coordinates in the render buffer.
    // Differences up to 1e-6 are ignored, which saves rewriting the vertices.
    if (std::fabs(scale1 - textureScale1_) > 1e-6f || std::fabs(scale2 - textureScale2_) > 1e-6f)
        setTextureScales(scale1, scale2);
    ISceneNode::deserializeAttributes(in, options);
}

boost::intrusive_ptr<ISceneNode> CTerrainSceneNode::clone() {
    // The clone keeps this terrain's detail levels and patch size.
    boost::intrusive_ptr<CTerrainSceneNode> copy(
        new CTerrainSceneNode(fileSystem_, getID(), renderBuffer_->getVertexStreams()->getAttributeMask(),
                              maxLod_, patchSize_, position_, rotation_, scale_));
    copy->cloneMembers(this);
    CSceneManager* manager = getSceneManager();
    // The clone generates its own vertices from the image file, with white vertex colours and no
    // smoothing passes. Without a file system or a name this step is left out.
    if (boost::intrusive_ptr<io::IReadFile> file =
            fileSystem_ && !heightmapName_.empty() ? fileSystem_->createAndOpenFile(heightmapName_.c_str())
                                                   : nullptr)
        copy->loadHeightImage(file.get(), video::SColor(255, 255, 255, 255), 0,
                              manager ? manager->getVideoDriver() : nullptr);
    // Has to follow the load, which fills in unscaled texture coordinates.
    copy->setTextureScales(textureScale1_, textureScale2_);
    CMesh& copyMesh = *copy->sourceMesh_;
    // Sets each material together with its vertex attribute map, as render() passes the two to the
    // driver as a pair.
    for (uint32_t i = 0; i < sourceMesh_->getMeshBufferCount() && i < copyMesh.getMeshBufferCount(); ++i)
        copyMesh.setMaterial(i, sourceMesh_->getMaterial(i), sourceMesh_->getMaterialVertexAttributeMap(i));
    return copy;
}

} // namespace scene
} // namespace lumora
