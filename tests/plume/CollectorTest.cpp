/*
 * Exercises the player's garbage collector, which handles the cycles that reference counting alone
 * would keep. startCollection() raises the player's stamp, thisAlive() copies that stamp onto what
 * can be reached from an object or environment, and clearRefs() or collectStep() then drops
 * references to what still carries an older one. Marking must therefore be complete before
 * anything is cleared. Some tests run these phases by hand and inspect the members left, while
 * others compare heap sizes or live allocations.
 */
#include "plume/base/String.h"
#include "plume/player/Player.h"
#include "plume/player/StandardMembers.h"
#include "plume/script/ASCppFunction.h"
#include "plume/script/ASEnvironment.h"
#include "plume/script/ASObject.h"

#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

#include <pthread.h>

namespace {

using plume::ASValue;
using plume::String;

// A member that is present but undefined counts as absent, so the check holds whether clearing a
// reference removes the member or just empties it.
bool hasMember(plume::ASObject* object, const char* name) {
    ASValue value;
    return object->getMemberByName(String(name), &value) && !value.isUndefined();
}

TEST(PlumeCollectorTest, AnUnreachableCycleLosesItsMembersAndTheRootKeepsItsOwn) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASObject> root(new plume::ASObject(player.get()));
    plume::smart_ptr<plume::ASObject> child(new plume::ASObject(player.get()));
    root->setMember(String("child"), ASValue(child.get()));
    // The local smart pointers keep a and b in memory for inspection, but they do not mark them:
    // no path leads from `root` to either.
    plume::smart_ptr<plume::ASObject> a(new plume::ASObject(player.get()));
    plume::smart_ptr<plume::ASObject> b(new plume::ASObject(player.get()));
    a->setMember(String("other"), ASValue(b.get()));
    b->setMember(String("other"), ASValue(a.get()));
    b->setMember(String("number"), ASValue(1.0));

    player->startCollection();
    // Marking goes through the member to `child`, while a and b keep a stamp from before this
    // collection.
    root->thisAlive();
    EXPECT_EQ(child->getAliveStamp(), player->getStamp());
    EXPECT_LT(a->getAliveStamp(), player->getStamp());
    for (plume::ASObject* object : {a.get(), b.get()})
        object->clearRefs(player->getStamp());
    root->clearRefs(player->getStamp());

    EXPECT_FALSE(hasMember(a.get(), "other"));
    EXPECT_FALSE(hasMember(b.get(), "other"));
    EXPECT_TRUE(hasMember(b.get(), "number")) << "only references to unreached objects go";
    EXPECT_TRUE(hasMember(root.get(), "child"));
}

TEST(PlumeCollectorTest, SweepingLetsGoOfTheUnreachedAndFreesTheirCycles) {
    plume::buildStandardMembers(); // process-wide, as the library's start builds it
    // Installed after the process-wide tables are built and before the player exists, so the final
    // count covers the player's blocks and not the tables.
    testsupport::PlumeCountingHooks hooks;
    {
        plume::smart_ptr<plume::Player> player(new plume::Player);
        // The player has objects of its own on the heap, so later sizes are compared with this
        // baseline.
        const int globals = player->heapSize();
        plume::smart_ptr<plume::ASObject> root(new plume::ASObject(player.get()));
        {
            // Held by raw pointers, so after this block the two objects are kept by nothing but
            // each other.
            plume::ASObject* a = new plume::ASObject(player.get());
            plume::ASObject* b = new plume::ASObject(player.get());
            a->setMember(String("other"), ASValue(b));
            b->setMember(String("other"), ASValue(a));
        }
        EXPECT_EQ(player->heapSize(), globals + 3);
        player->startCollection();
        // The global object and the stage belong to the baseline and must be marked too, or the
        // sweep would treat them as unreached.
        player->getGlobal()->thisAlive();
        player->getStage()->thisAlive();
        root->thisAlive();
        // With no deadline a single step finishes the sweep. The size falls from globals + 3 to
        // globals + 1, which leaves `root`.
        player->collectStep(plume::Player::kNoDeadline);
        EXPECT_EQ(player->heapSize(), globals + 1);
    }
    EXPECT_EQ(hooks.live(), 0u);
}

// Runs `work` on a thread with a small stack, where a native frame per object of a long chain would not
// fit.
template <class Work> void onSmallStack(Work work) {
    // 262,144 bytes shared among 100,000 objects is under 3 bytes per link, so recursion along the
    // chain would overflow at once.
    constexpr size_t kStackBytes = 256 * 1024;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackBytes);
    pthread_t thread;
    // The lambda captures nothing, which lets it convert to the function pointer pthread_create()
    // takes. The work itself travels through the void pointer.
    auto run = [](void* argument) -> void* {
        (*static_cast<Work*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, &work), 0);
    // `work` lives in this call's frame, so the thread has to end before the function returns. The
    // join also makes its marks visible to the caller's checks.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// A chain built by a script, each object holding the next: marking it must not need a native frame per
// link.
TEST(PlumeCollectorTest, AChainOfAHundredThousandObjectsIsMarkedWithoutRecursion) {
    constexpr int kLength = 100000;
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASObject> head(new plume::ASObject(player.get()));
    // A borrowed pointer to the tail: each object is held by its predecessor's member, and the
    // first by `head`.
    plume::ASObject* last = head.get();
    const String next("next");
    for (int i = 1; i < kLength; ++i) {
        plume::ASObject* object = new plume::ASObject(player.get());
        last->setMember(next, ASValue(object));
        last = object;
    }
    // `head` is one of the kLength objects and the loop adds the other 99,999, so the subtraction
    // leaves the player's own.
    const int globals = player->heapSize() - kLength;
    player->startCollection();
    player->getGlobal()->thisAlive();
    player->getStage()->thisAlive();
    onSmallStack([&] { head->thisAlive(); });
    // The tail can get the current stamp only by way of every link before it.
    EXPECT_EQ(last->getAliveStamp(), player->getStamp());
    player->collectStep(plume::Player::kNoDeadline);
    EXPECT_EQ(player->heapSize(), globals + kLength);
}

TEST(PlumeCollectorTest, FunctionsMarkTheirPrototypeObjects) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::smart_ptr<plume::ASCppFunction> function(new plume::ASCppFunction(player.get(), nullptr));
    player->startCollection();
    function->thisAlive();
    // The prototype is reached through the function alone, as the test marks nothing else.
    EXPECT_EQ(function->getPrototype()->getAliveStamp(), player->getStamp());
}

TEST(PlumeCollectorTest, AnObjectWhosePlayerIsGoneCountsAsAlwaysAlive) {
    plume::smart_ptr<plume::ASObject> object;
    {
        plume::smart_ptr<plume::Player> player(new plume::Player);
        object = new plume::ASObject(player.get());
    }
    EXPECT_EQ(object->getPlayer(), nullptr);
    object->thisAlive();
    // This is the largest 32-bit int, so no player's stamp can exceed it and make the object look
    // unreached.
    EXPECT_EQ(object->getAliveStamp(), 2147483647);
    object->setMember(String("late"), ASValue(1.0)); // named through the process-wide strings
    EXPECT_TRUE(hasMember(object.get(), "late"));
}

TEST(PlumeCollectorTest, ThePlayersTeardownFreesEveryBlock) {
    plume::buildStandardMembers(); // process-wide, as the library's start builds it
    testsupport::PlumeCountingHooks hooks;
    {
        plume::smart_ptr<plume::Player> player(new plume::Player);
        plume::ASObject* a = new plume::ASObject(player.get());
        plume::ASObject* b = new plume::ASObject(player.get());
        a->setMember(String("a rather long member name"), ASValue(b));
        b->setMember(String("back"), ASValue(a));
        // Hangs a function, with its own prototype object, on the cycle. No collection runs in
        // this test, so the player's destruction alone has to break the references.
        b->createProto(
            ASValue(static_cast<plume::ASObject*>(new plume::ASCppFunction(player.get(), nullptr))));
        EXPECT_GT(hooks.live(), 0u);
    }
    EXPECT_EQ(hooks.live(), 0u);
}

} // namespace

namespace {

TEST(PlumeCollectorTest, AnEnvironmentMarksWhatItsRegistersLocalsAndStackHold) {
    plume::smart_ptr<plume::Player> player(new plume::Player);
    plume::ASEnvironment env(player.get());
    plume::smart_ptr<plume::ASObject> inRegister(new plume::ASObject(player.get()));
    plume::smart_ptr<plume::ASObject> inLocal(new plume::ASObject(player.get()));
    plume::smart_ptr<plume::ASObject> onStack(new plume::ASObject(player.get()));
    plume::smart_ptr<plume::ASObject> member(new plume::ASObject(player.get()));
    plume::smart_ptr<plume::ASObject> unheld(new plume::ASObject(player.get()));
    // This object is not in the environment itself, so its mark shows that marking continues
    // through the members of what a register holds.
    inRegister->setMember(String("m"), ASValue(member.get()));
    env.globalRegister(3) = ASValue(inRegister.get());
    env.addLocal(String("x"), ASValue(inLocal.get()));
    env.push(ASValue(onStack.get()));
    // A second environment that is never marked, so what its stack holds keeps the older stamp.
    plume::ASEnvironment other(player.get());
    other.push(ASValue(unheld.get()));

    player->startCollection();
    env.thisAlive();
    for (plume::ASObject* object : {inRegister.get(), inLocal.get(), onStack.get(), member.get()})
        EXPECT_EQ(object->getAliveStamp(), player->getStamp());
    EXPECT_LT(unheld->getAliveStamp(), player->getStamp());
    // Clearing empties the stack slot but does not pop it, so top(0) can still be read and is
    // undefined. In the marked environment the same call leaves the values alone.
    other.clearRefs(player->getStamp());
    env.clearRefs(player->getStamp());
    EXPECT_TRUE(other.top(0).isUndefined());
    EXPECT_EQ(env.top(0).toObject(), onStack.get());
    EXPECT_EQ(env.globalRegister(3).toObject(), inRegister.get());
}

} // namespace
