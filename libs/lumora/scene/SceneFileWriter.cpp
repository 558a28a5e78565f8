/*
 * Streams the scene as nested XML, depth first from the manager's root. write() puts out the
 * header once, then writeNode() calls itself for each child before it closes its own element, so
 * the nesting in the file mirrors the scene graph. Inside an element the node's attributes come
 * first, then its materials, its user data and its children.
 */
#include "lumora/scene/SceneFileWriter.h"

#include "lumora/core/TextWidth.h"
#include "lumora/io/XMLAttributes.h"
#include "lumora/scene/SceneManager.h"

namespace lumora {
namespace scene {
namespace {

const wchar_t* const kWrittenMaterialsElement = L"materials";
const wchar_t* const kWrittenUserDataElement = L"userData";

} // namespace

CSceneFileWriter::CSceneFileWriter(CSceneManager& manager, const boost::intrusive_ptr<io::CXMLWriter>& writer,
                                   ISceneUserDataSerializer* serializer)
    : manager_(manager), writer_(writer), serializer_(serializer) {}

void CSceneFileWriter::write() {
    writer_->writeXMLHeader();
    writeNode(manager_.getRootSceneNode());
}

void CSceneFileWriter::writeAttributes(io::IAttributes* attributes) {
    // Every block gets the XML header again, which readers pass over.
    io::CXMLAttributesWriter(writer_, true).write(attributes);
}

void CSceneFileWriter::writeNode(const ISceneNode* node) {
    // Returns before any tag is opened, so a skipped node leaves nothing to close.
    if (!node || node->isDebugObject()) return;
    const bool isRoot = node == manager_.getRootSceneNode();
    const wchar_t* elementName = isRoot ? manager_.getSceneElementName() : manager_.getNodeElementName();
    // The root is told apart by its address and carries no type attribute. The widened type name
    // is a temporary that lives until the writeElement call ends.
    if (isRoot)
        writer_->writeElement(elementName, false);
    else
        writer_->writeElement(elementName, false, manager_.getTypeAttributeName(),
                              core::widen(manager_.getSceneNodeTypeName(node->getType())).c_str());
    writer_->writeLineBreak();
    writer_->writeLineBreak();

    io::IFileSystem* fileSystem = manager_.getFileSystem();
    video::IVideoDriver* driver = manager_.getVideoDriver();
    // Without a file system there is no attribute block, but the element and its children are
    // still written.
    if (boost::intrusive_ptr<io::IAttributes> attributes =
            fileSystem ? fileSystem->createEmptyAttributes(driver) : nullptr) {
        node->serializeAttributes(attributes.get(), nullptr);
        if (attributes->getAttributeCount() > 0) {
            writeAttributes(attributes.get());
            writer_->writeLineBreak();
        }
    }
    if (node->getMaterialCount() > 0 && driver) {
        writer_->writeElement(kWrittenMaterialsElement, false);
        writer_->writeLineBreak();
        writer_->writeClosingTag(kWrittenMaterialsElement);
        writer_->writeLineBreak();
    }
    // The serializer is optional, and a null result leaves the element out.
    if (boost::intrusive_ptr<io::IAttributes> userData =
            serializer_ ? serializer_->createUserData(node) : nullptr) {
        writer_->writeLineBreak();
        writer_->writeElement(kWrittenUserDataElement, false);
        writer_->writeLineBreak();
        writeAttributes(userData.get());
        writer_->writeClosingTag(kWrittenUserDataElement);
        writer_->writeLineBreak();
        writer_->writeLineBreak();
    }
    for (const ISceneNode& child : node->getChildren())
        writeNode(&child);
    // Closes after the children, with the name chosen at the top.
    writer_->writeClosingTag(elementName);
    writer_->writeLineBreak();
    writer_->writeLineBreak();
}

} // namespace scene
} // namespace lumora
