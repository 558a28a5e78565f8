#pragma once

#include "lumora/io/IAttributes.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

class ISceneNode;

// Lets the caller of a scene load or save attach data of its own to each node.
class ISceneUserDataSerializer {
public:
    virtual ~ISceneUserDataSerializer() = default;

    // A node's element was read completely.
    virtual void onCreateNode(ISceneNode* node) = 0;
    // One "attributes" block of the node's "userData" element.
    virtual void onReadUserData(ISceneNode* node, io::IAttributes* userData) = 0;
    // The data to write for the node, or null for none.
    virtual boost::intrusive_ptr<io::IAttributes> createUserData(const ISceneNode* node) = 0;
};

} // namespace scene
} // namespace lumora
