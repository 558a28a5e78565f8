// Priority banks: admission, the three ways of stealing a voice, and the per-tick clean-up.
#include "zel/core/EmitterObj.h"
#include "zel/core/PriorityBankManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

using namespace zel;

constexpr int32_t kBank = 4;
// A threshold low enough for the priorities 0 to 9 of the cases to pass it, so that a case using
// it is decided by the limit and the behaviour alone.
constexpr int32_t kAnyPriority = INT_MIN + 1;

// One full or filling bank and what a newcomer does to it. The limit must leave room for all of
// present, because the test asserts that each of those is admitted before the newcomer comes.
struct BankCase {
    const char* name;
    int32_t limit;
    int32_t behaviour;
    std::vector<int32_t> present; // priorities, oldest first
    int32_t newcomer;
    bool admitted;
    int32_t victim; // index into present, -1 for none
};

class PriorityBankTest : public ::testing::TestWithParam<BankCase> {
protected:
    // Ids run 1, 2, 3 in the order of creation. The fixture owns the emitters through unique_ptr,
    // so the plain pointers kept by the bank and by the tests stay valid when the vector grows.
    EmitterObj* Emitter(int32_t priority) {
        emitters_.push_back(std::make_unique<EmitterObj>(static_cast<int64_t>(emitters_.size() + 1), 0,
                                                         priority, kBank, 1, nullptr, nullptr, nullptr));
        return emitters_.back().get();
    }
    // Admits the emitter as the engine does, setting its in-bank flag.
    bool Play(EmitterObj* emitter) {
        const bool admitted = banks_.AddEmitter(kBank, emitter);
        if (admitted) {
            emitter->inBank = true;
            // Written here so that a later steal shows as a change to kRequestStop; a refused
            // emitter keeps the values it was built with.
            emitter->requested = kRequestPlay;
        }
        return admitted;
    }

    PriorityBankManager banks_;
    std::vector<std::unique_ptr<EmitterObj>> emitters_;
};

TEST_P(PriorityBankTest, AFullBankStealsOrRefusesByItsBehaviour) {
    const BankCase& c = GetParam();
    ASSERT_TRUE(banks_.SetBank(kBank, kAnyPriority, c.limit, c.behaviour));
    std::vector<EmitterObj*> present;
    for (int32_t priority : c.present) {
        present.push_back(Emitter(priority));
        // Stops the test if the set-up itself is refused, as a wrong victim index would mean
        // nothing then.
        ASSERT_TRUE(Play(present.back()));
    }
    EmitterObj* newcomer = Emitter(c.newcomer);
    EXPECT_EQ(Play(newcomer), c.admitted);
    std::vector<EmitterObj*> expected;
    for (size_t i = 0; i < present.size(); ++i) {
        // A victim of -1 equals no index, so such a case expects all the present emitters to go on
        // playing.
        const bool stolen = static_cast<int32_t>(i) == c.victim;
        EXPECT_EQ(present[i]->requested, stolen ? kRequestStop : kRequestPlay) << i;
        EXPECT_EQ(present[i]->inBank, !stolen) << i;
        if (!stolen) expected.push_back(present[i]);
    }
    if (c.admitted) expected.push_back(newcomer);
    // Pointers are compared in order: the survivors keep their places and the newcomer comes last.
    // For {5, 3, 3} with victim 1 that leaves 5, 3 and then the new 5.
    EXPECT_EQ(banks_.GetEmitters(kBank), expected);
}

// Stealing the lowest needs a priority strictly below the newcomer's: against {5, 3} a 3 is
// refused and a 4 takes the place of the 3. With kStealLowestOrOldest, equal lowest ones give up
// the older, index 1 of {5, 3, 3}, and {5, 5} gives up its oldest to another 5. The names become
// test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriorityBankTest,
    ::testing::Values(BankCase{"OldestGoes", 2, kStealOldest, {0, 0}, 0, true, 0},
                      BankCase{"LowestOnlyBelowTheNewcomer", 2, kStealLowest, {5, 3}, 3, false, -1},
                      BankCase{"LowestBelowTheNewcomerGoes", 2, kStealLowest, {5, 3}, 4, true, 1},
                      BankCase{"LowestOfTheLowerGoes", 3, kStealLowestOrOldest, {5, 3, 3}, 5, true, 1},
                      BankCase{"OldestOfTheSamePriorityGoes", 2, kStealLowestOrOldest, {5, 5}, 5, true, 0},
                      BankCase{"AllHigherRefuse", 2, kStealLowestOrOldest, {6, 7}, 5, false, -1},
                      BankCase{"TheDefaultNeverSteals", 1, kRefuse, {1}, 9, false, -1},
                      BankCase{"UnlimitedAdmitsAll", INT_MAX, kRefuse, {1, 2, 3}, 0, true, -1},
                      BankCase{"ANegativeLimitAdmitsNothing", -1, kStealOldest, {}, 0, false, -1},
                      BankCase{"NoRoomAtAll", 0, kStealOldest, {}, 0, false, -1}),
    [](const ::testing::TestParamInfo<BankCase>& info) { return info.param.name; });

// The threshold is inclusive: with 10, a 9 is refused although five places are free, and a 10 gets
// in. As a TEST_F on the parameterised fixture, this test must not call GetParam.
TEST_F(PriorityBankTest, APriorityUnderTheThresholdIsRefusedEvenByAnEmptyBank) {
    ASSERT_TRUE(banks_.SetBank(kBank, 10, 5, kStealOldest));
    EXPECT_FALSE(Play(Emitter(9)));
    EXPECT_TRUE(Play(Emitter(10)));
}

TEST_F(PriorityBankTest, OnlyBanksZeroToFourteenExist) {
    // The two indices just outside the range, one on either side.
    for (int32_t index : {-1, PriorityBankManager::kBankCount}) {
        EXPECT_FALSE(banks_.SetBank(index, 0, 1, 0)) << index;
        EXPECT_FALSE(banks_.AddEmitter(index, Emitter(0))) << index;
        // The back of the list is the emitter made for the refused AddEmitter one line above.
        EXPECT_FALSE(banks_.RemoveEmitter(index, emitters_.back().get())) << index;
    }
    EXPECT_TRUE(banks_.SetBank(0, kAnyPriority, INT_MAX, kRefuse));
}

TEST_F(PriorityBankTest, AnEmitterHoldsOneElementAndRemovalKeepsTheOrder) {
    EmitterObj* a = Emitter(0);
    EmitterObj* b = Emitter(0);
    EmitterObj* c = Emitter(0);
    for (EmitterObj* emitter : {a, b, c})
        ASSERT_TRUE(Play(emitter));
    // Adding an emitter that is already in the bank is refused, so one removal is enough to take
    // it out and the second finds nothing.
    EXPECT_FALSE(banks_.AddEmitter(kBank, a));
    EXPECT_TRUE(banks_.RemoveEmitter(kBank, a));
    EXPECT_FALSE(banks_.RemoveEmitter(kBank, a));
    EXPECT_EQ(banks_.GetEmitters(kBank), (std::vector<EmitterObj*>{b, c}));
}

TEST_F(PriorityBankTest, APausedEmitterKeepsItsElementAndAFinishedOneLosesIt) {
    EmitterObj* paused = Emitter(0);
    EmitterObj* finished = Emitter(0);
    EmitterObj* playing = Emitter(0);
    for (EmitterObj* emitter : {paused, finished, playing})
        ASSERT_TRUE(Play(emitter));
    // Play left requested at kRequestPlay, so the paused and the finished emitter need both fields
    // changed, while the playing one lacks just its state.
    paused->state = paused->requested = kRequestPause;
    finished->state = finished->requested = kRequestStop;
    playing->state = kRequestPlay;
    // Update takes out the stopped emitter and clears its inBank flag itself, unlike admission,
    // where Play sets the flag by hand.
    banks_.Update();
    EXPECT_EQ(banks_.GetEmitters(kBank), (std::vector<EmitterObj*>{paused, playing}));
    EXPECT_FALSE(finished->inBank);
    EXPECT_TRUE(paused->inBank);
}

} // namespace
