/*
 * Turns a stream of XML events into scene nodes by recursive descent. Every method advances the
 * same reader_, so each has to leave it where its caller's loop can go on. readElement gets its
 * node from nodeForElement, applies the blocks it meets, and calls itself for nested nodes. Once
 * refused_ is set, the loops at all levels of readElement and the one in read() stop.
 */
#include "lumora/scene/SceneFileReader.h"

#include "lumora/core/Printer.h"
#include "lumora/core/TextWidth.h"
#include "lumora/io/XMLAttributes.h"
#include "lumora/scene/SceneManager.h"

#include <cwchar>
#include <string>

namespace lumora {
namespace scene {
namespace {

const wchar_t* const kAttributesElement = L"attributes";
const wchar_t* const kMaterialsElement = L"materials";
const wchar_t* const kUserDataElement = L"userData";
// Node elements nest at most this deep; a deeper file is refused rather than read by ever deeper calls.
constexpr int kMaxNodeNesting = 256;

// A null name matches nothing, so events that carry no name can be passed in directly.
bool named(const wchar_t* name, const wchar_t* expected) {
    return name && std::wcscmp(name, expected) == 0;
}

} // namespace

CSceneFileReader::CSceneFileReader(CSceneManager& manager, const boost::intrusive_ptr<io::IXMLReader>& reader,
                                   ISceneUserDataSerializer* serializer)
    : manager_(manager), reader_(reader), serializer_(serializer) {}

bool CSceneFileReader::read() {
    // Events ahead of the scene element also go to readElement with a null parent. It makes no
    // node for them and hands the null on, so the scene element is still recognised when it turns
    // up one level deeper.
    while (!refused_ && reader_->read())
        readElement(nullptr, 0);
    return sceneRead_ && !refused_;
}

boost::intrusive_ptr<ISceneNode> CSceneFileReader::nodeForElement(ISceneNode* parent) {
    const wchar_t* name = reader_->getNodeName();
    // A null parent also arises below a node that could not be made. Its child nodes fail this
    // name test, so the whole branch is read past without adding anything.
    if (!parent) {
        if (!named(name, manager_.getSceneElementName())) return nullptr;
        sceneRead_ = true;
        // The existing root is reused, so attributes given for the scene element are applied to
        // it.
        return manager_.getRootSceneNode();
    }
    if (!named(name, manager_.getNodeElementName())) return nullptr;
    const std::string type = core::narrow(reader_->getAttributeValueOrEmpty(manager_.getTypeAttributeName()));
    boost::intrusive_ptr<ISceneNode> node = manager_.addSceneNode(type.c_str(), parent);
    if (!node) os::Printer::logWithHint("Could not create scene node of unknown type", type.c_str(), 1);
    return node;
}

boost::intrusive_ptr<io::IAttributes> CSceneFileReader::readAttributes(bool isContext) {
    io::IFileSystem* fileSystem = manager_.getFileSystem();
    boost::intrusive_ptr<io::IAttributes> attributes =
        fileSystem ? fileSystem->createEmptyAttributes(manager_.getVideoDriver()) : nullptr;
    if (attributes) io::CXMLAttributesReader(reader_, isContext).read(attributes.get());
    return attributes;
}

template <class Handler> void CSceneFileReader::readBlocks(const wchar_t* elementName, Handler handle) {
    while (reader_->read()) {
        const io::EXML_NODE type = reader_->getNodeType();
        if (type == io::XML_NODE_ELEMENT && named(reader_->getNodeName(), kAttributesElement)) {
            // The attributes live only as long as this statement; a handler that wants to keep
            // them needs its own reference.
            if (boost::intrusive_ptr<io::IAttributes> attributes = readAttributes(false))
                handle(attributes.get());
        } else if (type == io::XML_NODE_ELEMENT_END && named(reader_->getNodeName(), elementName)) {
            return;
        }
    }
}

void CSceneFileReader::readElement(ISceneNode* parent, int depth) {
    // Depth 256 is still read and 257 is refused. Enclosing calls then leave their loops but still
    // report their own nodes to the serializer.
    if (depth > kMaxNodeNesting) {
        os::Printer::log("Scene file nodes nested too deeply", ELL_ERROR);
        refused_ = true;
        return;
    }
    const boost::intrusive_ptr<ISceneNode> node = nodeForElement(parent);
    while (!refused_ && reader_->read()) {
        const io::EXML_NODE type = reader_->getNodeType();
        const wchar_t* name = reader_->getNodeName();
        const bool isNodeElement =
            named(name, manager_.getNodeElementName()) || named(name, manager_.getSceneElementName());
        if (type == io::XML_NODE_ELEMENT_END && isNodeElement) break;
        if (type != io::XML_NODE_ELEMENT) continue;
        if (named(name, kAttributesElement)) {
            // Read even when node is null, so that the reader moves past the block.
            boost::intrusive_ptr<io::IAttributes> attributes = readAttributes(true);
            if (node && attributes) node->deserializeAttributes(attributes.get(), nullptr);
        } else if (named(name, kMaterialsElement)) {
            // Materials are written empty; what a file holds there is read and dropped.
            readBlocks(kMaterialsElement, [](io::IAttributes*) {});
        } else if (named(name, kUserDataElement)) {
            readBlocks(kUserDataElement, [this, &node](io::IAttributes* userData) {
                if (node && serializer_) serializer_->onReadUserData(node.get(), userData);
            });
        } else if (isNodeElement) {
            readElement(node.get(), depth + 1);
        } else {
            // Only the opening tag is reported. The loop then continues into the element, so a
            // node inside it becomes a child of the current node.
            os::Printer::logWithHint("Found unknown element in vovaduro scene file",
                                     core::narrow(name).c_str(), 1);
        }
    }
    // Runs after the contents have been read, so children are reported before their parent, and
    // the root comes last.
    if (node && serializer_) serializer_->onCreateNode(node.get());
}

} // namespace scene
} // namespace lumora
