/*
 * Follows the reference counts of the smart and weak pointers through copies, assignments and the
 * last release. A test object reports its destruction through a counter, and the counting hooks
 * tell how many allocations are still live, which also covers the weak pointer's proxy.
 */
#include "plume/base/RefCounted.h"
#include "plume/base/SmartPtr.h"
#include "plume/base/WeakPtr.h"

#include "support/PlumeCountingHooks.h"

#include <gtest/gtest.h>

namespace {

struct Counted : plume::RefCounted {
    // The counter belongs to the test and must outlive the object, whose destructor writes to it.
    explicit Counted(int* deaths) : deaths(deaths) {}
    ~Counted() override { ++*deaths; }
    int* deaths;
};

TEST(PlumeRefCountedTest, TheLastDropDestroysAndFreesTheObject) {
    testsupport::PlumeCountingHooks hooks;
    int deaths = 0;
    {
        plume::smart_ptr<Counted> first(new Counted(&deaths));
        EXPECT_EQ(first->getRefCount(), 1);
        plume::smart_ptr<Counted> second = first;
        EXPECT_EQ(first->getRefCount(), 2);
        second = first; // the same target: nothing changes
        EXPECT_EQ(first->getRefCount(), 2);
        // The second pointer still holds the object, so it survives until the block ends.
        first = nullptr;
        EXPECT_EQ(deaths, 0);
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hooks.live(), 0u);
}

TEST(PlumeRefCountedTest, AWeakPointerIsNullAfterTheLastDropAndFreesTheProxy) {
    testsupport::PlumeCountingHooks hooks;
    int deaths = 0;
    {
        plume::weak_ptr<Counted> weak;
        {
            plume::smart_ptr<Counted> strong(new Counted(&deaths));
            weak = strong.get();
            EXPECT_EQ(weak.get(), strong.get());
        }
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(hooks.live(), 1u) << "the proxy waits for its last weak reference";
        // Asking for the dead target also lets go of the proxy: the live count falls from 1 to 0
        // while the weak pointer is still in scope.
        EXPECT_EQ(weak.get(), nullptr);
        EXPECT_EQ(hooks.live(), 0u);
    }
    EXPECT_EQ(hooks.live(), 0u);
}

TEST(PlumeRefCountedTest, AssigningANewTargetAddsBeforeItReleases) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    plume::smart_ptr<Counted> holder(object);
    // The count goes from 1 to 2 and back to 1.
    holder = holder.get(); // would die if the release came first
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(object->getRefCount(), 1);
}

} // namespace
