#pragma once
// The render handler on the ES 2.0 driver over the headless Mesa screen, with the shader packs and
// effects file the build writes into the bundle, mounted as the game mounts them.
#include "bdae/DatabaseWriter.h"
#include "bdae/DefaultEffects.h"
#include "lumora/ModelFileFixture.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/FsSandbox.h"
#include "support/GLDriverDoubles.h"
#include "support/MesaScreen.h"

#include "lumora/io/IFileSystem.h"
#include "plume/base/Color.h"
#include "twf/core/Globals.h"

#include <pthread.h>

#include <memory>

namespace plumetest {

class PlumeMesaDevice : public lumoratest::ModelDevice {
public:
    PlumeMesaDevice(twf::Fs& fs, const lumora::video::detail::CProgrammableGLFunctionPointerSet& functions,
                    const lumora::core::dimension2d<int32_t>& size)
        : ModelDevice(fs) {
        driver = new testsupport::OpenGLES2DriverDouble(functions, size, this);
        driver_ = driver;
    }
    boost::intrusive_ptr<testsupport::OpenGLES2DriverDouble> driver;
};

// Needs the framework's globals and the started engine on the calling thread.
class PlumeScreen {
public:
    using Pixel = testsupport::MesaScreen::Pixel;

    // The screen, the driver, the packs and the render handler, installed as the player's; false when
    // a part fails.
    bool start(int32_t width, int32_t height, const lumora::video::SColor& clear,
               const char* effectsFile = plume::kPlumeEffectsFile) {
        width_ = width;
        height_ = height;
        twf::Globals::create(0, nullptr).setMainThread(pthread_self());
        screen_.reset(new testsupport::MesaScreen(width, height));
        if (!screen_->ready() || !lumora::video::detail::loadProgrammableGLFunctions(functions_))
            return false;
        // The engine's default effects, which the game's bundle carries.
        sandbox_.makeDirectory("bundle");
        sandbox_.write("bundle/DefaultEffects.bdae", bdae::databaseImage(bdae::defaultEffectDatabase()));
        device_ = new PlumeMesaDevice(sandbox_.fs(), functions_, {width, height});
        if (!driver()->genericDriverInit({width, height})) return false;
        if (!device_->getFileSystem()->addZipFileArchive(SAMPLE_SHADER_PACK, true, true, 1) ||
            !device_->getFileSystem()->addZipFileArchive(PLUME_SHADER_PACK, true, true, 1))
            return false;
        driver()->setClearColor(clear);
        plume::InitializationParameters params;
        params.driver = driver();
        handler_.reset(new plume::render_handler_lumora(params, effectsFile));
        plume::setRenderHandler(handler_.get());
        return true;
    }
    ~PlumeScreen() {
        plume::setRenderHandler(nullptr);
        handler_.reset();
        if (device_) driver()->setMaterial(nullptr, nullptr);
        device_.reset();
        screen_.reset();
    }

    testsupport::OpenGLES2DriverDouble* driver() const { return device_->driver.get(); }
    plume::render_handler_lumora& handler() { return *handler_; }
    // A frame of movie pixels over the whole screen, cleared first.
    void beginFrame() {
        driver()->clearBuffers(lumora::video::ECB_COLOR | lumora::video::ECB_DEPTH);
        handler().beginDisplay(plume::Color(), 0, 0, width_, height_, 0, float(width_), 0, float(height_));
    }
    // Files the test writes under "bundle/" open by their name.
    testsupport::FsSandbox& sandbox() { return sandbox_; }
    std::vector<Pixel> read() const { return screen_->readPixels(); }
    // The pixel at movie coordinates (x, y), y counting down from the top.
    Pixel at(const std::vector<Pixel>& pixels, int32_t x, int32_t y) const {
        return screen_->at(pixels, x, height_ - 1 - y);
    }

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
    testsupport::FsSandbox sandbox_;
    std::unique_ptr<testsupport::MesaScreen> screen_;
    lumora::video::detail::CProgrammableGLFunctionPointerSet functions_;
    boost::intrusive_ptr<PlumeMesaDevice> device_;
    std::unique_ptr<plume::render_handler_lumora> handler_;
};

} // namespace plumetest
