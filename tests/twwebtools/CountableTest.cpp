/*
 * Follows counted objects through release, renewed use and collection. An object whose count falls
 * to 0 is only listed with the shared collector, and is deleted when a collection finds it still
 * unused.
 */
#include "twwebtools/Countable.h"

#include <gtest/gtest.h>

namespace {

using twwt::Countable;
using twwt::GarbageCollector;
using twwt::Referencable;

// Counts its deletions in a counter that outlives it.
class Counted : public Countable {
public:
    explicit Counted(int& deletions) : deletions_(deletions) {}
    ~Counted() override { ++deletions_; }

private:
    int& deletions_;
};

TEST(CountableTest, AnObjectTakenUpAgainIsDeletedOnceWhenItsLastHolderGoes) {
    int deletions = 0;
    auto* object = new Counted(deletions);
    // The collector is shared by the whole program, so its list is compared with this starting
    // count and not with 0.
    const size_t listedBefore = GarbageCollector::GetInstance()->GetListedCount();
    {
        Referencable first(object);
        EXPECT_EQ(1, object->GetUseCount());
    }
    EXPECT_EQ(listedBefore + 1, GarbageCollector::GetInstance()->GetListedCount()) << "released to 0";
    Referencable again(object);
    Referencable copy(again);
    EXPECT_EQ(2, object->GetUseCount());
    GarbageCollector::GetInstance()->Collect();
    EXPECT_EQ(0, deletions) << "referenced again, so kept";
    // Assigning an empty holder gives up the reference, so after both assignments the count is 0
    // again.
    again = Referencable();
    copy = Referencable();
    EXPECT_EQ(0, object->GetUseCount());
    EXPECT_EQ(listedBefore + 1, GarbageCollector::GetInstance()->GetListedCount()) << "listed once";
    GarbageCollector::GetInstance()->Collect();
    EXPECT_EQ(1, deletions);
    EXPECT_EQ(listedBefore, GarbageCollector::GetInstance()->GetListedCount());
}

TEST(CountableTest, AReleaseAtZeroStaysAtZero) {
    int deletions = 0;
    auto* object = new Counted(deletions);
    // An object never referenced starts at 0. This release must not make the count negative, yet
    // the object still ends up listed and is deleted below.
    EXPECT_EQ(0, object->Release());
    EXPECT_EQ(0, object->GetUseCount());
    GarbageCollector::DestroyInstance(); // deletes what is listed
    EXPECT_EQ(1, deletions);
}

} // namespace
