/*
 * Finds where an animated value of a particle system is stored. A channel type number is looked up
 * in a table of ranges, and the node is then asked for the address of the matching parameter, so
 * the caller works on the live value. The result is null when no range holds the type, or when a
 * curve already drives the parameter.
 */
#include "lumora/collada/ParticleSystemSceneNode.h"

namespace lumora {
namespace collada {
namespace {

using namespace ps;

constexpr int kNoCurve = -1;

// Both ends of the range belong to it: types 36, 37, 38 and 39 all lead to EPSP_SIZE.
struct SParticleChannel {
    int32_t firstType;
    int32_t lastType;
    int parameter;
    int curveEnabled;
};

const SParticleChannel kParticleChannels[] = {
    {32, 32, EPSP_BIRTH_RATE, kNoCurve},
    {33, 33, EPSP_BIRTH_RATE_VARIATION, kNoCurve},
    {34, 34, EPSP_LIFE, kNoCurve},
    {35, 35, EPSP_LIFE_VARIATION, kNoCurve},
    {36, 39, EPSP_SIZE, kNoCurve},
    {40, 43, EPSP_SIZE_VARIATION, kNoCurve},
    {44, 47, EPSP_SIZE_SCALE, EPSP_SIZE_SCALE_CURVE_ENABLED},
    {48, 48, EPSP_SPEED, kNoCurve},
    {49, 49, EPSP_SPEED_VARIATION, kNoCurve},
    {50, 50, EPSP_SPEED_SCALE, EPSP_SPEED_SCALE_CURVE_ENABLED},
    {51, 54, EPSP_DIRECTION, kNoCurve},
    {55, 58, EPSP_DIRECTION_VARIATION, kNoCurve},
    {59, 59, EPSP_SHAPE_DEPTH, kNoCurve},
    {60, 60, EPSP_SHAPE_WIDTH, kNoCurve},
    {61, 61, EPSP_SHAPE_HEIGHT, kNoCurve},
    {62, 62, EPSP_ANGLE, kNoCurve},
    {63, 63, EPSP_ANGLE_VARIATION, kNoCurve},
    {64, 64, EPSP_SPIN, kNoCurve},
    {65, 65, EPSP_SPIN_VARIATION, kNoCurve},
    {66, 66, EPSP_SPIN_SCALE, EPSP_SPIN_SCALE_CURVE_ENABLED},
    {67, 70, EPSP_PIVOT, kNoCurve},
    {71, 71, EPSP_MOTION_RANDOM_SPEED, kNoCurve},
    {72, 72, EPSP_MOTION_RANDOM_SPEED_VARIATION, kNoCurve},
    {73, 73, EPSP_MOTION_RANDOM_SCALE, EPSP_MOTION_RANDOM_SCALE_CURVE_ENABLED},
    {74, 74, EPSP_MOTION_RANDOM_CHANGE_TIME, EPSP_MOTION_RANDOM_CHANGE_TIME_CURVE_ENABLED},
    {75, 75, EPSP_MOTION_RANDOM_RANDOMNESS, EPSP_MOTION_RANDOM_RANDOMNESS_CURVE_ENABLED},
};

} // namespace

void* getParticleChannelTarget(IParticleSystemSceneNode& node, int32_t type) {
    for (const SParticleChannel& channel : kParticleChannels) {
        if (type < channel.firstType || type > channel.lastType) continue;
        if (channel.curveEnabled != kNoCurve) {
            // A scale whose curve is switched on gives no target; a flag that cannot be read
            // counts as switched on.
            const auto* enabled = static_cast<const int32_t*>(node.getParameter(channel.curveEnabled));
            if (!enabled || *enabled != 0) return nullptr;
        }
        // Types of one range get the same address: 37 yields the start of EPSP_SIZE, not one of
        // its components.
        return node.getParameter(channel.parameter);
    }
    return nullptr;
}

} // namespace collada
} // namespace lumora
