// A lookup action remembers where it found a plain object's member; every change that could make the
// long lookup answer otherwise must be seen on the next run of the same buffer.
#include "AS2Fixture.h"
#include "MemberChanges.h"

#include "plume/script/ASProperty.h"

#include <string>

namespace {

using plumetest::kMemberChanged;
using plumetest::kMemberFirst;

// The tests run one buffer several times. The first run lets a lookup action find its member, then
// something changes, and the next run must give what a fresh lookup would. `object` and `target`
// both carry the member over the same prototype, and the target's "o" leads to `object`.
class AS2MemberSitesTest : public plumetest::AS2Test {
protected:
    AS2MemberSitesTest() {
        plumetest::giveMemberOverPrototype(object.get(), proto.get());
        plumetest::giveMemberOverPrototype(target.get(), proto.get());
        target->setMember(plume::String("o"), plume::ASValue(object.get()));
    }
    // Runs the buffer again and reads what it left in "r".
    plume::ASValue rerun(plume::ActionBuffer& buffer, const plume::WithStack& with = plume::WithStack()) {
        // Executes the whole buffer from position 0. It has to be the same buffer object each
        // time, because what an action remembers would be lost with a newly loaded one.
        buffer.execute(&env, 0, buffer.size(), nullptr, with, false);
        return variable("r");
    }
    // Also used by the initialisers below, which run after the base class is built, so the player
    // already exists. The object comes back as a raw pointer; the caller has to store it in a
    // smart_ptr or a member.
    plume::ASObject* made() { return new plume::ASObject(player.get()); }

    plume::smart_ptr<plume::ASObject> proto{made()};
    plume::smart_ptr<plume::ASObject> object{made()};
};

// The parameter is one way of changing the member; both tests below apply it between two runs.
class AS2MemberChangeTest : public AS2MemberSitesTest,
                            public ::testing::WithParamInterface<plumetest::MemberChange> {};

TEST_P(AS2MemberChangeTest, GetMemberSeesTheChange) {
    // The script asks for "K" where other tests ask for "k" and gets the same member, so a
    // remembered place must hold for either spelling.
    plume::ActionBuffer& buffer = load(R"(push "r", "o"; getvariable; push "K"; getmember; setvariable)");
    // This check is also the preparation: it shows that the action has found the member before the
    // change is made.
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    GetParam().change(object.get());
    plumetest::expectMemberChanged(rerun(buffer));
}

TEST_P(AS2MemberChangeTest, GetVariableOfTheTargetSeesTheChange) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    // A plain variable name is looked up on the target, so the change is made there and not on
    // `object`.
    GetParam().change(target.get());
    plumetest::expectMemberChanged(rerun(buffer));
}

// Each change is run through both tests above, so an entry added to the list adds two tests.
INSTANTIATE_TEST_SUITE_P(Changes, AS2MemberChangeTest, ::testing::ValuesIn(plumetest::memberChanges()),
                         plumetest::memberChangeName);

TEST_F(AS2MemberSitesTest, GetMemberOfAnotherObjectAtTheSameActionGivesThatObjectsMember) {
    plume::ActionBuffer& buffer = load(R"(push "r", "o"; getvariable; push "k"; getmember; setvariable)");
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    // Nothing owns the new object until "o" takes it. The object it replaces stays alive through
    // the fixture's own reference.
    plume::ASObject* other = made();
    other->setMember(plume::String("k"), plume::ASValue(kMemberChanged));
    target->setMember(plume::String("o"), plume::ASValue(other));
    EXPECT_EQ(kMemberChanged, rerun(buffer).toNumber());
}

// Registering a native touches neither the object nor its prototype, so watching those two alone
// would miss this change. The result is then a function instead of a number.
TEST_F(AS2MemberSitesTest, ANativeRegisteredLaterComesBeforeTheMember) {
    plume::ActionBuffer& buffer = load(R"(push "r", "o"; getvariable; push "k"; getmember; setvariable)");
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    plume::registerNative("k", &plumetest::givesMemberChanged);
    EXPECT_TRUE(rerun(buffer).isFunction());
}

TEST_F(AS2MemberSitesTest, CallMethodCallsTheMethodTheObjectHasNow) {
    object->setMember(plume::String("m"), plumetest::nativeValue(&plumetest::seenNative));
    plume::ActionBuffer& buffer = load(R"(push "r", 0, "o"; getvariable; push "m"; callmethod; setvariable)");
    rerun(buffer);
    EXPECT_EQ(1u, plumetest::seenCalls().size());
    object->setMember(plume::String("m"), plumetest::nativeValue(&plumetest::givesMemberChanged));
    EXPECT_EQ(kMemberChanged, rerun(buffer).toNumber());
    // The count is still 1: the second run called the replacement and not the remembered method.
    EXPECT_EQ(1u, plumetest::seenCalls().size());
}

// Where a variable is looked up before the target: the with blocks and the locals.
TEST_F(AS2MemberSitesTest, GetVariableFindsAWithBlocksMemberFirst) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    plume::WithStack with;
    // The block's end lies one past the buffer's size, so it stays in force for the whole run. The
    // entry holds the only reference to its object.
    with.push_back(plume::WithStackEntry{plume::smart_ptr<plume::ASObject>(made()), buffer.size() + 1});
    with.back().object->setMember(plume::String("k"), plume::ASValue(kMemberChanged));
    EXPECT_EQ(kMemberChanged, rerun(buffer, with).toNumber());
}

TEST_F(AS2MemberSitesTest, GetVariableFindsALocalFirst) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    env.addLocal(plume::String("k"), plume::ASValue(kMemberChanged));
    // "r" is declared as a local too, so setvariable writes the result there. Being added last, it
    // is the final entry of the local frames, which is why it is read with back() and not from
    // rerun's return value.
    env.addLocal(plume::String("r"), plume::ASValue());
    rerun(buffer);
    EXPECT_EQ(kMemberChanged, env.localFrames().back().value.toNumber());
}

// No member changes here, only the environment's target, so a place remembered on the old target
// must not be used again.
TEST_F(AS2MemberSitesTest, GetVariableReadsTheNewTarget) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber());
    plume::smart_ptr<plume::ASObject> other(made());
    other->setMember(plume::String("k"), plume::ASValue(kMemberChanged));
    env.setTarget(other.get());
    EXPECT_EQ(kMemberChanged, rerun(buffer).toNumber());
}

TEST_F(AS2MemberSitesTest, SetVariableKeepsAMemberMadeReadOnly) {
    plume::ActionBuffer& buffer = load(R"(push "k", "v"; getvariable; setvariable)");
    target->setMember(plume::String("v"), plume::ASValue(kMemberChanged));
    rerun(buffer);
    EXPECT_EQ(kMemberChanged, variable("k").toNumber());
    // The first run has written k, so the action knows a writable member. After the flag is set, v
    // goes back to kMemberFirst: a write that slipped through would show in k.
    target->changeMemberFlags(plume::String("k"), plume::ASValue::READ_ONLY, 0);
    target->setMember(plume::String("v"), plume::ASValue(kMemberFirst));
    rerun(buffer);
    EXPECT_EQ(kMemberChanged, variable("k").toNumber());
}

// The first run stores 5 as a plain value. Then k becomes a property without a getter, and the
// same action has to call its setter once, with 5 as the first argument.
TEST_F(AS2MemberSitesTest, SetVariableCallsASetterAddedLater) {
    plume::ActionBuffer& buffer = load(R"(push "k", 5; setvariable)");
    rerun(buffer);
    plume::ASValue setter;
    setter.setCppFunction(&plumetest::seenNative);
    plume::ASValue property;
    property.setProperty(new plume::ASProperty(plume::ASValue(), setter), nullptr);
    target->setMember(plume::String("k"), property);
    rerun(buffer);
    ASSERT_EQ(1u, plumetest::seenCalls().size());
    EXPECT_EQ(5, plumetest::seenCalls()[0][0].toNumber());
}

// A variable named by a path is read and written through the path on every run (where a plain object
// takes no write), never as the target's own member of the same name.
struct PathAction {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* code;
};

const PathAction kPathActions[] = {
    {"GetVariableReadsThroughThePath", R"(push "r", "o.k"; getvariable; setvariable)"},
    {"SetVariableWritesThroughThePath",
     R"(push "o.k", 3; setvariable; push "r", "o"; getvariable; push "k"; getmember; setvariable)"},
};

class AS2PathTest : public AS2MemberSitesTest, public ::testing::WithParamInterface<PathAction> {};

TEST_P(AS2PathTest, ThePathDecidesOnEveryRun) {
    const plume::String ownName("o.k");
    // The target gets a member literally called "o.k" as a decoy. A lookup that ignored the path
    // would read kMemberChanged from it, or write 3 into it.
    target->setMember(ownName, plume::ASValue(kMemberChanged));
    plume::ActionBuffer& buffer = load(GetParam().code);
    // The first pass lets the action remember something; the second shows that it still follows
    // the path.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(kMemberFirst, rerun(buffer).toNumber()) << run;
        plume::ASValue own;
        ASSERT_TRUE(target->getNamedMember(ownName, &own));
        EXPECT_EQ(kMemberChanged, own.toNumber()) << run;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, AS2PathTest, ::testing::ValuesIn(kPathActions),
                         [](const ::testing::TestParamInfo<PathAction>& info) { return info.param.name; });

} // namespace
