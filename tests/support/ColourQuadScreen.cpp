/*
 * Builds a screen, GL entry points, a driver, a shader and a renderer in that order, each resting
 * on what came before. A step that fails marks the test failed and leaves the renderer null, which
 * ready() reports. material() and quad() use the renderer and driver unchecked, so they need a
 * ready object; draw() then turns a scene of such quads into pixels.
 */
#include "support/ColourQuadScreen.h"

#include "support/ColourQuad.h"

#include "lumora/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

constexpr char kRendererName[] = "colour_quad";

} // namespace

ColourQuadScreen::ColourQuadScreen(int32_t width, int32_t height)
    : screen_(std::make_unique<MesaScreen>(width, height)) {
    if (!screen_->ready()) {
        ADD_FAILURE() << "no headless screen";
        return;
    }
    if (!lumora::video::detail::loadProgrammableGLFunctions(functions_)) {
        ADD_FAILURE() << "no GL entry points";
        return;
    }
    driver_ = new OpenGLES2DriverDouble(functions_, {width, height});
    if (!driver_->genericDriverInit({width, height})) {
        ADD_FAILURE() << "the driver did not start";
        return;
    }
    driver_->setClearColor(lumora::video::SColor(0, 0, 0, 255));
    shader_ = makeColourShader(*driver_, kRendererName);
    // A null shader leaves the renderer null too, so the check below covers both failures.
    if (shader_) renderer_ = makeOnePassRenderer(*driver_, kRendererName, shader_);
    if (!renderer_) ADD_FAILURE() << "no colour renderer";
}

ColourQuadScreen::~ColourQuadScreen() {
    // Users go before what they were made with: renderer and shader first, then their driver, and
    // the screen last.
    renderer_.reset();
    shader_.reset();
    driver_.reset();
    screen_.reset();
}

boost::intrusive_ptr<lumora::video::CMaterial>
ColourQuadScreen::material(const char* name, const lumora::core::vector4df& colour) {
    boost::intrusive_ptr<lumora::video::CMaterial> made =
        lumora::video::CMaterial::allocate(renderer_, name, 0);
    EXPECT_TRUE(made->setParameter(renderer_->getParameterID("colour"), 0, colour));
    return made;
}

boost::intrusive_ptr<DrawingNode>
ColourQuadScreen::quad(const char* name, const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                       float halfWidth, float halfHeight) {
    return new DrawingNode(name, material, makeClientQuad(*driver_, halfWidth, halfHeight),
                           makeQuadPrimitives(*driver_));
}

std::vector<MesaScreen::Pixel> ColourQuadScreen::draw(lumora::scene::CSceneManager& scene) {
    scene.getRootSceneNode()->refreshAbsolutePosition(true);
    driver_->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
    scene.registerSubtree(scene.getRootSceneNode());
    scene.drawRenderLists(driver_.get(), true);
    // Quads may still sit in the driver's batch; pixels read before this flush could lack them.
    driver_->flushBatch();
    return screen_->readPixels();
}

} // namespace testsupport
