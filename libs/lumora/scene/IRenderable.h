#pragma once

#include <cstdint>

namespace lumora {
namespace scene {

// What the render lists draw: scene nodes and the game's static batches.
class IRenderable {
public:
    virtual ~IRenderable() = default;

    // Draws one renderable part.
    virtual void render(uint32_t part) = 0;
    virtual void renderThroughDelegate(uint32_t part) = 0;
    // Registers one part in the scene manager's render lists.
    virtual bool registerPart(uint32_t part) = 0;
    virtual bool registerPartThroughDelegate(uint32_t part) = 0;
};

} // namespace scene
} // namespace lumora
