#pragma once

#include "lumora/scene/ISceneUserDataSerializer.h"
#include "lumora/xml/XMLWriter.h"

#include <boost/intrusive_ptr.hpp>

namespace lumora {
namespace scene {

class CSceneManager;

// Writes a scene as the scene file that CSceneFileReader reads: the root as "vir_eroza", every other
// node as "node" with the type name the factories give its type code. Debug objects and their
// subtrees are left out.
class CSceneFileWriter {
public:
    CSceneFileWriter(CSceneManager& manager, const boost::intrusive_ptr<io::CXMLWriter>& writer,
                     ISceneUserDataSerializer* serializer);

    void write();

private:
    void writeNode(const ISceneNode* node);
    void writeAttributes(io::IAttributes* attributes);

    CSceneManager& manager_;
    boost::intrusive_ptr<io::CXMLWriter> writer_;
    ISceneUserDataSerializer* serializer_;
};

} // namespace scene
} // namespace lumora
