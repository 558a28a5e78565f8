#pragma once

#include "lumora/math/Vector3d.h"
#include "lumora/scene/Mesh.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace testsupport {

// What a one-buffer test mesh holds: float positions (two or three components each), the indices
// written at the given width (EIT_NONE: no index buffer) and the primitive type.
struct TriangleMeshDescription {
    std::vector<lumora::core::vector3df> positions;
    std::vector<uint32_t> indices;
    uint16_t indexType = lumora::video::EIT_16BIT;
    uint16_t primitiveType = lumora::video::EPT_TRIANGLES;
    uint16_t componentCount = 3;
};

// A mesh of one buffer over client-memory buffers, its bounding box computed.
boost::intrusive_ptr<lumora::scene::CMesh> writeTriangleMesh(const TriangleMeshDescription& description);

} // namespace testsupport
