#pragma once

#include "zel/driver/Global3DParameters.h"

namespace zel {

struct Voice3D;

// A mono voice's place seen from the listener: its gains by distance, cone and pan, and the doppler
// ratio of its pitch. Gains are fractions of 1.
struct Placement {
    float distanceGain = 1.0f;
    float coneGain = 1.0f;
    float leftPan = 1.0f;
    float rightPan = 1.0f;
    float doppler = 1.0f;
};

// The distance models: 0 none, 1 inverse, 2 inverse clamped, 3 linear, 4 linear clamped, 5 exponent,
// 6 exponent clamped.
float DistanceGain(int32_t model, float distance, float reference, float maximum, float rolloff);
Placement PlaceVoice(const Voice3D& voice, const Global3DParameters& global, float dopplerSpeed);

} // namespace zel
