#include "lumora/video/material/MaterialVertexAttributeMap.h"

#include "lumora/video/VertexStreams.h"

namespace lumora {
namespace video {

boost::intrusive_ptr<CMaterialVertexAttributeMap>
CMaterialVertexAttributeMap::create(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                    const boost::intrusive_ptr<CVertexStreams>& streams) {
    boost::intrusive_ptr<CMaterialVertexAttributeMap> map(new CMaterialVertexAttributeMap());
    map->renderer_ = renderer;
    map->streams_ = streams;
    return map;
}

} // namespace video
} // namespace lumora
