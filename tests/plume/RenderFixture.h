#pragma once
// The render handler on the recording driver, its effects file written into the sandbox by the build's
// own writer, installed as the player's render handler.
#include "bdae/DatabaseWriter.h"
#include "bdae/PlumeEffectDatabase.h"
#include "lumora/EngineEnvironment.h"
#include "lumora/ModelFileFixture.h"
#include "plume/render/RenderHandlerLumora.h"
#include "support/FsSandbox.h"

#include <memory>
#include <string>

namespace plumetest {

class RenderTest : public lumoratest::EngineTest {
protected:
    static constexpr const char* kEffectsName = "plume_effects.bdae";

    void SetUp() override {
        EngineTest::SetUp();
        sandbox_.makeDirectory("bundle");
        writeEffects(bdae::databaseImage(bdae::plumeEffectDatabase()));
        device_ = new lumoratest::RecordingModelDevice(sandbox_.fs());
        // As every ES driver declares it: without it the engine refuses a non-square atlas.
        driver()->setCapability(lumora::video::EVDC_NON_SQUARE_TEXTURES, true);
    }
    void TearDown() override {
        plume::setRenderHandler(nullptr);
        handler_.reset();
        device_.reset();
        EngineTest::TearDown();
    }

    void writeEffects(const std::string& bytes) {
        sandbox_.write(std::string("bundle/") + kEffectsName, bytes);
    }
    plume::render_handler_lumora& handler() {
        if (!handler_) {
            plume::InitializationParameters params;
            params.driver = driver();
            handler_.reset(new plume::render_handler_lumora(params, kEffectsName));
            plume::setRenderHandler(handler_.get());
        }
        return *handler_;
    }
    testsupport::RecordingVideoDriver* driver() const { return device_->recording.get(); }

    testsupport::FsSandbox sandbox_;
    boost::intrusive_ptr<lumoratest::RecordingModelDevice> device_;
    std::unique_ptr<plume::render_handler_lumora> handler_;
};

} // namespace plumetest
