#pragma once

#include "lumora/collada/Mesh.h"
#include "lumora/scene/BufferListMesh.h"
#include "lumora/scene/MeshBuffer.h"

namespace lumora {
namespace collada {

// The static mesh of a geometry record: one mesh buffer, material and attribute map per primitive of
// the mesh record. With sharing on, every mesh of a geometry holds the same mesh buffer per primitive
// (cached by the file); all of them share the record's vertex and index buffers. When the file streams
// its geometry, the mesh record lives in a streamed block that the meshes of the geometry hold: the
// last one to go releases the record's buffers (copying data still used elsewhere) and frees the block.
class CMesh : public scene::TBufferListMesh<IMesh> {
public:
    using SBuffer = scene::CMeshBufferList::SBuffer;

    // A geometry whose streamed block cannot be read gives a mesh without buffers.
    CMesh(const CColladaDatabase& database, video::IVideoDriver* driver, const SResRecord& geometry,
          const scene::SBufferSettings& vertexSettings, const scene::SBufferSettings& indexSettings,
          bool shareMeshBuffers, uint32_t extraStreamFlags);
    ~CMesh() override;
    CMesh(const CMesh&) = delete;
    CMesh& operator=(const CMesh&) = delete;

    // A mesh sharing this one's buffers, materials and maps; it holds the streamed block too.
    boost::intrusive_ptr<scene::IMesh> clone() const override;
    uint32_t getMeshType() const override { return EMT_STATIC; }
    // The streamed block's resident record, or the geometry's; null for a block no longer held.
    SResRecord getMeshData() const override;

private:
    explicit CMesh(const CMesh& source, bool);
    bool streamsGeometry() const;
    // Releases the record's buffers before the block goes, copying data that others still use.
    void releaseStreamedRecordBuffers(const SResRecord& mesh);

    SResRecord streamedBlock_; // the block record this mesh holds a reference on
    SResRecord geometry_;
};

// Releases the run-time buffers of a mesh record: each primitive's index buffer, then its cached mesh
// buffer.
void destroyResource(const SResRecord& mesh);

// The file system streamed blocks of meshes are read through: the driver's device's, or null.
io::IFileSystem* getStreamedFileSystem(video::IVideoDriver* driver);

} // namespace collada
} // namespace lumora
