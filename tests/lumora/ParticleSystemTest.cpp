/*
 * Checks the particle system's numbers against values worked out by hand and its fast update
 * against slower reference code kept in the tests. Most tests build a system through a fixture,
 * set its public fields, run update or a single component, and read back the particle list, whose
 * particles, details and random motions are parallel records with a common index. Forces and
 * components run outside update read the step length from frameStep, so such tests set it first or
 * leave it from an earlier update. The last part runs two identically set up systems side by side,
 * one by the real code and one pass after pass, and compares records, pivots, bounding box and
 * random state. That comparison is by bytes, so a change in the order of arithmetic or of random
 * draws fails it even where the values look equal.
 */
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/collada/ps/ParticleSystemManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada::ps;

constexpr uint8_t kNoRendererKind = 2;

// Systems made through the manager and taken off its list again at the end.
class ParticleSystemTest : public ::testing::Test {
protected:
    // Unregistering takes a reference to the system, so it comes before the delete; the other way
    // round the manager's list would hold a pointer to freed memory.
    ~ParticleSystemTest() override {
        for (CParticleSystem* system : systems) {
            CParticleSystemManager::getInstance().unregisterParticleSystem(*system);
            delete system;
        }
    }

    // The vector holds pointers, so the returned reference stays valid when a later call makes the
    // vector grow. Tests that compare two systems rely on this.
    CParticleSystem& make() {
        systems.push_back(CParticleSystemManager::getInstance().createParticleSystem(kNoRendererKind));
        return *systems.back();
    }

    // A system that keeps what it bears: long lives, no sorting, emission from a point.
    CParticleSystem& makeKeeping(float birthRate) {
        // The settings come before reset, and tests that change maxParticles or shapeKind
        // afterwards call reset again. With a life of 100 seconds nothing dies of age in the short
        // steps used here, so the particle count equals the births.
        CParticleSystem& system = make();
        system.maxParticles = 100;
        system.birthRate = birthRate;
        system.life = 100.0f;
        system.alphaSort = 0;
        system.width = system.height = system.depth = 0.0f;
        system.reset();
        return system;
    }

    std::vector<CParticleSystem*> systems;
};

// One number is drawn before the reset, so the test would fail if reset left the state where it
// was. The first expected value is 48271 * 123456789 = 5959382661819 less 2775 times 2147483647,
// which is 115541394.
TEST_F(ParticleSystemTest, ResetRestoresTheMinimalStandardSequence) {
    CParticleSystem& system = make();
    nextRandomState(system.randomState);
    system.reset();
    // 48271^k * 123456789 mod 2^31 - 1.
    for (int32_t expected : {115541394, 283598515, 1523151587})
        EXPECT_EQ(nextRandomState(system.randomState), expected);
    // From state 1 the next state is 48271 itself, so the uniform number is that state divided by
    // the modulus.
    system.randomState = 1;
    EXPECT_FLOAT_EQ(nextUniform(system.randomState), 48271.0f / 2147483647.0f);
}

// Schrage's method as the generator's definition: every state, in range or not, steps as it does.
TEST(ParticleGeneratorTest, EveryStateStepsAsSchragesMethodDoes) {
    // The constants split the modulus as 48271 * 44488 + 3399 = 2147483647, which keeps both
    // products within 32 bits. State 44488 gives 0 - 3399, and adding the modulus makes it
    // 2147480248. Division truncates towards zero, so a negative state has a negative remainder:
    // -1 gives -48271, then 2147435376.
    const auto schrage = [](int32_t state) {
        int32_t next = 48271 * (state % 44488) - 3399 * (state / 44488);
        return next < 0 ? next + 2147483647 : next;
    };
    // The list holds the edges of the calculation: zero, which stays zero, both sides of 44488,
    // the modulus and its neighbour, and negative states down to the smallest. That smallest one
    // is written as a difference because 2147483648 does not fit an int.
    std::vector<int32_t> states = {0,      1,          2,          44487, 44488,
                                   44489,  2147483646, 2147483647, -1,    -2147483647 - 1,
                                   -44488, 1073741823, 1073741824, 48271, 123456789};
    constexpr uint32_t kStride = 4099; // a sweep over every 32-bit pattern in a prime stride
    // Stopping one stride short of the maximum keeps the addition from wrapping past zero, which
    // would make the loop endless. The sweep adds roughly a million states.
    for (uint32_t bits = 0; bits < std::numeric_limits<uint32_t>::max() - kStride; bits += kStride)
        states.push_back(static_cast<int32_t>(bits));
    for (int32_t state : states) {
        // nextRandomState changes its argument, so it works on a copy, and both the returned
        // number and the stored state must match.
        int32_t stepped = state;
        ASSERT_EQ(nextRandomState(stepped), schrage(state)) << state;
        ASSERT_EQ(stepped, schrage(state)) << state;
    }
}

// Ten births a second over 0.03 seconds is 0.3 of a particle. The sum runs 0.3, 0.6, 0.9, 1.2, so
// the fourth update bears one particle and keeps 0.2 for the next.
TEST_F(ParticleSystemTest, BirthsCarryTheirFractionalRemainder) {
    CParticleSystem& system = makeKeeping(10.0f);
    std::vector<size_t> counts;
    for (int i = 0; i < 4; ++i) {
        system.update(0.03f);
        counts.push_back(system.particles.size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{0, 0, 0, 1}));
    EXPECT_NEAR(system.birthRemainder, 0.2f, 1e-5f);
}

// 100 births a second over 0.03 seconds gives three particles spaced 0.01 seconds apart. The last
// in the list is the oldest, with the full step behind it.
TEST_F(ParticleSystemTest, BirthsOfOneUpdateSpreadTheirAgesOverTheStep) {
    CParticleSystem& system = makeKeeping(100.0f);
    system.update(0.03f);
    ASSERT_EQ(system.particles.size(), 3u);
    EXPECT_NEAR(system.particles[0].Age, 0.01f, 1e-6f);
    EXPECT_NEAR(system.particles[1].Age, 0.02f, 1e-6f);
    EXPECT_NEAR(system.particles[2].Age, 0.03f, 1e-6f);
}

// 1000 births a second over 0.1 seconds would give 100 particles, which the maximum cuts to 5.
TEST_F(ParticleSystemTest, MaximumBoundsTheBirthsAndDeadParticlesGo) {
    CParticleSystem& system = makeKeeping(1000.0f);
    system.maxParticles = 5;
    system.reset();
    system.update(0.1f);
    EXPECT_EQ(system.particles.size(), 5u);
    system.life = 0.0f; // the next births die at once; the older ones live on
    // A step of -1 takes ages of at most 0.1 below zero. A negative age counts as dead just as an
    // age past the life does, as in the dead check of updateStepByStep, so the list empties
    // although the first particles still have lives of 100.
    system.update(-1.0f);
    EXPECT_TRUE(system.particles.empty());
}

// Ages then lives of five particles, the second and fourth of which die in the step: the first dead one
// takes the last live one's place and the list ends at the second dead one.
TEST_F(ParticleSystemTest, AgeingDropsTheDeadAndMovesTheLastLiveOnesForward) {
    // A birth rate of zero keeps update from adding particles to the five placed by hand.
    CParticleSystem& system = makeKeeping(0.0f);
    const float ages[] = {0.0f, 0.9f, 0.2f, 0.95f, 0.4f};
    for (float age : ages) {
        system.particles.emplace_back();
        system.particles.back().Age = age;
        system.particles.back().Life = 1.0f + age;                                      // names the particle
        system.particles.details(system.particles.size() - 1).AngleOffset = 1.0f + age; // and its details
    }
    // These two lives are shortened after the loop so that ages 0.9 and 0.95 pass them in a step
    // of 0.1. After it the ages are 0.1, 1.0, 0.3, 1.05 and 0.5; the particle at index 4 moves to
    // index 1, and the lives left are 1.0, 1.4 and 1.2.
    system.particles[1].Life = system.particles[3].Life = 0.95f;
    system.update(0.1f);
    const float expectedAges[] = {0.1f, 0.5f, 0.3f};
    const float expectedLives[] = {1.0f, 1.4f, 1.2f};
    ASSERT_EQ(system.particles.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(system.particles[i].Age, expectedAges[i]) << i;
        EXPECT_FLOAT_EQ(system.particles[i].Life, expectedLives[i]) << i;
        // The details sit in a separate array, so this fails if a particle is moved without its
        // details.
        EXPECT_FLOAT_EQ(system.particles.details(i).AngleOffset, expectedLives[i]) << i;
    }
}

// Frame 5 of a sheet with four columns and two rows is column 1 of row 1, as 5 = 1 * 4 + 1. Its
// rectangle runs from 1/4 to 2/4 across and from 1/2 to 1 down, and the one birth moves the
// counter on to 6.
TEST_F(ParticleSystemTest, SheetFramesAdvanceRowByRow) {
    CParticleSystem& system = makeKeeping(20.0f);
    system.frameColumns = 4;
    system.frameRows = 2;
    system.frameCounter = 5;
    system.update(0.05f);
    ASSERT_EQ(system.particles.size(), 1u);
    const float* rect = system.particles.details(0).TextureRect;
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[1], 0.5f);
    EXPECT_FLOAT_EQ(rect[2], 0.5f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);
    EXPECT_EQ(system.frameCounter, 6);
}

// Three rows would cut the texture in height, but a column count of zero switches the sheet off
// altogether. The horizontal flip still applies and swaps the first and third values, giving 1, 0,
// 0, 1 in place of 0, 0, 1, 1.
TEST_F(ParticleSystemTest, SheetCountsBelowOneShowTheWholeTexture) {
    CParticleSystem& system = makeKeeping(20.0f);
    system.frameColumns = 0;
    system.frameRows = 3;
    system.flipU = 1;
    system.update(0.05f);
    ASSERT_EQ(system.particles.size(), 1u);
    const float* rect = system.particles.details(0).TextureRect;
    EXPECT_EQ((std::vector<float>(rect, rect + 4)), (std::vector<float>{1, 0, 0, 1}));
}

// 20 births a second over 0.05 seconds bears one particle, whose age is the whole step. It has
// therefore already moved 10 * 0.05 = 0.5 along Y when the update returns.
TEST_F(ParticleSystemTest, AParticleMovesByItsSpeedWithinItsBirthUpdate) {
    CParticleSystem& system = makeKeeping(20.0f);
    system.direction.set(0, 1, 0);
    system.speed = 10.0f;
    system.speedScale = 1.0f;
    system.update(0.05f);
    ASSERT_EQ(system.particles.size(), 1u);
    const core::vector3df& position = system.particles[0].Position;
    EXPECT_NEAR(position.X, 0.0f, 1e-6f);
    EXPECT_NEAR(position.Y, 0.5f, 1e-6f);
    EXPECT_NEAR(position.Z, 0.0f, 1e-6f);
}

// The shape is checked after a reset both times, since that is where a changed shapeKind is taken
// up. Kind 7 falls back to the box and is not refused.
TEST_F(ParticleSystemTest, AnUnknownShapeKindEmitsFromABox) {
    CParticleSystem& system = makeKeeping(1.0f);
    system.shapeKind = 7;
    system.reset();
    EXPECT_EQ(system.getShape()->getType(), EPSS_BOX);
    system.shapeKind = EPSS_SPHERE;
    system.reset();
    EXPECT_EQ(system.getShape()->getType(), EPSS_SPHERE);
}

TEST_F(ParticleSystemTest, ParametersWithoutStorageAnswerNull) {
    CParticleSystem& system = make();
    // Six of these ids have no storage although the loop below passes over them within its range,
    // while -1 lies outside that range. In all cases getParameter gives null and the offset is
    // negative, so a caller must test for one of these before using the id.
    for (int id : {44, 49, 50, 51, 66, 82, 86, -1}) {
        EXPECT_EQ(system.getParameter(id), nullptr) << id;
        EXPECT_LT(CParticleSystem::getParameterOffset(id), 0) << id;
    }
    for (int id = 0; id < EPSP_COUNT; ++id) {
        // This list has to match the one above: an id that gains storage must leave both, and one
        // that loses it must join both.
        if (id == 44 || id == 49 || id == 50 || id == 51 || id == 66 || id == 82) continue;
        ASSERT_NE(system.getParameter(id), nullptr) << id;
        EXPECT_EQ(system.parameter<void>(id), system.getParameter(id)) << id;
    }
    EXPECT_EQ(system.getParameter(EPSP_ANIMATION_DATA), static_cast<void*>(&system.animationData));
    EXPECT_EQ(system.getParameter(EPSP_UPDATE_RATE_LOD), static_cast<void*>(&system.updateRateCurve));
}

// The move skips the random push of a particle without random speed: every coordinate still ends as the
// full push leaves it, a -0 becoming +0 and a non-finite direction or scale giving NaN.
TEST_F(ParticleSystemTest, TheMoveLeavesEveryCoordinateAsTheFullRandomPushDoes) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        core::vector3df position;
        core::vector3df direction;
        float speed;
        float scale;
    };
    const Case cases[] = {{"idle", {1, -2, 3}, {0.5f, -0.5f, 0.5f}, 0.0f, 1.0f},
                          {"idle at -0", {-0.0f, 2, -0.0f}, {0.5f, -0.5f, -0.5f}, 0.0f, 1.0f},
                          {"not finite direction", {1, 2, 3}, {kNaN, 0, 0}, 0.0f, 1.0f},
                          {"infinite scale", {1, 2, 3}, {0.5f, 0.5f, 0.5f}, 0.0f, kInfinity},
                          {"moving", {1, 2, 3}, {0.5f, -0.5f, 0.5f}, 2.0f, 1.5f}};
    CParticleSystem& system = makeKeeping(0.0f);
    // moveParticle is called directly here, without an update, so the step length must be set by
    // hand.
    system.frameStep = 0.1f;
    for (const Case& c : cases) {
        system.particles.clear();
        GNPSParticle& p = system.particles.emplace_back();
        p.Position = c.position;
        // Adding +0 to -0 gives +0, while adding -0 to it gives -0. The negative zeros here
        // therefore leave a -0 coordinate for the random push to deal with.
        p.Velocity.set(-0.0f, 0.0f, -0.0f); // keeps a -0 coordinate through the velocity's move
        // Direction and speed go in through setRandomMotion, which is handed the particle too, and
        // are not written straight to the motion record; the shortcut for particles without random
        // speed depends on the two agreeing.
        PMotion::setRandomMotion(p, system.particles.randomMotion(0), c.direction, c.speed);
        system.randomScale = c.scale;
        const core::vector3df moved = c.position + p.Velocity * (system.frameStep * p.SpeedScale);
        // In the moving case the push is 1.5 * 2 * 0.1 = 0.3 times the direction, or 0.15 on X. In
        // the idle cases the factor is 0, yet 0 times a NaN direction or an infinite scale is NaN,
        // so leaving out the push must still give that result.
        const core::vector3df expected = moved + c.direction * (c.scale * c.speed * system.frameStep);
        system.moveParticle(p, system.PMotion::beginUpdate());
        // Bytes are compared because == takes -0 and +0 as equal and finds a NaN unequal to
        // itself.
        EXPECT_EQ(std::memcmp(&p.Position, &expected, sizeof(expected)), 0) << c.name;
    }
}

// A force that notes its priority when it acts.
class NotingForce : public PForce {
public:
    // The force keeps a reference to the vector, so the vector must outlive any update that runs
    // the force.
    NotingForce(int32_t priority, std::vector<int32_t>& order)
        : PForce(nullptr, priority, nullptr), order_(order) {}
    void apply(GNPSParticle*, GNPSParticle*, IParticleSystemContext&) override { order_.push_back(priority); }

private:
    std::vector<int32_t>& order_;
};

// The forces are added as 1, 0, 0 and noted as 0, 0, 1, so the priority decides and not the order
// of adding. The two forces of priority 0 leave the same mark, and their order between themselves
// is not checked.
TEST_F(ParticleSystemTest, ForcesOfLowerPriorityActFirst) {
    CParticleSystem& system = makeKeeping(0.0f);
    std::vector<int32_t> order;
    for (int32_t priority : {1, 0, 0})
        system.addForce(new NotingForce(priority, order));
    system.update(0.1f);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 0, 1}));
}

class ForceTest : public ParticleSystemTest {
protected:
    // The base fixture is built first, so makeKeeping can already record the system. No update
    // runs in most of these tests, and the forces take their step of 0.1 seconds from frameStep.
    ForceTest() : system(makeKeeping(0.0f)) { system.frameStep = 0.1f; }

    GNPSParticle particleAt(const core::vector3df& position, const core::vector3df& velocity) const {
        GNPSParticle particle;
        particle.Position = position;
        particle.Velocity = velocity;
        return particle;
    }

    CParticleSystem& system;
    core::matrix4 placement;
};

// The strength counts a thousandfold: 1000 * 0.01 = 10 along the axis, times 0.1 seconds, takes 1
// off the Z velocity. The two particles differ in position and velocity to show that neither
// changes the pull.
TEST_F(ForceTest, PlanarGravityPullsAlongItsAxis) {
    SGravityParameters gravity;
    gravity.matrix = &placement;
    gravity.strength = 0.01f;
    placement[10] = -1.0f; // Z axis (0, 0, -1)
    PForceProxy<PGravity> force(&gravity, nullptr);
    GNPSParticle particles[2] = {particleAt({0, 0, 0}, {1, 2, 3}), particleAt({5, -3, 40}, {})};
    force.apply(particles, particles + 2, system);
    for (const GNPSParticle& p : particles)
        EXPECT_NEAR(p.Velocity.Z - (&p == particles ? 3.0f : 0.0f), -10.0f * 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(particles[0].Velocity.X, 1.0f);
}

// Planar gravity changes the velocities alone: positions keep every bit, a -0 and a signalling
// non-number's included, and each coordinate takes its own sum.
TEST_F(ForceTest, PlanarGravityLeavesThePositionsBitForBit) {
    SGravityParameters gravity;
    gravity.matrix = &placement;
    gravity.strength = 0.01f;
    placement[10] = -1.0f;
    PForceProxy<PGravity> force(&gravity, nullptr);
    // The values differ by particle, as do the Z velocities 0 to 3, so a result written to the
    // wrong particle or coordinate shows up.
    const float positionsZ[] = {-0.0f, std::numeric_limits<float>::signaling_NaN(), 0.0f, 7.5f};
    GNPSParticle particles[std::size(positionsZ)];
    for (size_t i = 0; i < std::size(positionsZ); ++i)
        particles[i] = particleAt({1.0f, -0.0f, positionsZ[i]}, {-0.0f, 2.0f, float(i)});
    const std::vector<GNPSParticle> before(std::begin(particles), std::end(particles));
    force.apply(std::begin(particles), std::end(particles), system);
    // The factor is multiplied out in double, cut to float and then multiplied by the step. Other
    // groupings may round differently and fail the byte comparison. An X velocity of -0 becomes +0
    // here, because the change on X is +0.
    const core::vector3df change =
        core::vector3df(0, 0, -1) * (static_cast<float>(1000.0 * gravity.strength) * system.frameStep);
    for (size_t i = 0; i < std::size(particles); ++i) {
        EXPECT_EQ(std::memcmp(&particles[i].Position, &before[i].Position, sizeof(core::vector3df)), 0) << i;
        const core::vector3df expected = before[i].Velocity + change;
        EXPECT_EQ(std::memcmp(&particles[i].Velocity, &expected, sizeof(core::vector3df)), 0) << i;
    }
}

// A particle at the centre has no direction to be pulled in, and normalising the zero vector must
// not put NaN into its velocity. The comparison is exact: nothing at all may be added.
TEST_F(ForceTest, SphericalGravityLeavesAParticleAtItsCentre) {
    SGravityParameters gravity;
    gravity.matrix = &placement;
    gravity.strength = 1.0f;
    gravity.type = 1;
    PForceProxy<PGravity> force(&gravity, nullptr);
    GNPSParticle particle = particleAt({0, 0, 0}, {1, 0, 0});
    force.apply(&particle, &particle + 1, system);
    EXPECT_EQ(particle.Velocity, core::vector3df(1, 0, 0));
}

// At distance 2 a decay of 0.5 weakens the pull by exp(-0.5 * 2), about 0.368, so the velocity
// gains 10 * 0.368 * 0.1, about 0.368.
TEST_F(ForceTest, GravityDecaysWithTheDistanceToItsPlane) {
    SGravityParameters gravity;
    gravity.matrix = &placement;
    gravity.strength = 0.01f;
    gravity.decay = 0.5f;
    PForceProxy<PGravity> force(&gravity, nullptr);
    GNPSParticle particle = particleAt({0, 0, 2}, {});
    force.apply(&particle, &particle + 1, system);
    EXPECT_NEAR(particle.Velocity.Z, 1000.0f * 0.01f * std::exp(-1.0f) * 0.1f, 1e-5f);
}

// The wind shifts the position by 1000 * 0.002 * 0.1 = 0.2 and leaves the velocity as it was. The
// force reads its settings through the pointer on each call, so setting the type to 2 afterwards
// reaches the existing force, and the position stays at 0.2.
TEST_F(ForceTest, WindMovesPositionsAndKindTwoWithoutTurbulenceNothing) {
    SWindParameters wind;
    wind.matrix = &placement;
    wind.strength = 0.002f;
    PForceProxy<PWind> force(&wind, nullptr);
    GNPSParticle particle = particleAt({0, 0, 0}, {1, 0, 0});
    force.apply(&particle, &particle + 1, system);
    EXPECT_NEAR(particle.Position.Z, 2.0f * 0.1f, 1e-6f); // 1000 strength along Z for 0.1 s
    EXPECT_EQ(particle.Velocity, core::vector3df(1, 0, 0));
    wind.type = 2;
    force.apply(&particle, &particle + 1, system);
    EXPECT_NEAR(particle.Position.Z, 0.2f, 1e-6f);
}

// The particle is 4 from the axis and both ranges are 1, so the orbital terms leave it alone. The
// drop has no range and takes 5 * 0.1 = 0.5 off the Z velocity.
TEST_F(ForceTest, AVortexBeyondItsRangesOnlyDrops) {
    SVortexParameters vortex;
    vortex.matrix = &placement;
    vortex.axialDrop = -5.0f;
    vortex.osRange = vortex.omRange = 1.0f;
    vortex.orbitalSpeed = 3.0f;
    vortex.omAngularVelocity = 2.0f;
    PForceProxy<PVortex> force(&vortex, nullptr);
    GNPSParticle particle = particleAt({4, 0, 0}, {0, 1, 0});
    force.apply(&particle, &particle + 1, system);
    EXPECT_TRUE(particle.Velocity.equals(core::vector3df(0, 1, -0.5f), 1e-6f));
}

TEST_F(ForceTest, DeflectorBouncesParticlesCrossingItsRectangle) {
    SDeflectorParameters deflector;
    deflector.matrix = &placement;
    deflector.bounce = 1.0f;
    deflector.width = deflector.length = 10.0f;
    PForceProxy<PDeflector> force(&deflector, nullptr);
    // Priority 1 puts the deflector after forces of priority 0, whichever was added first.
    EXPECT_EQ(force.priority, 1);
    // At speed 20 both would travel 2 in the step, from Z = 1 through the plane at 0. The
    // rectangle reaches 5 to each side of its centre, so the one at X = 6 passes by it and keeps
    // every value.
    GNPSParticle particles[2] = {particleAt({0, 0, 1}, {0, 0, -20}), particleAt({6, 0, 1}, {0, 0, -20})};
    force.apply(particles, particles + 2, system);
    EXPECT_NEAR(particles[0].Position.Z, 0.3f, 1e-6f);
    EXPECT_EQ(particles[0].Velocity, core::vector3df(0, 0, 20));
    EXPECT_EQ(particles[1].Position, core::vector3df(6, 0, 1));
    EXPECT_EQ(particles[1].Velocity, core::vector3df(0, 0, -20));
}

// Friction of 1 takes the whole sideways speed of 5. Used unlimited, a friction of 3 would turn it
// round, as 5 * (1 - 3) = -10.
TEST_F(ForceTest, DeflectorFrictionAboveOneActsAsOne) {
    SDeflectorParameters deflector;
    deflector.matrix = &placement;
    deflector.bounce = 1.0f;
    deflector.friction = 3.0f;
    deflector.width = deflector.length = 10.0f;
    PForceProxy<PDeflector> force(&deflector, nullptr);
    GNPSParticle particle = particleAt({0, 0, 1}, {5, 0, -20});
    force.apply(&particle, &particle + 1, system);
    EXPECT_EQ(particle.Velocity, core::vector3df(0, 0, 20));
}

// The first particle lies on the axis, where its distance is zero and any division by it would be
// infinite; the second lies 2 away, within both ranges. The squared length is finite only if all
// three velocity components are, so one check covers them.
TEST_F(ForceTest, VortexGivesNoInfiniteVelocityOnItsAxis) {
    SVortexParameters vortex;
    vortex.matrix = &placement;
    vortex.omRange = vortex.osRange = 100.0f;
    vortex.omAngularVelocity = 2.0f;
    vortex.orbitalSpeed = 1.0f;
    for (int32_t type : {0, 1}) {
        vortex.orbitalMotionType = type;
        PForceProxy<PVortex> force(&vortex, nullptr);
        GNPSParticle particles[2] = {particleAt({0, 0, 3}, {0, 0, 1}), particleAt({2, 0, 0}, {0, 0, 0})};
        force.apply(particles, particles + 2, system);
        for (const GNPSParticle& p : particles)
            EXPECT_TRUE(std::isfinite(p.Velocity.getLengthSQ())) << type;
    }
}

// Settings given through attributes are not checked: a vortex whose axial term is not a finite number
// leaves the velocity as it is, as its orbital terms do.
TEST_F(ForceTest, AVortexAxialTermThatIsNotFiniteIsSkipped) {
    const float notFinite[] = {std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
    for (float value : notFinite) {
        // Without damping the drop itself is the odd value; with damping the drop is an ordinary
        // -5 and the damping is odd. The velocity must stay exactly (0, 1, 0), so not even the
        // ordinary drop is applied in the second case.
        for (bool damping : {false, true}) {
            SVortexParameters vortex;
            vortex.matrix = &placement;
            vortex.axialDrop = damping ? -5.0f : value;
            vortex.adDamping = damping ? value : 0.0f;
            PForceProxy<PVortex> force(&vortex, nullptr);
            GNPSParticle particle = particleAt({4, 0, 0}, {0, 1, 0});
            force.apply(&particle, &particle + 1, system);
            EXPECT_EQ(particle.Velocity, core::vector3df(0, 1, 0)) << value << " " << damping;
        }
    }
}

// The force is given the object that owns its settings and holds a reference to it. When the test
// drops its own pointer the force's reference is the last one, so the owner goes with the force
// and not before it.
TEST_F(ForceTest, AForceKeepsItsOwnerAlive) {
    struct Owner : IReferenceCounted {
        explicit Owner(bool& gone) : gone(gone) {}
        ~Owner() override { gone = true; }
        bool& gone;
    };
    bool gone = false;
    SGravityParameters gravity;
    boost::intrusive_ptr<Owner> owner(new Owner(gone));
    auto* force = new PForceProxy<PGravity>(&gravity, owner.get());
    owner.reset();
    EXPECT_FALSE(gone);
    delete force;
    EXPECT_TRUE(gone);
}

class RenderDataTest : public ParticleSystemTest {
protected:
    RenderDataTest() : system(make()) {}

    GNPSParticle& addParticle(const core::vector3df& position) {
        // The room reserved here keeps earlier references valid for up to eight particles; with
        // more, the list may move and references already returned would dangle.
        system.particles.reserve(8);
        system.particles.emplace_back();
        system.particles.back().Position = position;
        return system.particles.back();
    }
    // The qualified call runs this component alone, with no births, ageing or motion, so distances
    // are measured from the positions the test gave. The system sorts as made: tests that look
    // particles up by index set alphaSort to 0.
    void updateRenderData() {
        system.PRenderData::updateParticles(system.particles.data(),
                                            system.particles.data() + system.particles.size());
    }

    CParticleSystem& system;
};

// The fade works on squared distances: 15 lies (225 - 100) / (400 - 100) of the way in, and 255
// times that is 106.25, cut to 106. Had the next update started from the faded 106, the alpha
// would fall to 44, and on towards zero.
TEST_F(RenderDataTest, TheFadeStartsFromTheUnfadedAlphaEveryUpdate) {
    system.fadeInStart = 10.0f;
    system.fadeInEnd = 20.0f;
    addParticle({15, 0, 0});
    updateRenderData();
    EXPECT_EQ(system.particles[0].Color.a, 106); // trunc(125 * 255 / 300)
    for (int i = 0; i < 10; ++i)
        updateRenderData();
    EXPECT_EQ(system.particles[0].Color.a, 106);
    EXPECT_FLOAT_EQ(system.particles[0].CameraDistanceSq, 225.0f);
}

// Unfaded alpha 200, fading in from 10 to 20 and out from 30 to 40; each alpha trunc(200 (d2 - from) /
// (to - from)) in a band.
TEST_F(RenderDataTest, EachDistanceBandGivesItsAlpha) {
    system.fadeInStart = 10.0f;
    system.fadeInEnd = 20.0f;
    system.fadeOutStart = 30.0f;
    system.fadeOutEnd = 40.0f;
    system.alphaSort = 0;
    // At 15 the alpha is 200 * 125 / 300 = 83. At 35 it is 200 * (1225 - 1600) / (900 - 1600) =
    // 107, counted down from the outer edge. A NaN distance fails each comparison, falls in no
    // band and keeps the full 200.
    const struct {
        float distance;
        uint8_t alpha;
    } cases[] = {{5, 0},    {15, 83}, {25, 200},
                 {35, 107}, {45, 0},  {std::numeric_limits<float>::quiet_NaN(), 200}};
    for (const auto& c : cases)
        addParticle({c.distance, 0, 0}).UnfadedAlpha = 200;
    updateRenderData();
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(system.particles[i].Color.a, cases[i].alpha) << "at " << cases[i].distance;
}

// With the start beyond the end there is no band to fade over, and the end alone decides: 60 is
// past 50 and gets alpha 0, while 40 keeps its 255.
TEST_F(RenderDataTest, ParticlesBeyondAFadeOutEndVanish) {
    system.fadeOutStart = 100.0f;
    system.fadeOutEnd = 50.0f;
    addParticle({60, 0, 0});
    addParticle({40, 0, 0});
    system.alphaSort = 0;
    updateRenderData();
    EXPECT_EQ(system.particles[0].Color.a, 0);
    EXPECT_EQ(system.particles[1].Color.a, 255);
}

TEST_F(RenderDataTest, BoxSpansThePositionsPlusAndMinusTheSizes) {
    addParticle({1, 2, 3}).Size.set(1, 1, 1);
    updateRenderData();
    EXPECT_EQ(system.boundingBox.MinEdge, core::vector3df(0, 1, 2));
    EXPECT_EQ(system.boundingBox.MaxEdge, core::vector3df(2, 3, 4));
}

// The box takes each particle's corners in turn as addInternalPoint does: an edge moves only to a
// strictly farther coordinate, so a NaN corner is passed over and the first of equal zeros stays.
TEST_F(RenderDataTest, TheBoxTakesTheCornersInTurnAsAddInternalPointDoes) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // The third particle's lower X corner is infinity minus infinity, a NaN to be passed over,
    // while its upper corner is infinite and does move the edge. The first two have zeros of
    // either sign, so an edge that changed on an equal coordinate would differ in its sign bit.
    const struct {
        core::vector3df position;
        core::vector3df size;
    } particles[] = {{{-0.0f, 0.0f, 1.0f}, {0.0f, -0.0f, 0.0f}},
                     {{0.0f, -0.0f, kNaN}, {-0.0f, 0.0f, 1.0f}},
                     {{kInfinity, 2.0f, 0.5f}, {kInfinity, kNaN, 0.25f}},
                     {{-3.0f, 4.0f, -0.0f}, {1.0f, 0.5f, -0.0f}}};
    core::aabbox3df expected;
    for (const auto& p : particles) {
        GNPSParticle& particle = addParticle(p.position);
        particle.Size = p.size;
        expected.addInternalPoint(p.position - p.size);
        expected.addInternalPoint(p.position + p.size);
    }
    system.alphaSort = 0;
    updateRenderData();
    EXPECT_EQ(std::memcmp(&system.boundingBox.MinEdge, &expected.MinEdge, sizeof(expected.MinEdge)), 0);
    EXPECT_EQ(std::memcmp(&system.boundingBox.MaxEdge, &expected.MaxEdge, sizeof(expected.MaxEdge)), 0);
}

// The squared distances are 1, 81 and 16, which gives the order -9, 4, 1. Far particles come first
// so that nearer ones can be blended over them.
TEST_F(RenderDataTest, SortingPutsTheFarthestFirst) {
    addParticle({1, 0, 0});
    addParticle({-9, 0, 0});
    addParticle({0, 4, 0});
    updateRenderData();
    EXPECT_EQ(system.particles[0].Position.X, -9.0f);
    EXPECT_EQ(system.particles[1].Position.Y, 4.0f);
    EXPECT_EQ(system.particles[2].Position.X, 1.0f);
}

TEST_F(RenderDataTest, NegativeFadeOutDistancesBecomeTheMaximumAtReset) {
    system.fadeOutStart = -1.0f;
    system.reset();
    EXPECT_EQ(system.fadeOutStart, PRenderData::kMaxDistance);
}

} // namespace

namespace {

constexpr float kPi = 3.14159265f;

// One particle of unit base size through the rotation component of a system; each birth replaces it.
class RotationTest : public ParticleSystemTest {
protected:
    // The base size is set before the rotation component runs because the pivot is scaled by size
    // over base size, here 1. The returned reference, like those from particle and details, holds
    // until the next birth clears the list.
    GNPSParticle& bear(const core::vector3df& velocity) {
        system.particles.clear();
        GNPSParticle& particle = system.particles.emplace_back();
        particle.Velocity = velocity;
        particle.Size = details().BaseSize = core::vector3df(1, 1, 1);
        system.PRotation::initParticles(system.particles.begin(), system.particles.end());
        return particle;
    }
    void step(float seconds) {
        system.frameStep = seconds;
        system.PRotation::updateParticles(system.particles.begin(), system.particles.end());
    }
    GNPSParticle& particle() { return system.particles[0]; }
    SParticleDetails& details() { return system.particles.details(0); }

    CParticleSystem& system = make();
};

// BaseSpin keeps the plain 90 degrees a second and Spin the scaled 180, while Angle is in radians.
// A quarter second at 180 degrees a second adds 45 degrees, pi/4, so the angle goes from 30 to 75
// and then 120 degrees.
TEST_F(RotationTest, SpinTurnsTheBirthAngleByTheScaledSpeed) {
    system.spin = 90.0f; // degrees a second
    system.spinScale = 2.0f;
    system.angle = 30.0f;
    system.angleMode = 1;
    bear(core::vector3df(0, 0, 0));
    EXPECT_FLOAT_EQ(particle().BaseSpin, 90.0f);
    EXPECT_FLOAT_EQ(particle().Spin, 180.0f);
    EXPECT_FLOAT_EQ(particle().Angle, kPi / 6.0f);
    step(0.25f); // 180 degrees a second for a quarter second: a quarter turn
    EXPECT_FLOAT_EQ(particle().Angle, kPi / 6.0f + kPi / 4.0f);
    step(0.25f);
    EXPECT_FLOAT_EQ(particle().Angle, kPi / 6.0f + kPi / 2.0f);
}

// Mode 1 takes the set angle as it is. Mode 2 keeps it as the offset and adds the direction of
// travel on the screen: pi/2 for right, 0 for up and -pi/2 for left, so 90 degrees becomes pi,
// pi/2 and 0. The unknown mode 7 gives angle and offset zero.
TEST_F(RotationTest, AngleModesSetTheBirthAngle) {
    struct Case {
        int32_t mode;
        core::vector3df velocity;
        float angle;  // expected, radians
        float offset; // expected AngleOffset
    };
    // Birth angle 90 degrees; a velocity along screen x lies pi/2 to the right of straight up.
    const Case cases[] = {{1, {1, 0, 0}, kPi / 2.0f, 0.0f},
                          {2, {1, 0, 0}, kPi, kPi / 2.0f},
                          {2, {0, 1, 0}, kPi / 2.0f, kPi / 2.0f},
                          {2, {-1, 0, 0}, 0.0f, kPi / 2.0f},
                          {7, {1, 0, 0}, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        system.angle = 90.0f;
        system.angleMode = c.mode;
        bear(c.velocity);
        EXPECT_NEAR(particle().Angle, c.angle, 1e-6f) << "mode " << c.mode;
        EXPECT_NEAR(details().AngleOffset, c.offset, 1e-6f) << "mode " << c.mode;
    }
    system.angleMode = 0; // a random angle within one turn
    bear(core::vector3df(1, 0, 0));
    EXPECT_GE(particle().Angle, 0.0f);
    EXPECT_LT(particle().Angle, 2.0f * kPi);
}

// The offset fixed at birth is the birth angle less the direction, 0 - pi/2. Moving left the
// direction is -pi/2 and the sum -pi. Half a second of spin would have added another 45 degrees,
// so the result also shows that the spin is not applied.
TEST_F(RotationTest, AlignedParticlesFollowTheirScreenVelocityAndDoNotSpin) {
    system.alignToVelocityParameter = 1;
    system.angleMode = 1;
    system.angle = 0.0f;
    system.spin = 90.0f;
    system.spinScale = 1.0f;
    bear(core::vector3df(1, 0, 0)); // moving right, drawn upright: offset -pi/2 from its direction
    EXPECT_FLOAT_EQ(particle().Angle, 0.0f);
    particle().Velocity.set(-1, 0, 0); // now moving left: half a turn, the wrap keeping the sign
    step(0.5f);
    EXPECT_NEAR(particle().Angle, -kPi, 1e-6f);
    EXPECT_FLOAT_EQ(particle().Spin, 90.0f) << "the spin is left as it was";
}

// The first pivot is (2, 4, 0) times the node scale (2, 1, 1). Sizes of 3 and 0.5 over a base of 1
// then make it (2 * 3 * 2, 4 * 0.5 * 1, 0) = (12, 2, 0). A pivot changed between updates has no
// effect until the next one, so drawing stays in line with the state last computed.
TEST_F(RotationTest, ThePivotFollowsTheSizeAndTheNodeScale) {
    system.pivot.set(2, 4, 0);
    system.scaleSizes = 1;
    system.nodeScale.set(2, 1, 1);
    bear(core::vector3df(0, 0, 0));
    EXPECT_EQ(system.pivotOf(particle(), details()), core::vector3df(4, 4, 0));
    particle().Size.set(3, 0.5f, 1);
    step(0.1f);
    EXPECT_EQ(system.pivotOf(particle(), details()), core::vector3df(12, 2, 0));
    system.pivot.set(9, 9, 9);
    EXPECT_EQ(system.pivotOf(particle(), details()), core::vector3df(12, 2, 0)) << "drawn as last updated";
}

} // namespace

namespace {

constexpr float kStepSeconds = 1.0f / 30.0f;
constexpr int kStepsCompared = 40;
// Bytes of a particle that hold its state (the record's tail padding holds none).
constexpr size_t kParticleStateBytes = offsetof(GNPSParticle, UnfadedAlpha) + sizeof(uint8_t);

// How the deflector of a step-order case draws and follows its moving placement, and how often the
// particles' random directions change (never: the move and rotation walk without calls).
struct SStepOrderCase {
    const char* name;
    float variation; // a draw per bounce
    float chaos;     // three more
    float inheritVelocity;
    float changeTime; // three draws at each change
};

// Two systems set up alike: the one stepped as the update does, the other pass by pass over all
// particles in the components' order. The deflector moves every step.
class StepOrderTest : public ParticleSystemTest, public ::testing::WithParamInterface<SStepOrderCase> {
protected:
    // The gravity comes to 1000 * 0.004 = 4 along -Z, and the deflector stands at Z = 2, in the
    // way of particles sent along +Z. The view moves the origin to distance 10, the middle of the
    // fade between 9 and 11 set in makeBusy, so alphas vary from particle to particle.
    StepOrderTest() {
        gravity.matrix = &gravityPlacement;
        gravity.strength = 0.004f;
        gravityPlacement[10] = -1.0f;
        deflector.matrix = &deflectorPlacement;
        deflector.bounce = 0.6f;
        deflector.variation = GetParam().variation;
        deflector.chaos = GetParam().chaos;
        deflector.inheritVelocity = GetParam().inheritVelocity;
        deflector.width = deflector.length = 6.0f;
        deflectorPlacement.setTranslation(core::vector3df(0, 0, 2));
        view.setTranslation(core::vector3df(0, 0, -10));
    }

    // Two systems from here behave alike because reset gives both the same random state and the
    // settings are equal. Their forces point to the same gravity, deflector and placements, so
    // changing one of those changes it for both. At 300 births a second a step of 1/30 second
    // bears about ten particles.
    CParticleSystem& makeBusy() {
        CParticleSystem& system = make();
        system.maxParticles = 200;
        system.birthRate = 300.0f;
        system.life = 1.5f;
        system.lifeVariation = 0.5f;
        system.direction.set(0, 0, 1);
        system.directionVariation.set(0.4f, 0.4f, 0);
        system.speed = 9.0f;
        system.speedScale = 1.5f;
        system.changeTime = GetParam().changeTime;
        system.randomness = 1.0f;
        system.randomSpeed = 2.0f;
        system.spin = 45.0f;
        system.spinVariation = 30.0f;
        system.spinScale = 1.0f;
        system.pivot.set(0.5f, 1.0f, 0.0f);
        system.fadeInStart = 9.0f;
        system.fadeInEnd = 11.0f;
        system.alphaSort = 1;
        system.viewMatrix = &view;
        system.addForce(new PForceProxy<PDeflector>(&deflector, nullptr));
        system.addForce(new PForceProxy<PGravity>(&gravity, nullptr));
        system.reset();
        return system;
    }

    // The reference for updateLiveParticles, with one loop per pass. The order matters: the speed
    // scale is set before the forces and the move, the rotation follows the velocities the forces
    // leave, and the render data needs the final positions and sizes. Forces and motion may also
    // draw random numbers, so moving a pass would hand them different ones.
    static void stepPassByPass(CParticleSystem& system, GNPSParticle* begin, GNPSParticle* end) {
        const PSize::SUpdate size = system.PSize::beginUpdate();
        const PMotion::SUpdate motion = system.PMotion::beginUpdate();
        PAppearance::SUpdate appearance;
        if (system.hasCurves())
            for (GNPSParticle* p = begin; p != end; ++p)
                system.PAppearance::updateParticle(*p, appearance);
        if (size.changesSizes())
            for (GNPSParticle* p = begin; p != end; ++p)
                system.PSize::updateParticle(*p, size);
        for (GNPSParticle* p = begin; p != end; ++p)
            p->SpeedScale = system.speedScaleOf(*p, motion);
        system.PForceList::updateParticles(begin, end);
        for (GNPSParticle* p = begin; p != end; ++p)
            system.moveParticle(*p, motion);
        system.PRotation::updateParticles(begin, end);
        // With sorting off the component computes distances, alphas and the box but leaves the
        // order alone. The setting is put back, and the plain sort below does the ordering.
        const int32_t alphaSort = system.alphaSort;
        system.alphaSort = 0;
        system.PRenderData::updateParticles(begin, end);
        system.alphaSort = alphaSort;
        if (alphaSort == 1) sortWholeParticles(system);
    }

    // An update as its steps read one after another, for a system without update-rate curve or world
    // matrix: births, ageing, the death walk swapping whole records, then the passes in turn.
    static void updateStepByStep(CParticleSystem& system, float dt) {
        system.frameStep = dt;
        // emit may enlarge the list, so the pointers are taken after it. It returns the index of
        // the first new particle, and the initialisers run on that tail alone, in the components'
        // order, since they share one stream of random numbers.
        const size_t firstNew = system.emit();
        GNPSParticle* const born = system.particles.data() + firstNew;
        GNPSParticle* const end = system.particles.data() + system.particles.size();
        system.PLife::initParticles(born, end);
        system.PAppearance::initParticles(born, end);
        system.PSize::initParticles(born, end);
        system.PEmitterShape::initParticles(born, end);
        system.PMotion::initParticles(born, end);
        system.PRotation::initParticles(born, end);
        // The new particles age along with the rest. For the three births of a 0.03 second step to
        // end at 0.01, 0.02 and 0.03, they must start from ages of -0.02, -0.01 and 0.
        for (GNPSParticle& p : system.particles)
            p.Age += dt;
        const auto dead = [&system](size_t i) {
            const GNPSParticle& p = system.particles[i];
            return p.Age >= p.Life || p.Age < 0.0f;
        };
        // Particles before front are live and those from back on are dead. Front stops at a dead
        // one, back at a live one, and the two change places. With indices 1 and 3 of five dead, 4
        // is swapped with 1, front then stops at 3, back comes down to 3, and the three kept are
        // 0, 4, 2.
        size_t front = 0, back = system.particles.size();
        for (;;) {
            while (front < back && !dead(front))
                ++front;
            while (back > front && dead(back - 1))
                --back;
            if (front >= back) break;
            --back;
            std::swap(system.particles[front], system.particles[back]);
            std::swap(system.particles.randomMotion(front), system.particles.randomMotion(back));
            std::swap(system.particles.details(front), system.particles.details(back));
            ++front;
        }
        system.particles.resize(front);
        stepPassByPass(system, system.particles.data(), system.particles.data() + front);
    }

    // Back to front as a sort of whole particles, all their records together.
    static void sortWholeParticles(CParticleSystem& system) {
        struct SWhole {
            GNPSParticle particle;
            SParticleRandomMotion randomMotion;
            SParticleDetails details;
        };
        std::vector<SWhole> whole;
        for (size_t i = 0; i < system.particles.size(); ++i)
            whole.push_back(
                {system.particles[i], system.particles.randomMotion(i), system.particles.details(i)});
        std::sort(whole.begin(), whole.end(), [](const SWhole& a, const SWhole& b) {
            return a.particle.CameraDistanceSq > b.particle.CameraDistanceSq;
        });
        for (size_t i = 0; i < whole.size(); ++i) {
            system.particles[i] = whole[i].particle;
            system.particles.randomMotion(i) = whole[i].randomMotion;
            system.particles.details(i) = whole[i].details;
        }
    }

    // The pivot as the passes left it: the system's, scaled by size over base size.
    static core::vector3df passPivot(const CParticleSystem& system, size_t i) {
        const core::vector3df ratio =
            sizeRatios(system.particles[i].Size, system.particles.details(i).BaseSize);
        return core::vector3df(system.pivot.X * ratio.X, system.pivot.Y * ratio.Y, system.pivot.Z * ratio.Z);
    }

    // Every record, pivot and box edge of the two systems, bit for bit.
    static void expectSameBytes(const CParticleSystem& stepped, const CParticleSystem& passes,
                                const std::string& where) {
        ASSERT_EQ(stepped.particles.size(), passes.particles.size()) << where;
        for (size_t i = 0; i < stepped.particles.size(); ++i) {
            ASSERT_EQ(std::memcmp(&stepped.particles[i], &passes.particles[i], kParticleStateBytes), 0)
                << where << ", particle " << i;
            ASSERT_EQ(std::memcmp(&stepped.particles.randomMotion(i), &passes.particles.randomMotion(i),
                                  sizeof(SParticleRandomMotion)),
                      0)
                << where << ", random motion of particle " << i;
            ASSERT_EQ(std::memcmp(&stepped.particles.details(i), &passes.particles.details(i),
                                  sizeof(SParticleDetails)),
                      0)
                << where << ", details of particle " << i;
            const core::vector3df pivot = stepped.pivotOf(stepped.particles[i], stepped.particles.details(i));
            const core::vector3df expectedPivot = passPivot(passes, i);
            ASSERT_EQ(std::memcmp(&pivot, &expectedPivot, sizeof(pivot)), 0)
                << where << ", pivot of particle " << i;
        }
        EXPECT_EQ(std::memcmp(&stepped.boundingBox, &passes.boundingBox, sizeof(core::aabbox3df)), 0)
            << where << ", box";
    }

    core::matrix4 gravityPlacement, deflectorPlacement, view;
    SGravityParameters gravity;
    SDeflectorParameters deflector;
};

// In each step both systems first run the same real update, then one more pass over the live
// particles, by the real code in one and by the reference in the other. That second pass reuses
// the frameStep the update left. Both systems carry on from their own results, so a difference
// would also spread to later steps.
TEST_P(StepOrderTest, TheUpdateLeavesEveryByteAsThePassesInTurnDo) {
    CParticleSystem& stepped = makeBusy();
    CParticleSystem& passes = makeBusy();
    int drawingSteps = 0;
    for (int step = 0; step < kStepsCompared; ++step) {
        deflectorPlacement.setTranslation(core::vector3df(0.05f * float(step), 0, 2));
        stepped.update(kStepSeconds);
        passes.update(kStepSeconds);
        ASSERT_EQ(stepped.particles.size(), passes.particles.size());
        // Between the updates the deflector moves on, so inherited velocity depends on the last placement.
        deflectorPlacement.setTranslation(core::vector3df(0.05f * float(step) + 0.02f, 0, 2));
        GNPSParticle* begin = stepped.particles.data();
        const int32_t drawsBefore = stepped.randomState;
        stepped.updateLiveParticles(begin, begin + stepped.particles.size());
        stepPassByPass(passes, passes.particles.data(), passes.particles.data() + passes.particles.size());
        // Equal states mean that both sides have drawn equally far along the sequence. A swap of
        // two draws between particles shows in the bytes instead.
        EXPECT_EQ(stepped.randomState, passes.randomState) << "step " << step;
        if (stepped.randomState != drawsBefore) ++drawingSteps;
        expectSameBytes(stepped, passes, "step " + std::to_string(step));
        if (HasFatalFailure()) return;
    }
    // Without this a set-up that stopped drawing would still pass, although the order of the draws
    // would no longer be tested. More than 20 of the 40 steps have to draw.
    if (GetParam().changeTime != 0.0f) {
        EXPECT_GT(drawingSteps, kStepsCompared / 2) << "the step drew numbers in most updates";
    }
}

// Whole updates, long enough for particles to die in most steps, against births, ageing, the death walk
// swapping whole records and then the passes in turn; with spinning particles and without, whose
// angles stand still while their distances change.
TEST_P(StepOrderTest, TheWholeUpdateLeavesEveryByteAsAgeingThenThePassesDo) {
    constexpr int kSteps = 90;
    for (bool spinning : {true, false}) {
        CParticleSystem& stepped = makeBusy();
        CParticleSystem& passes = makeBusy();
        if (!spinning)
            for (CParticleSystem* system : {&stepped, &passes})
                system->spin = system->spinVariation = 0.0f;
        const auto full = static_cast<size_t>(stepped.maxParticles);
        bool filled = false;
        int dyingSteps = 0;
        for (int step = 0; step < kSteps; ++step) {
            deflectorPlacement.setTranslation(core::vector3df(0.05f * float(step), 0, 2));
            stepped.update(kStepSeconds);
            updateStepByStep(passes, kStepSeconds);
            const std::string where = (spinning ? "spinning, step " : "still, step ") + std::to_string(step);
            EXPECT_EQ(stepped.randomState, passes.randomState) << where;
            expectSameBytes(stepped, passes, where);
            if (HasFatalFailure()) return;
            // Once full, the births fill up what the deaths leave: fewer particles means some died.
            if (filled && stepped.particles.size() < full) ++dyingSteps;
            filled |= stepped.particles.size() == full;
        }
        EXPECT_GT(dyingSteps, kSteps / 3) << "particles died in many steps";
    }
}

// Values the walks must carry as one particle's arithmetic does: non-numbers, signed zeros,
// infinities, a subnormal, and plain ones between them.
const float kOddValues[] = {std::numeric_limits<float>::quiet_NaN(),
                            -0.0f,
                            0.0f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::denorm_min(),
                            -2.5f,
                            10.0f};

constexpr size_t kOddFields = 12;

// Sets the field numbered `field` of particle i; the random motion keeps its idle mark.
void setOddField(CParticleSystem& system, size_t i, size_t field, float value) {
    GNPSParticle& p = system.particles[i];
    SParticleRandomMotion& motion = system.particles.randomMotion(i);
    core::vector3df direction = motion.MotionRandomDirection;
    float speed = motion.MotionRandomSpeed;
    float* const fields[] = {&p.Position.X, &p.Position.Y, &p.Position.Z, &p.Velocity.X,
                             &p.Velocity.Z, &p.Size.X,     &p.Size.Y,     &p.Size.Z,
                             &p.BaseSpin,   &p.Angle,      &direction.Y,  &speed};
    static_assert(sizeof(fields) / sizeof(fields[0]) == kOddFields, "every field has its number");
    *fields[field % kOddFields] = value;
    PMotion::setRandomMotion(p, motion, direction, speed);
}

// Particles without size on the planes x = ±0 and y = ±0 but the first, whose idle random motions
// push towards +x and +y or away: the push turns only a -0 it meets into +0, and the box's lower x edge
// is the first particle's zero after the first. The pull keeps the velocities' -0 (a +0 added to -0
// would give +0).
void placeOnSignedZeros(CParticleSystem& system, SGravityParameters& gravity) {
    // Taking the absolute value first makes a second call leave the strength as it is, which
    // matters because both systems share one gravity and each has this function called on it. The
    // strength also stays negative for the counts that follow, equally for both systems.
    gravity.strength = -std::fabs(gravity.strength);
    for (size_t i = 0; i < system.particles.size(); ++i) {
        GNPSParticle& p = system.particles[i];
        // Particle 1 starts at X = -0 and is pushed away, by -1 * 0 = -0, so it can stay -0.
        // Particle 9 starts there too but is pushed towards, by +0, and ends at +0. Particle 0 at
        // X = 1 makes sure that the box's lower edge has to move to a zero.
        p.Position.set(i == 0 ? 1.0f : i % 4 == 1 ? -0.0f : 0.0f, i % 4 == 2 ? -0.0f : 0.0f, 1.0f);
        p.Velocity.set(-0.0f, -0.0f, 0.0f);
        p.Size.set(0.0f, 0.0f, 0.0f);
        const float towards = i % 3 == 0 ? 1.0f : -1.0f;
        PMotion::setRandomMotion(p, system.particles.randomMotion(i), core::vector3df(towards, towards, 0),
                                 0.0f);
    }
}

// Counts of particles that fill the four-particle walks or leave one, two or three behind, each with
// odd values in turn in every field, then on signed zeros.
TEST_P(StepOrderTest, OddValuesAndCountsLeaveEveryByteAsThePassesInTurnDo) {
    constexpr int kStepsBefore = 12;
    const size_t valueCount = std::size(kOddValues);
    // The remainders after groups of four are 1, 2, 3, 0, 1, 2, 3, 1 and 3. The twelve steps
    // before bear about 120 particles, enough for the largest count.
    for (size_t count : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 29u, 99u}) {
        CParticleSystem& stepped = makeBusy();
        CParticleSystem& passes = makeBusy();
        for (CParticleSystem* system : {&stepped, &passes}) {
            system->fadeOutStart = 10.5f;
            system->fadeOutEnd = 12.0f;
            system->alphaSort = 0; // non-numbers have no order
            for (int step = 0; step < kStepsBefore; ++step)
                system->update(kStepSeconds);
            ASSERT_GE(system->particles.size(), count);
            system->particles.resize(count);
            for (size_t i = 0; i < count; ++i) {
                // The added i / kOddFields shifts the values by one for each round of the twelve
                // fields. Without it 12 and 8 share the factor 4, and field 0 would meet just
                // values 0 and 4. With it field 0 meets 0, 5, 2, 7 and so on, and 96 particles
                // cover all pairs of field and value.
                setOddField(*system, i, i, kOddValues[(i / kOddFields + i) % valueCount]);
                // The product wraps at 256, so particle 7 gets 259 - 256 = 3. Varied alphas show
                // up a fade written to the wrong particle.
                system->particles[i].UnfadedAlpha = static_cast<uint8_t>(i * 37);
            }
        }
        for (bool onZeros : {false, true}) {
            if (onZeros) {
                placeOnSignedZeros(stepped, gravity);
                placeOnSignedZeros(passes, gravity);
            }
            stepped.updateLiveParticles(stepped.particles.data(), stepped.particles.data() + count);
            stepPassByPass(passes, passes.particles.data(), passes.particles.data() + count);
            expectSameBytes(stepped, passes,
                            std::to_string(count) + " particles" + (onZeros ? " on signed zeros" : ""));
            if (HasFatalFailure()) return;
        }
    }
}

// A deflector acting on every particle at once against one acting on a particle at a time, every
// tenth particle with an odd value in one of its fields.
TEST_P(StepOrderTest, TheDeflectorOverARangeLeavesEveryByteAsParticleByParticle) {
    constexpr size_t kOddEvery = 10;
    CParticleSystem& whole = makeBusy();
    CParticleSystem& single = makeBusy();
    PDeflector wholeDeflector(&deflector), singleDeflector(&deflector);
    int bouncingSteps = 0;
    for (int step = 0; step < kStepsCompared; ++step) {
        whole.update(kStepSeconds);
        single.update(kStepSeconds);
        for (CParticleSystem* system : {&whole, &single})
            for (size_t i = 0; i < system->particles.size(); i += kOddEvery)
                setOddField(*system, i, i / kOddEvery + step, kOddValues[(i + step) % std::size(kOddValues)]);
        // The velocities from before the deflector acts are kept, as a changed velocity is how the
        // test recognises a bounce.
        const std::vector<GNPSParticle> before(whole.particles.begin(), whole.particles.end());
        wholeDeflector.applyToRange(whole.particles.begin(), whole.particles.end(), whole);
        for (GNPSParticle& p : single.particles)
            singleDeflector.applyToRange(&p, &p + 1, single);
        expectSameBytes(whole, single, "step " + std::to_string(step));
        if (HasFatalFailure()) return;
        EXPECT_EQ(whole.randomState, single.randomState) << "step " << step;
        bool bounced = false;
        for (size_t i = 0; i < before.size(); ++i)
            bounced |=
                std::memcmp(&before[i].Velocity, &whole.particles[i].Velocity, sizeof(core::vector3df)) != 0;
        bouncingSteps += bounced;
    }
    // If few particles reached the deflector the two sides would agree trivially, so more than
    // half of the 40 steps must show a changed velocity.
    EXPECT_GT(bouncingSteps, kStepsCompared / 2) << "particles bounced in most steps";
}

// The cases combine random draws at a bounce, velocity inherited from the moving deflector and
// changing random directions, since each of these may send the update along a different path. The
// steady cases set the change time to 0, and the check on drawing steps skips them.
INSTANTIATE_TEST_SUITE_P(Deflectors, StepOrderTest,
                         ::testing::Values(SStepOrderCase{"Drawing", 0.5f, 0.3f, 0.0f, 0.1f},
                                           SStepOrderCase{"DrawingAndInheriting", 0.5f, 0.3f, 0.7f, 0.1f},
                                           SStepOrderCase{"Plain", 0.0f, 0.0f, 0.0f, 0.1f},
                                           SStepOrderCase{"Inheriting", 0.0f, 0.0f, 0.7f, 0.1f},
                                           SStepOrderCase{"DrawingSteadyDirections", 0.5f, 0.3f, 0.0f, 0.0f},
                                           SStepOrderCase{"PlainSteadyDirections", 0.0f, 0.0f, 0.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<SStepOrderCase>& info) {
                             // Google Test puts this name into the test's name, so it must be
                             // unique among the cases and made of letters, digits and underscores.
                             return info.param.name;
                         });

} // namespace
