/*
 * Checks that script environments borrowed through PooledEnvironment are reused without carrying
 * anything over from one borrow to the next. A borrow lasts as long as its PooledEnvironment
 * object, so the tests use inner scopes to end one at a chosen point. The first test fills an
 * environment through dirty(), gives it back and inspects the next one borrowed from the same
 * player. The others cover nested borrows, a player that ends during a borrow, and a borrow with
 * no player.
 */
#include "plume/script/EnvironmentPool.h"
#include "plume/base/String.h"
#include "plume/player/Natives.h"
#include "plume/player/Player.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"
#include "plume/script/WithStackEntry.h"

#include <gtest/gtest.h>

namespace {

using plume::ASValue;
using plume::String;

class PlumeEnvironmentPoolTest : public ::testing::Test {
protected:
    // Runs before the player member is released, as members are destroyed after the destructor's
    // body.
    ~PlumeEnvironmentPoolTest() override { plume::clearNatives(); }
    plume::smart_ptr<plume::Player> player{new plume::Player};
};

// Leaves something in every part of the environment a call may touch.
void dirty(plume::ASEnvironment& env, plume::ASObject* target) {
    // Pushes twice kInlineValues, so the stack holds more than that many values when it is given
    // back.
    for (int i = 0; i < 2 * plume::ASEnvironment::kInlineValues; ++i)
        env.push(ASValue(double(i)));
    env.globalRegister(0) = ASValue(1.0);
    // Fills the last global register as well as the first, so a reset that stops short is noticed;
    // this one refers to an object.
    env.globalRegister(plume::ASEnvironment::kGlobalRegisters - 1) = ASValue(target);
    env.localRegisters().resize(3);
    env.setRegisterFileSize(3);
    env.addLocal(String("x"), ASValue(2.0));
    env.setTarget(target);
    env.pendingException() = ASValue(String("thrown"));
}

TEST_F(PlumeEnvironmentPoolTest, AReturnedEnvironmentComesBackAsAFreshOne) {
    plume::smart_ptr<plume::ASObject> target(new plume::ASObject(player.get()));
    plume::ASEnvironment* first = nullptr;
    {
        plume::PooledEnvironment pooled(player.get());
        // Kept for comparing addresses after the borrow has ended.
        first = &pooled.get();
        dirty(pooled.get(), target.get());
    }
    plume::PooledEnvironment again(player.get());
    plume::ASEnvironment& env = again.get();
    // The same address shows that the environment was reused, without which the checks below would
    // say nothing about resetting.
    EXPECT_EQ(&env, first);
    EXPECT_EQ(env.stackSize(), 0);
    for (int i = 0; i < plume::ASEnvironment::kGlobalRegisters; ++i)
        EXPECT_TRUE(env.globalRegister(i).isUndefined()) << i;
    EXPECT_EQ(env.localRegisters().size(), 0);
    EXPECT_EQ(env.registerFileSize(), 0);
    EXPECT_EQ(env.localFrames().size(), 0);
    EXPECT_EQ(env.getTargetObject(), nullptr);
    EXPECT_TRUE(env.pendingException().isUndefined());
    EXPECT_EQ(env.getPlayer(), player.get());
    // dirty() added a local "x"; finding it here would mean one call's locals leak into another.
    EXPECT_TRUE(env.getVariable(String("x"), plume::WithStack()).isUndefined());
}

TEST_F(PlumeEnvironmentPoolTest, NestedBorrowsGetTheirOwnEnvironments) {
    plume::PooledEnvironment outer(player.get());
    outer.get().push(ASValue(7.0));
    {
        plume::PooledEnvironment inner(player.get());
        EXPECT_NE(&inner.get(), &outer.get());
        inner.get().push(ASValue(8.0));
    }
    // The inner push of 8 must leave the outer stack with its single 7.
    ASSERT_EQ(outer.get().stackSize(), 1);
    EXPECT_EQ(outer.get().top(0).toNumber(), 7.0);
}

TEST_F(PlumeEnvironmentPoolTest, APlayerEndedDuringTheBorrowTakesNothingBack) {
    plume::smart_ptr<plume::Player> ending(new plume::Player);
    plume::PooledEnvironment pooled(ending.get());
    pooled.get().push(ASValue(1.0));
    // Drops the last reference the test holds. The borrowed environment must not keep the player
    // alive, and must read its player as null from here on. The borrow itself then ends after its
    // player.
    ending = nullptr;
    EXPECT_EQ(pooled.get().getPlayer(), nullptr);
}

TEST_F(PlumeEnvironmentPoolTest, WithoutAPlayerAnEnvironmentIsItsOwn) {
    plume::PooledEnvironment pooled(nullptr);
    EXPECT_EQ(pooled.get().getPlayer(), nullptr);
    EXPECT_EQ(pooled.get().stackSize(), 0);
}

} // namespace
