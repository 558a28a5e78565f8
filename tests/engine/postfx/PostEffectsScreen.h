#pragma once
// The game's scene manager drawing through the post effects of the build's own shader pack, on the
// headless Mesa screen with the OpenGL ES 2.0 driver: flat-coloured rectangles as the scene.
// First: its nodes name the engine's core namespace before the game's is declared.
#include "lumora/SceneTestNodes.h"

#include "engine/postfx/PostEffects.h"
#include "engine/scene/GameSceneManager.h"
#include "engine/scene/LayeredMeshSceneNode.h"
#include "lumora/DatabaseMeshDouble.h"
#include "lumora/ModelFileFixture.h"
#include "support/GLDriverDoubles.h"
#include "support/MaterialFixtures.h"
#include "support/MesaScreen.h"
#include "support/TriangleMeshWriter.h"
#include "support/game/ConstantsScope.h"

#include "lumora/io/IFileSystem.h"
#include "lumora/io/MemoryReadFile.h"
#include "lumora/video/material/Material.h"
#include "lumora/video/opengles/GLSLShaderManager.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gametest {

// The engine device: the sandbox's file system with the build's shader pack mounted as the game
// mounts it, and the ES 2.0 driver on the Mesa context.
class PostEffectsDevice : public lumoratest::ModelDevice {
public:
    PostEffectsDevice(twf::Fs& fs, const lumora::video::detail::CProgrammableGLFunctionPointerSet& functions,
                      const lumora::core::dimension2d<int32_t>& size)
        : ModelDevice(fs) {
        driver = new testsupport::OpenGLES2DriverDouble(functions, size, this);
        driver_ = driver;
        fileSystem_->addZipFileArchive(SAMPLE_SHADER_PACK, true, true, 1);
    }
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
};

class PostEffectsScreen {
public:
    using Pixel = testsupport::MesaScreen::Pixel;
    using MaterialPtr = boost::intrusive_ptr<lumora::video::CMaterial>;

    // The screen, the driver and the scene manager at the size, post effects enabled; the post effects
    // made as the game's loading step makes them, with the effect active. False when a part fails.
    bool start(int32_t width, int32_t height, int32_t effect) {
        using namespace lumora;
        width_ = width;
        height_ = height;
        screen_.reset(new testsupport::MesaScreen(width, height));
        if (!screen_->ready() || !video::detail::loadProgrammableGLFunctions(functions_)) return false;
        device_ = new PostEffectsDevice(sandbox_.fs(), functions_, {width, height});
        if (!driver()->genericDriverInit({width, height})) return false;
        driver()->setClearColor(video::SColor(0, 0, 0, 255));
        // Positions through the driver's matrices, so that drawing into the offscreen target turns with it.
        static const char kVertex[] = "attribute vec4 position;\nuniform mat4 WorldViewProjectionMatrix;\n"
                                      "void main() { gl_Position = WorldViewProjectionMatrix * position; }\n";
        static const char kFragment[] =
            "precision mediump float;\nuniform vec4 tint;\nvoid main() { gl_FragColor = tint; }\n";
        shader_ = driver()->getGLSLShaderManager()->createShader("tinted", "tinted.vs", "", "tinted.fs", "",
                                                                 file(kVertex, "tinted.vs").get(),
                                                                 file(kFragment, "tinted.fs").get());
        manager_ = new GameSceneManager(driver(), nullptr, new scenetest::RecordingCuller());
        manager_->SetPostEffectsEnabled(true);
        constants_.setInt(ConstantId::PostEffects, 1);
        if (!shader_ || !device_->getFileSystem()->addZipFileArchive(
                            "/shaders/postProcess/posteffects_shaders.pak", true, true, 1))
            return false;
        PostEffects::Create(driver())->SetActiveEffect(effect);
        return true;
    }

    ~PostEffectsScreen() {
        PostEffects::Destroy();
        nodes_.clear();
        manager_.reset();
        shader_.reset();
        if (device_) device_->driver->setMaterial(nullptr, nullptr);
        device_.reset();
        screen_.reset();
    }

    testsupport::OpenGLES2DriverDouble* driver() const { return device_->driver.get(); }
    PostEffects& effects() const { return *PostEffects::GetInstance(); }
    GameSceneManager& manager() const { return *manager_; }

    // A clip-space rectangle as two triangles.
    static boost::intrusive_ptr<lumora::scene::CMeshBuffer> rectangle(float left, float bottom, float right,
                                                                      float top) {
        return testsupport::writeTriangleMesh(
                   {{{left, bottom, 0}, {right, bottom, 0}, {left, top, 0}, {right, top, 0}},
                    {0, 1, 2, 2, 1, 3}})
            ->getMeshBuffer(0);
    }

    // A material of its own renderer drawing the colour.
    MaterialPtr material(const Pixel& colour) {
        const boost::intrusive_ptr<lumora::video::CMaterialRenderer> renderer =
            testsupport::RendererBuilder()
                .parameter("tint", lumora::video::ESPT_CONSTANT, lumora::video::ESPVT_FLOAT4)
                .technique("Default")
                .pass(shader_, std::vector<uint16_t>{0})
                .build(driver(), ("tint" + std::to_string(++materials_)).c_str());
        MaterialPtr made = lumora::video::CMaterial::allocate(renderer, "tinted", 0);
        paint(made, colour);
        return made;
    }
    static void paint(const MaterialPtr& material, const Pixel& colour) {
        material->setParameter(
            0, 0, lumora::core::vector4df(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1));
    }

    // A node of the rectangle in the render layer (3: the scene; 10: over the post effect).
    void add(const boost::intrusive_ptr<lumora::scene::CMeshBuffer>& buffer, const MaterialPtr& with,
             int32_t layer = 3) {
        boost::intrusive_ptr<lumoratest::DatabaseMeshDouble> mesh(new lumoratest::DatabaseMeshDouble());
        mesh->buffers = {buffer};
        mesh->materials = {with};
        boost::intrusive_ptr<LayeredMeshSceneNode> node(
            new LayeredMeshSceneNode(mesh, nullptr, 0, lumora::core::vector3df(), lumora::core::quaternion(),
                                     lumora::core::vector3df(1, 1, 1)));
        node->SetRenderLayer(layer);
        manager_->getRootSceneNode()->addChild(node);
        nodes_.push_back(node);
    }

    // One frame of the scene manager, on a cleared screen.
    void draw() {
        driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        manager_->registerSubtree(nullptr);
        manager_->drawAll(nullptr, true, true);
    }

    std::vector<Pixel> drawFrame() {
        draw();
        return screen_->readPixels();
    }

    // The pixel at the fractions of the screen's width and height from its top-left corner.
    Pixel at(const std::vector<Pixel>& pixels, float x, float y) const {
        const int32_t column = int32_t(x * float(width_));
        const int32_t rowFromTop = int32_t(y * float(height_));
        return screen_->at(pixels, column, height_ - 1 - rowFromTop);
    }

private:
    static boost::intrusive_ptr<lumora::io::IReadFile> file(const char* text, const char* name) {
        return new lumora::io::CMemoryReadFile(text, static_cast<int32_t>(std::strlen(text)), name, false);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    ConstantsScope constants_{ConstantId::PostEffects};
    testsupport::FsSandbox sandbox_;
    std::unique_ptr<testsupport::MesaScreen> screen_;
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<PostEffectsDevice> device_;
    boost::intrusive_ptr<lumora::video::IShader> shader_;
    boost::intrusive_ptr<GameSceneManager> manager_;
    std::vector<boost::intrusive_ptr<lumora::scene::ISceneNode>> nodes_;
    int materials_ = 0;
};

} // namespace gametest
