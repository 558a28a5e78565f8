#include "lumora/core/IReferenceCounted.h"

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace {

class Probe : public virtual lumora::IReferenceCounted {
public:
    explicit Probe(std::string& journal) : journal_(journal) {}
    ~Probe() override { journal_ += "destroyed;"; }
    void onDelete() override { journal_ += "onDelete;"; }

private:
    std::string& journal_;
};

TEST(ReferenceCountedTest, ANewObjectHasNoReferenceAndTheLastDropDeletesIt) {
    std::string journal;
    Probe* probe = new Probe(journal);
    EXPECT_EQ(probe->getReferenceCount(), 0);
    probe->grab();
    probe->grab();
    EXPECT_FALSE(probe->drop());
    EXPECT_EQ(journal, "");
    EXPECT_TRUE(probe->drop());
    EXPECT_EQ(journal, "onDelete;destroyed;");
}

TEST(ReferenceCountedTest, IntrusivePointersGrabAndDrop) {
    std::string journal;
    {
        boost::intrusive_ptr<Probe> first(new Probe(journal));
        boost::intrusive_ptr<Probe> second = first;
        EXPECT_EQ(first->getReferenceCount(), 2);
        first = second; // grabs before it drops
        EXPECT_EQ(first->getReferenceCount(), 2);
    }
    EXPECT_EQ(journal, "onDelete;destroyed;");
}

TEST(ReferenceCountedTest, ACopiedObjectStartsWithItsOwnCount) {
    std::string journal;
    boost::intrusive_ptr<Probe> original(new Probe(journal));
    Probe copy(*original);
    EXPECT_EQ(copy.getReferenceCount(), 0);
    EXPECT_EQ(original->getReferenceCount(), 1);
}

} // namespace
