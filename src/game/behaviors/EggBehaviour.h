#pragma once

#include "game/behaviors/NeedBehaviour.h"

// Incubates an egg: its time passes only while the player warms it, when the thermometer (the
// widget's progress bar) fills with a rising sound. Done, it hands the egg to a hatching.
class EggBehaviour : public NeedBehaviour {
public:
    static constexpr const char* kClassName = "EggBehaviour";

    // Paused, the whole time left.
    explicit EggBehaviour(float incubationSeconds);
    const char* GetName() const override { return kClassName; }

    // Running at once, keeping the time a loaded egg had left.
    void OnAttach() override;
    void Start() override;
    void Finish(int32_t result) override;
    // A finger on the egg lets the time run and the thermometer show; lifted, both stop.
    void Warm(bool on);
};
