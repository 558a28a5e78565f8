// 50 particle systems of 500 particles under gravity and a deflector with a distance fade, stepped with
// back-to-front sorting against without, and without against one plain pass over as many particles
// (ratio: ours over the pass); and 10,000 billboard quads filled against a plain copy of as many vertex
// bytes.
#include "common/FloorRatio.h"
#include "lumora/collada/ps/ParticleRenderers.h"
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/collada/ps/ParticleSystemManager.h"
#include "support/ClientMemoryBuffer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace lumora;
using namespace lumora::collada::ps;

// Measures two stages of the particle code, the simulation step and the filling of billboard
// vertices, each beside a simpler loop of the same size. SParticleScene supplies warmed-up systems
// for the step benchmarks, and SOnePassParticles is the hand-written counterpart that BM_RatioStep
// sizes from the scene's live particles. SQuadTarget supplies the particles and the vertex buffer
// for the fill and for the copy it is compared with. Setup happens before the timed loops, so the
// figures cover steady work only.
constexpr int kSystems = 50;
constexpr int32_t kParticles = 500;
constexpr float kStep = 1.0f / 30.0f;
// 120 steps of 1/30 make 4 units of time, twice the life of 2 set below, so timing starts with
// systems whose first particles have already died and been replaced.
constexpr int kWarmUpSteps = 120;
constexpr uint32_t kQuads = 10000;
constexpr uint32_t kBillboardMask = 0x20003;

// The systems and the force proxies keep pointers to this object's members, and the force
// parameters point to placement, so a scene must stay where it was built.
struct SParticleScene {
    explicit SParticleScene(bool sort) {
        gravity.matrix = &placement;
        gravity.strength = 0.01f;
        gravity.type = 0;
        deflector.matrix = &placement;
        deflector.bounce = 0.5f;
        deflector.width = deflector.length = 20.0f;
        view.setTranslation(core::vector3df(0, 0, -30));
        for (int i = 0; i < kSystems; ++i) {
            CParticleSystem* system = CParticleSystemManager::getInstance().createParticleSystem(2);
            system->maxParticles = kParticles;
            // 250 births against a life of 2 come to 500, which keeps each system close to its
            // maxParticles.
            system->birthRate = kParticles / 2.0f;
            system->life = 2.0f;
            system->lifeVariation = 0.5f;
            system->direction.set(0, 0, 1);
            system->directionVariation.set(0.3f, 0.3f, 0);
            system->speed = 8.0f;
            system->speedScale = 1.0f;
            system->fadeInStart = 5.0f;
            system->fadeInEnd = 15.0f;
            system->alphaSort = sort ? 1 : 0;
            system->viewMatrix = &view;
            system->addForce(new PForceProxy<PGravity>(&gravity, nullptr));
            system->addForce(new PForceProxy<PDeflector>(&deflector, nullptr));
            // The reset follows the parameters and forces, and the warm-up follows the reset, so
            // every warm-up step runs with the full setup.
            system->reset();
            for (int step = 0; step < kWarmUpSteps; ++step)
                system->update(kStep);
            systems.push_back(system);
        }
    }
    ~SParticleScene() {
        for (CParticleSystem* system : systems) {
            // The manager is a singleton that outlives the scene, so each system is taken off its
            // list before being deleted; otherwise the manager would be left with a dangling
            // pointer.
            CParticleSystemManager::getInstance().unregisterParticleSystem(*system);
            delete system;
        }
    }

    core::matrix4 placement;
    core::matrix4 view;
    SGravityParameters gravity;
    SDeflectorParameters deflector;
    std::vector<CParticleSystem*> systems;
};

void stepSystems(benchmark::State& state, bool sort) {
    SParticleScene scene(sort);
    int64_t particles = 0;
    for (auto _ : state) {
        for (CParticleSystem* system : scene.systems) {
            system->update(kStep);
            // Counted after each update because births and deaths change the size, so the rate
            // reflects particles really present rather than 50 times 500.
            particles += static_cast<int64_t>(system->particles.size());
        }
    }
    state.SetItemsProcessed(particles);
}

void BM_StepWithSort(benchmark::State& state) {
    stepSystems(state, true);
}
void BM_StepWithoutSort(benchmark::State& state) {
    stepSystems(state, false);
}
BENCHMARK(BM_StepWithSort)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepWithoutSort)->Unit(benchmark::kMicrosecond);

// The floor: the same number of particles stepped by one plain loop doing the same kinds of work (age,
// a dead particle born again, gravity, the deflector's plane test and bounce, the move, the distance
// fade and the bounding box).
struct SOnePassParticles {
    struct SParticle {
        core::vector3df position, velocity;
        float age, life;
        uint8_t alpha;
    };
    std::vector<SParticle> particles;
    core::aabbox3df box;

    explicit SOnePassParticles(size_t count) {
        // The ages run from 0 to 59/30, just under the life of 2, so rebirths are spread over the
        // steps instead of all falling in the same one.
        for (size_t i = 0; i < count; ++i)
            particles.push_back({core::vector3df(float(i % 7), float(i % 5), float(i % 11)),
                                 core::vector3df(0.1f, 0.2f, 8.0f), float(i % 60) / 30.0f, 2.0f, 255});
    }

    void step(const core::vector3df& camera) {
        // The squares of the scene's fade distances 5 and 15, and half of its deflector width of
        // 20. A change to those scene values has to be repeated here.
        constexpr float kFadeInStartSq = 25.0f, kFadeInEndSq = 225.0f, kHalfWidth = 10.0f;
        constexpr float kBounce = 0.5f;
        const core::vector3df gravityChange(0.0f, 0.0f, 10.0f * kStep);
        box = core::aabbox3df();
        for (SParticle& p : particles) {
            p.age += kStep;
            if (p.age > p.life) {
                p.age = 0.0f;
                p.position.set(0, 0, 0);
                p.velocity.set(0.1f, 0.2f, 8.0f);
            }
            p.velocity += gravityChange;
            const core::vector3df s = p.velocity * kStep;
            if (s.Z != 0.0f) {
                // t is the fraction of this step at which the particle meets the plane Z = 0. A Z
                // of -0.2 moving by 0.5 gives t = 0.4, a hit if the crossing lies within the half
                // width; a particle already on the plane gives zero and is not bounced.
                const float t = -p.position.Z / s.Z;
                const core::vector3df crossing = p.position + s * t;
                if (t > 0.0f && t <= 1.0f && std::fabs(crossing.X) <= kHalfWidth &&
                    std::fabs(crossing.Y) <= kHalfWidth)
                    p.velocity.Z = -p.velocity.Z * kBounce;
            }
            // The move is computed again from the velocity rather than taken from s, because a
            // bounce may just have changed it. In the example above, a speed of 15 becomes -7.5
            // and the particle moves back by 0.25.
            p.position += p.velocity * kStep;
            const float d2 = camera.getDistanceFromSQ(p.position);
            // Comparing squared distances avoids a square root, so the fade is linear in the
            // square: d2 = 125 gives 255 * 100 / 200 = 127.5, stored as 127.
            p.alpha =
                d2 < kFadeInStartSq ? 0
                : d2 < kFadeInEndSq
                    ? static_cast<uint8_t>(255.0f * (d2 - kFadeInStartSq) / (kFadeInEndSq - kFadeInStartSq))
                    : 255;
            box.addInternalPoint(p.position);
        }
        // Makes the box count as used, so the compiler cannot discard the work that feeds it.
        benchmark::DoNotOptimize(box);
    }
};

// The project's step (without sorting) over the floor's one pass, as many particles each.
void BM_RatioStep(benchmark::State& state) {
    SParticleScene scene(false);
    size_t particles = 0;
    // The live particles are counted after the warm-up, so the floor gets the number the systems
    // really hold at the start.
    for (CParticleSystem* system : scene.systems)
        particles += system->particles.size();
    SOnePassParticles floor(particles);
    const core::vector3df camera(0, 0, -30);
    benchsupport::compareWithFloor(
        state,
        [&] {
            for (CParticleSystem* system : scene.systems)
                system->update(kStep);
        },
        [&] { floor.step(camera); });
    state.counters["particles"] = double(particles);
}
BENCHMARK(BM_RatioStep)->Unit(benchmark::kMicrosecond);

struct SQuadTarget {
    SQuadTarget() : streams(video::CVertexStreams::create(kBillboardMask)) {
        // The first call, without a buffer, only yields the vertex size needed to work out the
        // bytes; the second call below attaches the buffer. Both must use the same mask, or the
        // size would not fit the layout.
        vertexSize = streams->setStreams(nullptr, kBillboardMask, false, false);
        bytes = kQuads * 4 * vertexSize;
        buffer = new testsupport::ClientMemoryBuffer(nullptr, video::EBT_VERTEX, video::EBU_NONE, 0, nullptr,
                                                     false);
        // The trailing parentheses zero the array, so its memory has been written once before
        // timing starts.
        buffer->resetClientData(bytes, new uint8_t[bytes](), true, false);
        streams->setStreams(buffer, kBillboardMask, false, false);
        system.particles.reserve(kQuads);
        for (uint32_t i = 0; i < kQuads; ++i) {
            system.particles.emplace_back();
            GNPSParticle& p = system.particles.back();
            // Lays the quads out in rows of 100: i = 250 lands at (50, 2).
            p.Position.set(static_cast<float>(i % 100), static_cast<float>(i / 100), 0.0f);
            p.Size.set(1.0f, 1.0f, 1.0f);
            // Every third particle is rotated, so the fill meets both zero and non-zero angles.
            p.Angle = (i % 3 == 0) ? 0.5f : 0.0f;
        }
    }

    CParticleSystem system;
    boost::intrusive_ptr<video::CVertexStreams> streams;
    boost::intrusive_ptr<video::IBuffer> buffer;
    uint32_t vertexSize = 0;
    uint32_t bytes = 0;
};

void BM_FillBillboards(benchmark::State& state) {
    SQuadTarget target;
    CBillboardRenderer renderer;
    for (auto _ : state) {
        renderer.fill(target.system, *target.streams, *target.streams, nullptr);
        benchmark::DoNotOptimize(renderer.getWrittenParticleCount());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQuads);
}
BENCHMARK(BM_FillBillboards)->Unit(benchmark::kMicrosecond);

void BM_CopyQuadBytes(benchmark::State& state) {
    SQuadTarget target;
    std::vector<uint8_t> source(target.bytes, 1);
    for (auto _ : state) {
        std::memcpy(target.buffer->getClientData(), source.data(), target.bytes);
        // Tells the compiler that the copied bytes may be read elsewhere, so the memcpy has to be
        // carried out in each iteration.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kQuads);
}
BENCHMARK(BM_CopyQuadBytes)->Unit(benchmark::kMicrosecond);

} // namespace
