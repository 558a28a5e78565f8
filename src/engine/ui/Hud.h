#pragma once

#include "core/input/InputReceiver.h"
#include "lumora/core/IReferenceCounted.h"
#include "twf/event/EventManager.h"

#include <cstdint>

// The head-up display over the island. Its movie comes with the Flash player; until then it has
// nothing to show, takes no input and keeps its input switch.
class Hud : public virtual lumora::IReferenceCounted, public twf::EventReceiver, public InputReceiver {
public:
    Hud();
    ~Hud() override;
    Hud(const Hud&) = delete;
    Hud& operator=(const Hud&) = delete;

    virtual void Update(int32_t) {}
    virtual void Render() {}
    void RefreshStrings() {}

    bool onEvent(twf::CoreEvent&) override { return false; }
    float GetInputPriority() const override { return -1.1f; }
    int32_t OnInput(twf::CoreEvent*) override { return 0; }

    InputReceiver* GetInputReceiver() { return this; }
    twf::EventReceiver* GetEventReceiver() { return this; }

    bool inputEnabled = true;
};
