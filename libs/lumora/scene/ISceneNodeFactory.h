#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/scene/SceneNodeTypes.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>

namespace lumora {
namespace scene {

class ISceneNode;

// Makes scene nodes by type code or type name for the scene manager and the scene files, and names the
// types it knows. A factory that makes nodes only by name keeps the defaults: it knows no codes.
class ISceneNodeFactory : public virtual IReferenceCounted {
public:
    // A new node of the type, added to parent when one is given; null when the factory makes none.
    virtual boost::intrusive_ptr<ISceneNode> addSceneNode(uint32_t typeCode, ISceneNode* parent) {
        return nullptr;
    }
    virtual boost::intrusive_ptr<ISceneNode> addSceneNode(const char* typeName, ISceneNode* parent) = 0;
    virtual uint32_t getTypeCount() const { return 0; }
    // ESNT_UNKNOWN, respectively null, past the last type.
    virtual uint32_t getTypeCode(uint32_t index) const { return ESNT_UNKNOWN; }
    virtual const char* getTypeName(uint32_t index) const { return nullptr; }
    // The name of the first type with the code, or null.
    virtual const char* getTypeNameOfCode(uint32_t typeCode) const { return nullptr; }
};

} // namespace scene
} // namespace lumora
