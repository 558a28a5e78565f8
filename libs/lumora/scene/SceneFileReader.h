#pragma once

#include "lumora/scene/ISceneUserDataSerializer.h"
#include "lumora/xml/IIrrXMLReader.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

class CSceneManager;

// Reads a scene file: the "vir_eroza" element stands for the manager's root node, each "node" element
// for a node the manager's factories make by its "type", with its "attributes", "materials",
// "userData" and child "node" elements. Nodes are added to the scene; none are removed.
class CSceneFileReader {
public:
    CSceneFileReader(CSceneManager& manager, const boost::intrusive_ptr<io::IXMLReader>& reader,
                     ISceneUserDataSerializer* serializer);

    // Reads the whole file; false when it held no "vir_eroza" element at the top, or its nodes nest
    // too deeply (the nodes read until then stay in the scene).
    bool read();

private:
    // The reader stands on an element; parent is null outside any node, depth counts the elements
    // around it.
    void readElement(ISceneNode* parent, int depth);
    boost::intrusive_ptr<ISceneNode> nodeForElement(ISceneNode* parent);
    boost::intrusive_ptr<io::IAttributes> readAttributes(bool isContext);
    // Reads up to the end of the element; each "attributes" block inside goes to the handler.
    template <class Handler> void readBlocks(const wchar_t* elementName, Handler handle);

    CSceneManager& manager_;
    boost::intrusive_ptr<io::IXMLReader> reader_;
    ISceneUserDataSerializer* serializer_;
    bool sceneRead_ = false;
    bool refused_ = false;
};

} // namespace scene
} // namespace lumora
