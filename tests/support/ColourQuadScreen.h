#pragma once

#include "support/BatchDoubles.h"
#include "support/GLDriverDoubles.h"
#include "support/MesaScreen.h"

#include "lumora/math/Vector4d.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <vector>

namespace lumora::scene {
class CSceneManager;
}

namespace testsupport {

// A headless Mesa screen drawn on by an OpenGL ES 2.0 driver, with a one-pass renderer whose material
// paints a quad in a single colour: enough to see where a scene's nodes end up on the screen.
class ColourQuadScreen {
public:
    // The calling test is marked failed when the screen, the GL entry points, the driver or the
    // renderer cannot be had; ready() then answers false.
    ColourQuadScreen(int32_t width, int32_t height);
    ~ColourQuadScreen();
    ColourQuadScreen(const ColourQuadScreen&) = delete;
    ColourQuadScreen& operator=(const ColourQuadScreen&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    const boost::intrusive_ptr<OpenGLES2DriverDouble>& driver() const { return driver_; }
    // A material of the renderer painting in the colour (red, green, blue, alpha from 0 to 1).
    boost::intrusive_ptr<lumora::video::CMaterial> material(const char* name,
                                                            const lumora::core::vector4df& colour);
    // A node drawing a quad of the material around its origin in its own x-y plane.
    boost::intrusive_ptr<DrawingNode> quad(const char* name,
                                           const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                                           float halfWidth, float halfHeight);
    // The scene's nodes from the root registered and drawn on a cleared screen, then read back.
    std::vector<MesaScreen::Pixel> draw(lumora::scene::CSceneManager& scene);
    MesaScreen& screen() const { return *screen_; }

private:
    std::unique_ptr<MesaScreen> screen_;
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<OpenGLES2DriverDouble> driver_;
    boost::intrusive_ptr<lumora::video::IShader> shader_;
    boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer_;
};

} // namespace testsupport
