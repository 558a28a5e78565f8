#pragma once

#include "lumora/collada/MeshSceneNode.h"

// A mesh of a pickup model: drawn over the scene (pass 12, no depth testing), except the blob shadow,
// the meshes under a node named "shadow_PIVOT" or "shadow", which stay depth-tested in pass 3. A
// mesh becomes a shadow on its first registration under such a parent and stays one.
class ShadowSceneNode : public lumora::collada::CMeshSceneNode {
public:
    using CMeshSceneNode::CMeshSceneNode;

    bool registerPart(uint32_t part) override;
    void render(uint32_t renderData) override;
    bool IsShadow() const { return isShadow_; }

private:
    bool isShadow_ = false;
};
