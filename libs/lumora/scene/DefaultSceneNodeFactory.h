#pragma once

#include "lumora/io/IFileSystem.h"
#include "lumora/scene/ISceneNodeFactory.h"

#include <string>
#include <vector>

namespace lumora {
namespace scene {

class CSceneManager;

// The factory every scene manager has: it makes the engine's own node kinds. Its table also names
// "text", "shadowVolume" and "billBoard", of which it makes nothing.
class CDefaultSceneNodeFactory : public ISceneNodeFactory {
public:
    // The manager is not counted; it owns the factory.
    CDefaultSceneNodeFactory(CSceneManager* manager, const boost::intrusive_ptr<io::IFileSystem>& fileSystem);

    // Nodes are made at the origin, unturned and unscaled. A camera becomes the manager's active camera.
    boost::intrusive_ptr<ISceneNode> addSceneNode(uint32_t typeCode, ISceneNode* parent) override;
    // Names compare exactly, case included; an unknown name makes nothing.
    boost::intrusive_ptr<ISceneNode> addSceneNode(const char* typeName, ISceneNode* parent) override;
    uint32_t getTypeCount() const override { return static_cast<uint32_t>(types_.size()); }
    uint32_t getTypeCode(uint32_t index) const override;
    const char* getTypeName(uint32_t index) const override;
    const char* getTypeNameOfCode(uint32_t typeCode) const override;

private:
    struct SSceneNodeTypePair {
        uint32_t code;
        std::string name;
    };

    boost::intrusive_ptr<ISceneNode> makeNode(uint32_t typeCode);

    std::vector<SSceneNodeTypePair> types_;
    CSceneManager* manager_;
    boost::intrusive_ptr<io::IFileSystem> fileSystem_;
};

} // namespace scene
} // namespace lumora
