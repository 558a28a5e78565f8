/*
 * Exercises the particle system manager: which renderer an emitter kind gets, how idle systems
 * give up reserved storage, and how a system moves between active and idle. The fixture creates
 * systems through the manager and hands them back when it is destroyed. Because the manager is a
 * single instance that outlives a test, its counts are compared with a value read beforehand
 * instead of a fixed total.
 */
#include "lumora/collada/ps/ParticleRenderers.h"
#include "lumora/collada/ps/ParticleSystem.h"
#include "lumora/collada/ps/ParticleSystemManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace lumora::collada::ps;

class ParticleManagerTest : public ::testing::Test {
protected:
    // Unregisters before deleting, so the manager, which lives on, is not left with a pointer to a
    // freed system.
    ~ParticleManagerTest() override {
        for (CParticleSystem* system : systems) {
            manager.unregisterParticleSystem(*system);
            delete system;
        }
    }

    // The reference is to the heap object, not to the vector's slot, so it stays valid when
    // systems grows.
    CParticleSystem& make(uint8_t kind = 2) {
        systems.push_back(manager.createParticleSystem(kind));
        return *systems.back();
    }

    CParticleSystemManager& manager = CParticleSystemManager::getInstance();
    std::vector<CParticleSystem*> systems;
};

TEST_F(ParticleManagerTest, EmitterKindsGetTheirRendererObjects) {
    EXPECT_NE(dynamic_cast<CBillboardRenderer*>(make(0).renderer), nullptr);
    EXPECT_NE(dynamic_cast<CMeshRenderer*>(make(1).renderer), nullptr);
    EXPECT_EQ(make(2).renderer, nullptr);
    EXPECT_NE(dynamic_cast<CBillboardRenderer*>(make(3).renderer), nullptr);
    EXPECT_EQ(make(9).renderer, nullptr);
}

TEST_F(ParticleManagerTest, ReclaimTakesTheMostRecentlyIdledStorageFirst) {
    CParticleSystem* idled[3] = {&make(), &make(), &make()};
    const int32_t capacities[3] = {100, 50, 20};
    const int32_t reservedBefore = manager.getReservedParticleCount();
    for (int i = 0; i < 3; ++i) {
        manager.reserveParticles(*idled[i], capacities[i]);
        manager.moveToIdle(*idled[i]);
    }
    EXPECT_EQ(manager.getReservedParticleCount(), reservedBefore + 170);
    // The walk starts at the last one idled: 20 is short of 60, 20 + 50 = 70 covers it, so the 100
    // stays reserved.
    EXPECT_TRUE(manager.reclaimParticles(60));
    EXPECT_EQ(idled[0]->particles.capacity(), 100u);
    EXPECT_EQ(idled[1]->particles.capacity(), 0u);
    EXPECT_EQ(idled[2]->particles.capacity(), 0u);
    EXPECT_EQ(manager.getReservedParticleCount(), reservedBefore + 100);
}

TEST_F(ParticleManagerTest, ReclaimStopsAtTheFirstActiveSystem) {
    CParticleSystem& active = make();
    manager.reserveParticles(active, 10);
    CParticleSystem& idle = make();
    manager.reserveParticles(idle, 10);
    manager.moveToIdle(idle);
    // The idle storage is not enough; the walk ends at the active system before it.
    EXPECT_FALSE(manager.reclaimParticles(50));
    EXPECT_EQ(idle.particles.capacity(), 0u);
    EXPECT_EQ(active.particles.capacity(), 10u);
}

TEST_F(ParticleManagerTest, MovingTwiceCountsOnce) {
    CParticleSystem& system = make();
    const int32_t before = manager.getIdleSystemCount();
    manager.moveToIdle(system);
    // The repeated call has to notice that the system is idle already, or the count would drift.
    manager.moveToIdle(system);
    EXPECT_EQ(manager.getIdleSystemCount(), before + 1);
    manager.moveToActive(system);
    manager.moveToActive(system);
    EXPECT_EQ(manager.getIdleSystemCount(), before);
}

TEST_F(ParticleManagerTest, AnEmptiedSystemGoesIdleAndEmitsAgainWithNewStorage) {
    CParticleSystem& system = make();
    system.maxParticles = 4;
    system.birthRate = 100.0f;
    system.life = 0.05f;
    system.reset();
    system.update(0.1f);
    EXPECT_EQ(system.active, 1);
    system.birthRate = 0.0f;
    // With no births, a step of 1 s outlasts the life of 0.05 s and empties the system.
    system.update(1.0f);
    EXPECT_EQ(system.active, 0);
    CParticleStore().swap(system.particles); // as if a reclaim took the storage
    system.birthRate = 100.0f;
    // 0.02 s at 100 per second makes 2 particles, while storage is reserved for maxParticles, 4.
    system.update(0.02f);
    EXPECT_EQ(system.active, 1);
    EXPECT_EQ(system.particles.capacity(), 4u);
    EXPECT_EQ(system.particles.size(), 2u);
}

} // namespace
