#pragma once

#include "zel/core/ZelMutex.h"
#include "zel/driver/DriverInterface.h"

#include <vector>

namespace zel {

// What the mix pulls from: adds n frames of 32-bit stereo into the block.
class MixInput {
public:
    virtual ~MixInput() = default;
    virtual void FillBuffer(int32_t* block, int32_t frames) = 0;
};

// The global 3D parameters the mix reads, in the words the engine passes.
struct Global3DParameters {
    static constexpr int32_t kFirstStoredOnly = 7;
    static constexpr int32_t kStoredOnlyCount = 18;

    float dopplerFactor = 1.0f;
    float speedOfSound = 343.3f;
    int32_t distanceModel = 2; // inverse clamped
    int32_t integerParameter = 0;
    float listenerPosition[3] = {0, 0, 0};
    float listenerVelocity[3] = {0, 0, 0};
    float listenerAt[3] = {0, 0, 0};
    float listenerUp[3] = {0, 0, 0};
    float storedOnly[kStoredOnlyCount] = {0.96f, 0.355f, 0.555f, 40.0f, -0.5f, -0.1f, 0.0f, 0.025f,  5.0f,
                                          1.0f,  0.0f,   3.0f,   12.0f, 6.0f,  0.0f,  0.2f, 1500.0f, 1.0f};
};

// The part of a driver common to software mixing: the global 3D parameters, the 32-bit mix block and
// the mix of every voice, saturated to 16 bits. Every operation holds the driver lock.
class MixingDriver : public DriverInterface {
public:
    static constexpr int32_t kEngineRate = 32000;
    static constexpr int32_t kLastParameterId = 24;

    MixingDriver() = default;
    ~MixingDriver() override = default;
    MixingDriver(const MixingDriver&) = delete;
    MixingDriver& operator=(const MixingDriver&) = delete;

    void Init() override;
    void Update(float) override {}
    // Ids outside 0..24 change nothing.
    void Set3DParameter(int32_t id, const void* values) override;
    void FillBuffer(int16_t* buffer, int32_t frames) override;

    // What the mix pulls from; null mixes silence.
    void SetMixInput(MixInput* input);
    Global3DParameters Get3DParameters();

protected:
    // The caller holds the driver lock. Leaves the output unwritten when the block cannot grow.
    void Mix(int16_t* out, int32_t frames);
    void Reset3DParameters() { parameters_ = Global3DParameters(); }
    void SetDefaultOrientation();

    ZelMutex lock_;
    bool active_ = false;

private:
    Global3DParameters parameters_;
    MixInput* input_ = nullptr;
    std::vector<int32_t> mixBlock_;
};

} // namespace zel
