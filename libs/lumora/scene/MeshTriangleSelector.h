#pragma once

#include "lumora/math/Line3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Triangle3d.h"
#include "lumora/scene/IMesh.h"
#include "lumora/scene/ITriangleSelector.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace lumora {
namespace scene {

class CMeshBuffer;
class ISceneNode;

// A copy of the triangles of a mesh, placed by a node's absolute transformation either once at
// construction (pretransformed) or at each query. Queries share working fields: one query at a time.
class CMeshTriangleSelector : public ITriangleSelector {
public:
    CMeshTriangleSelector(const boost::intrusive_ptr<IMesh>& mesh, ISceneNode* node, bool pretransform);

    int32_t countTriangles() const override { return static_cast<int32_t>(triangles_.size()); }
    void copyTriangles(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                       const core::matrix4* transform) override;
    void collectTrianglesInBox(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                               const core::aabbox3df& box, const core::matrix4* transform) override;
    void collectTrianglesOnLine(core::triangle3df* out, int32_t capacity, int32_t* outCount,
                                const core::line3df& line, const core::matrix4* transform) override;

private:
    void appendTriangles(const CMeshBuffer& buffer);
    bool usesNodeAtQueryTime() const { return node_ && !pretransformed_; }
    // The node's inverse absolute transformation (the transformation itself when it has none).
    core::matrix4 getNodeInverse() const;
    void startQuery(core::triangle3df* out, int32_t capacity, const core::matrix4* transform);
    bool hitsQueryLine(const core::triangle3df& triangle) const;
    // Copies the triangle to the output, moved by the query transformation; false when the output is full.
    bool appendToOutput(const core::triangle3df& triangle);

    ISceneNode* node_;
    std::vector<core::triangle3df> triangles_;
    bool pretransformed_ = false;
    core::line3df queryLine_{core::vector3df(0, 0, 0), core::vector3df(1, 1, 1)};
    float queryLengthSq_ = 0.0f;
    core::vector3df queryDirection_;
    core::aabbox3df queryBox_;
    core::matrix4 queryTransform_;
    core::triangle3df* queryOutput_ = nullptr;
    int32_t queryCapacity_ = 0;
    int32_t queryCount_ = 0;
};

} // namespace scene
} // namespace lumora
