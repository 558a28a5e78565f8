#pragma once

#include "support/TestApp.h"
#include "support/game/ConstantsScope.h"

#include "core/audio/AmbienceMixer.h"
#include "core/audio/SoundManager.h"
#include "engine/camera/CameraEvent.h"
#include "engine/camera/CameraServices.h"
#include "engine/camera/TransitionCamera.h"

#include "lumora/scene/EmptySceneNode.h"

#include "twf/event/EventManager.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <cstring>
#include <string>
#include <vector>

namespace gametest {

// Keeps every camera event the application's event manager delivers.
class CameraEventLog : public twf::EventReceiver {
public:
    struct Entry {
        uint16_t type;
        std::string name;
        uint32_t value;
    };

    bool onEvent(twf::CoreEvent& event) override {
        if (event.type != ::core::camera::CameraEvent::GetType()) return false;
        const auto& camera = static_cast<const ::core::camera::CameraEvent&>(event);
        entries.push_back({event.type, camera.GetName(), camera.GetValue()});
        return false;
    }
    float lastFloat() const {
        float value = 0.0f;
        std::memcpy(&value, &entries.back().value, sizeof(value));
        return value;
    }

    std::vector<Entry> entries;
};

// An application with an event manager, the constants the cameras read (zero unless a test sets
// them), an ambience to feed and a followed node.
class CameraTest : public ::testing::Test {
protected:
    CameraTest() : constants(ConstantId::PostEffects), node(new lumora::scene::CEmptySceneNode(1)) {
        app.getEventManager().addEventReceiver(&events, 0, {});
        services.ambience = &ambience;
        services.isMenuOpen = [this] { return menuOpen; };
    }
    ~CameraTest() override { app.getEventManager().removeEventReceiver(&events); }

    testsupport::TestApp app;
    ConstantsScope constants;
    CameraEventLog events;
    SoundManager sounds;
    AmbienceMixer ambience{sounds};
    CameraServices services;
    bool menuOpen = false;
    boost::intrusive_ptr<lumora::scene::ISceneNode> node;
};

// Counts the ends of the flights it is told of.
class CountingListener : public TransitionListener {
public:
    void OnTransitionEnded() override { ++calls; }
    int calls = 0;
};

inline void ExpectNear(const lumora::core::vector3df& actual, const lumora::core::vector3df& expected,
                       float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.X, expected.X, tolerance);
    EXPECT_NEAR(actual.Y, expected.Y, tolerance);
    EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

} // namespace gametest
