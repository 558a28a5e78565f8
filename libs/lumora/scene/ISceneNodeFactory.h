#pragma once

#include "lumora/core/IReferenceCounted.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

class ISceneNode;

// Makes scene nodes by type name for the scene manager and the scene loader.
class ISceneNodeFactory : public virtual IReferenceCounted {
public:
    // A new node of the named type under parent, or null when the factory does not know the name.
    virtual boost::intrusive_ptr<ISceneNode> addSceneNode(const char* typeName, ISceneNode* parent) = 0;
};

} // namespace scene
} // namespace lumora
