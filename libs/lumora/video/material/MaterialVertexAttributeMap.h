#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/material/MaterialRenderer.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace video {

class CVertexStreams;

// The per-pass mapping of a renderer's vertex inputs onto a vertex-stream set.
class CMaterialVertexAttributeMap : public virtual IReferenceCounted {
public:
    static boost::intrusive_ptr<CMaterialVertexAttributeMap>
    create(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
           const boost::intrusive_ptr<CVertexStreams>& streams);

    CMaterialRenderer* getRenderer() const { return renderer_.get(); }
    CVertexStreams* getVertexStreams() const { return streams_.get(); }

protected:
    CMaterialVertexAttributeMap() = default;

private:
    boost::intrusive_ptr<CMaterialRenderer> renderer_;
    boost::intrusive_ptr<CVertexStreams> streams_;
};

} // namespace video
} // namespace lumora
