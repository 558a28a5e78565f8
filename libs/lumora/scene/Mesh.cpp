/*
 * Keeps a static mesh's list of pieces and one box around them; adding a piece leaves the box as
 * it was, so recalculateBoundingBox has to run after the list or the vertices change.
 */
#include "lumora/scene/Mesh.h"

#include <algorithm>

namespace lumora {
namespace scene {
namespace {

// Componentwise minimum of the minima and maximum of the maxima.
void mergeBox(core::aabbox3df& into, const core::aabbox3df& box) {
    into.MinEdge.set(std::min(into.MinEdge.X, box.MinEdge.X), std::min(into.MinEdge.Y, box.MinEdge.Y),
                     std::min(into.MinEdge.Z, box.MinEdge.Z));
    into.MaxEdge.set(std::max(into.MaxEdge.X, box.MaxEdge.X), std::max(into.MaxEdge.Y, box.MaxEdge.Y),
                     std::max(into.MaxEdge.Z, box.MaxEdge.Z));
}

} // namespace

boost::intrusive_ptr<IMesh> CMesh::clone() const {
    boost::intrusive_ptr<CMesh> copy(new CMesh());
    copy->buffers_ = buffers_;
    copy->box_ = box_;
    return copy;
}

void CMesh::addMeshBuffer(const boost::intrusive_ptr<CMeshBuffer>& buffer,
                          const boost::intrusive_ptr<video::CMaterial>& material,
                          const boost::intrusive_ptr<video::CMaterialVertexAttributeMap>& attributeMap) {
    if (buffer) buffers_.push_back(SBuffer{buffer, material, attributeMap});
}

void CMesh::recalculateBoundingBox() {
    if (buffers_.empty()) {
        box_ = core::aabbox3df(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        return;
    }
    for (size_t i = 0; i < buffers_.size(); ++i) {
        core::aabbox3df box;
        buffers_[i].meshBuffer->computeBoundingBox(box);
        // The first box replaces the old one instead of being merged into it, or the result could
        // never shrink: pieces from 5 to 7 and from 6 to 9 give 5 to 9, whatever box_ held before.
        if (i == 0)
            box_ = box;
        else
            mergeBox(box_, box);
    }
}

} // namespace scene
} // namespace lumora
