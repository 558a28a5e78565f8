/*
 * Drives the Player's collector by hand on a clock the tests set. Each test fills the heap, starts
 * a collection, marks the global and the stage, then calls collectStep and looks at the heap size
 * and the collector's state. The marking has to come between the start and the first step, since
 * the sweep frees what was not marked. The argument of collectStep is a time on that same clock:
 * with the clock at 1000, a deadline of 0 has passed and one of 2000 is still ahead.
 */
#include "plume/base/Clock.h"
#include "plume/base/String.h"
#include "plume/base/WeakPtr.h"
#include "plume/player/Player.h"
#include "plume/script/ASObject.h"

#include <gtest/gtest.h>

namespace {

using plume::ASValue;
using plume::Player;
using plume::String;

// The value carries over from one test to the next, so a test with a finite deadline sets it
// first.
int64_t fakeNow = 0;
int64_t fakeClock() {
    return fakeNow;
}

// The Player with a clock the test sets; the roots a movie root would mark are marked by `mark`.
class IncrementalCollectorTest : public ::testing::Test {
protected:
    void SetUp() override { plume::setMillisecondClock(&fakeClock); }
    void TearDown() override { plume::setMillisecondClock(nullptr); }

    void startAndMarkRoots() {
        player->startCollection();
        player->getGlobal()->thisAlive();
        player->getStage()->thisAlive();
    }
    // Unreached objects of their own on top of the heap.
    void makeGarbage(int count) {
        for (int i = 0; i < count; ++i)
            new plume::ASObject(player.get());
    }

    plume::smart_ptr<Player> player{new Player};
};

TEST_F(IncrementalCollectorTest, TwoUnreachedObjectsReferencingEachOtherGoInOneUnboundedStep) {
    // Whatever a new Player puts on the heap itself is counted first, so the end is compared with
    // this and not with zero.
    const int roots = player->heapSize();
    plume::weak_ptr<plume::ASObject> first;
    plume::weak_ptr<plume::ASObject> second;
    {
        plume::ASObject* a = new plume::ASObject(player.get());
        plume::ASObject* b = new plume::ASObject(player.get());
        // Each object holds the other from here on, so reference counts alone would never free the
        // pair; the weak pointers below watch them without adding a hold.
        a->setMember(String("other"), ASValue(b));
        b->setMember(String("other"), ASValue(a));
        first = a;
        second = b;
    }
    startAndMarkRoots();
    player->collectStep(Player::kNoDeadline);
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_EQ(second.get(), nullptr);
    EXPECT_EQ(player->heapSize(), roots);
    // The first one visited was still held by the other: a second sweep follows, with nothing to do.
    EXPECT_EQ(player->getCollectorState(), Player::COLLECT_SECOND_SWEEP);
    player->collectStep(Player::kNoDeadline);
    player->collectStep(Player::kNoDeadline);
    EXPECT_EQ(player->getCollectorState(), Player::COLLECT_IDLE);
    EXPECT_EQ(player->heapSize(), roots);
}

TEST_F(IncrementalCollectorTest, APastDeadlineStillVisitsOneBatch) {
    makeGarbage(3000);
    const int before = player->heapSize();
    fakeNow = 1000;
    startAndMarkRoots();
    // No time is left, yet a batch must go; otherwise a caller that is late every time would never
    // get a collection finished. The 3000 objects have to cover at least two batches for the
    // counts below to hold.
    player->collectStep(0);
    EXPECT_EQ(player->heapSize(), before - Player::kCollectBatch) << "one batch of the top of the heap";
    EXPECT_EQ(player->getCollectorState(), Player::COLLECT_FIRST_SWEEP);
    player->collectStep(0);
    EXPECT_EQ(player->heapSize(), before - 2 * Player::kCollectBatch);
    // A deadline not yet reached lets it finish.
    player->collectStep(2000);
    EXPECT_EQ(player->heapSize(), before - 3000);
    EXPECT_EQ(player->getCollectorState(), Player::COLLECT_IDLE);
}

TEST_F(IncrementalCollectorTest, AnObjectMadeDuringACollectionSurvivesIt) {
    makeGarbage(2000);
    fakeNow = 1000;
    startAndMarkRoots();
    player->collectStep(0);
    // Only a weak pointer refers to the new object, so it would read null if the sweep took it.
    // The object survives because it carries the running collection's stamp, as a marked one does.
    plume::weak_ptr<plume::ASObject> late(new plume::ASObject(player.get()));
    player->collectStep(Player::kNoDeadline);
    EXPECT_NE(late.get(), nullptr);
    EXPECT_EQ(late->getAliveStamp(), player->getStamp());
}

TEST_F(IncrementalCollectorTest, AnUnreachedObjectHeldElsewhereMakesASecondSweep) {
    // The smart pointer keeps this object alive although nothing marks it.
    plume::smart_ptr<plume::ASObject> held(new plume::ASObject(player.get()));
    plume::ASObject* child = new plume::ASObject(player.get());
    held->setMember(String("child"), ASValue(child));
    startAndMarkRoots();
    player->collectStep(Player::kNoDeadline);
    EXPECT_EQ(player->getCollectorState(), Player::COLLECT_SECOND_SWEEP);
    player->collectStep(Player::kNoDeadline);
    player->collectStep(Player::kNoDeadline);
    EXPECT_EQ(player->getCollectorState(), Player::COLLECT_IDLE);
    ASValue value;
    // The held object outlives the collection, but its reference to the child does not: the member
    // may be gone or read undefined, and either passes.
    EXPECT_FALSE(held->getMemberByName(String("child"), &value) && !value.isUndefined());
}

TEST_F(IncrementalCollectorTest, StartingAgainFinishesTheRunningCollectionFirst) {
    makeGarbage(3000);
    const int before = player->heapSize();
    fakeNow = 1000;
    startAndMarkRoots();
    player->collectStep(0);
    const int32_t stamp = player->getStamp();
    startAndMarkRoots();
    // No step of the second collection has run yet, so the rest of the garbage must have gone
    // inside startCollection.
    EXPECT_EQ(player->heapSize(), before - 3000);
    EXPECT_EQ(player->getStamp(), stamp + 1);
}

TEST_F(IncrementalCollectorTest, MarkedObjectsAndTheGlobalsStay) {
    plume::smart_ptr<plume::ASObject> root(new plume::ASObject(player.get()));
    root->setMember(String("child"), ASValue(new plume::ASObject(player.get())));
    const int before = player->heapSize();
    startAndMarkRoots();
    // Only the root is marked here; the child stays because marking goes on through the members.
    root->thisAlive();
    player->collectStep(Player::kNoDeadline);
    EXPECT_EQ(player->heapSize(), before);
    ASValue version;
    ASSERT_TRUE(player->getGlobal()->getMemberByName(String("$version"), &version));
    EXPECT_STREQ(version.toString(), "plume");
}

} // namespace
