#pragma once

#include <cstdint>

namespace zel {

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

// What the driver shares with its voices, one for the process. The rate and period are written when
// the driver initializes; the rest only while mixing, under the driver lock.
struct MixerState {
    int32_t engineRate = 32000;
    int32_t callbackPeriod = 0; // engine seconds of one hardware render, Q14
    Global3DParameters parameters;
    float dopplerSpeed = 343.3f; // speed of sound ÷ doppler factor
    int16_t* gather = nullptr;   // the resampling voices' 16-bit stereo frames
    int32_t gatherBytes = 0;
};
MixerState& SharedMixerState();
// Grows the gather block to hold the bytes; false when it cannot.
bool GrowGatherBlock(int32_t bytes);
void FreeSharedBlocks();

} // namespace zel
