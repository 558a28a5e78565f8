#pragma once

#include <cstdint>

namespace lumora {
namespace video {

class CMaterial;
class CMaterialVertexAttributeMap;
struct CPrimitiveStream;
class CVertexStreams;
class IVideoDriver;

// What a driver keeps about one mesh buffer between its draws; the mesh buffer owns it.
class IDriverData {
public:
    virtual ~IDriverData() = default;
    // The mesh buffer it belongs to is going away.
    virtual void onBufferDeleted() = 0;
    // Takes the masked attributes of another buffer's vertices (drawn with the material and map) into
    // the storage it keeps; data that keeps no vertices of its own ignores them.
    virtual void updateVertexData(const CVertexStreams& streams, const CPrimitiveStream& primitives,
                                  uint32_t attributeMask, const CMaterial* material,
                                  const CMaterialVertexAttributeMap* attributeMap, IVideoDriver* driver) {}
};

} // namespace video
} // namespace lumora
