// A lookup action remembers where it found a plain object's member; every change that could make the
// long lookup answer otherwise must be seen on the next run of the same buffer.
#include "AS2Fixture.h"

#include "plume/script/ASProperty.h"

#include <functional>
#include <string>

namespace {

constexpr double kFirst = 1.0;
constexpr double kChanged = 2.0;
constexpr int kGrowth = 40; // members enough to move the table

void givesChanged(const plume::FunctionCall& call) {
    call.result->setNumber(kChanged);
}

// A getter's value arrives read: as the number, not as the property.
void expectChanged(const plume::ASValue& value) {
    EXPECT_EQ(plume::ASValue::NUMBER, value.getType());
    EXPECT_EQ(kChanged, value.toNumber());
}

plume::ASValue native(plume::NativeFunction function) {
    plume::ASValue value;
    value.setCppFunction(function);
    return value;
}

// A member that reads through a getter giving kChanged (stored unbound, as members are).
plume::ASValue getterProperty() {
    plume::ASValue value;
    value.setProperty(new plume::ASProperty(native(&givesChanged), plume::ASValue()), nullptr);
    return value;
}

class AS2MemberSitesTest : public plumetest::AS2Test {
protected:
    AS2MemberSitesTest() {
        // Both objects' prototype has the member too, hidden by their own.
        proto->setMember(plume::String("k"), plume::ASValue(kChanged));
        object->setPrototype(proto.get());
        target->setPrototype(proto.get());
        object->setMember(plume::String("k"), plume::ASValue(kFirst));
        target->setMember(plume::String("o"), plume::ASValue(object.get()));
        target->setMember(plume::String("k"), plume::ASValue(kFirst));
    }
    // Runs the buffer again and reads what it left in "r".
    plume::ASValue rerun(plume::ActionBuffer& buffer, const plume::WithStack& with = plume::WithStack()) {
        buffer.execute(&env, 0, buffer.size(), nullptr, with, false);
        return variable("r");
    }
    plume::ASObject* made() { return new plume::ASObject(player.get()); }

    plume::smart_ptr<plume::ASObject> proto{made()};
    plume::smart_ptr<plume::ASObject> object{made()};
};

using Change = std::function<void(plume::ASObject* object, plumetest::AS2Test& test)>;

struct MemberChange {
    const char* name;
    Change change;
};

const MemberChange kMemberChanges[] = {
    {"Reassigned", [](plume::ASObject* o,
                      plumetest::AS2Test&) { o->setMember(plume::String("k"), plume::ASValue(kChanged)); }},
    {"RemovedShowsThePrototypes",
     [](plume::ASObject* o, plumetest::AS2Test&) { o->deleteMember(plume::String("k")); }},
    {"MovedByTheTablesGrowth",
     [](plume::ASObject* o, plumetest::AS2Test&) {
         for (int i = 0; i < kGrowth; ++i)
             o->setMember(plume::String(("m" + std::to_string(i)).c_str()), plume::ASValue(i));
         o->setMember(plume::String("k"), plume::ASValue(kChanged));
     }},
    {"ReplacedByAGetter",
     [](plume::ASObject* o, plumetest::AS2Test&) { o->setMember(plume::String("k"), getterProperty()); }},
    {"WrittenInAnotherCase",
     [](plume::ASObject* o, plumetest::AS2Test&) {
         o->setMember(plume::String("K"), plume::ASValue(kChanged));
     }},
    {"RemovedAndAddedInAnotherCase",
     [](plume::ASObject* o, plumetest::AS2Test&) {
         o->deleteMember(plume::String("k"));
         o->setMember(plume::String("K"), plume::ASValue(kChanged));
     }},
};

class AS2MemberChangeTest : public AS2MemberSitesTest, public ::testing::WithParamInterface<MemberChange> {};

TEST_P(AS2MemberChangeTest, GetMemberSeesTheChange) {
    plume::ActionBuffer& buffer = load(R"(push "r", "o"; getvariable; push "K"; getmember; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    GetParam().change(object.get(), *this);
    expectChanged(rerun(buffer));
}

TEST_P(AS2MemberChangeTest, GetVariableOfTheTargetSeesTheChange) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    GetParam().change(target.get(), *this);
    expectChanged(rerun(buffer));
}

INSTANTIATE_TEST_SUITE_P(Changes, AS2MemberChangeTest, ::testing::ValuesIn(kMemberChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AS2MemberSitesTest, GetMemberOfAnotherObjectAtTheSameActionGivesThatObjectsMember) {
    plume::ActionBuffer& buffer = load(R"(push "r", "o"; getvariable; push "k"; getmember; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    plume::ASObject* other = made();
    other->setMember(plume::String("k"), plume::ASValue(kChanged));
    target->setMember(plume::String("o"), plume::ASValue(other));
    EXPECT_EQ(kChanged, rerun(buffer).toNumber());
}

TEST_F(AS2MemberSitesTest, ANativeRegisteredLaterComesBeforeTheMember) {
    plume::ActionBuffer& buffer = load(R"(push "r", "o"; getvariable; push "k"; getmember; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    plume::registerNative("k", &givesChanged);
    EXPECT_TRUE(rerun(buffer).isFunction());
}

TEST_F(AS2MemberSitesTest, CallMethodCallsTheMethodTheObjectHasNow) {
    object->setMember(plume::String("m"), native(&plumetest::seenNative));
    plume::ActionBuffer& buffer = load(R"(push "r", 0, "o"; getvariable; push "m"; callmethod; setvariable)");
    rerun(buffer);
    EXPECT_EQ(1u, plumetest::seenCalls().size());
    object->setMember(plume::String("m"), native(&givesChanged));
    EXPECT_EQ(kChanged, rerun(buffer).toNumber());
    EXPECT_EQ(1u, plumetest::seenCalls().size());
}

// Where a variable is looked up before the target: the with blocks and the locals.
TEST_F(AS2MemberSitesTest, GetVariableFindsAWithBlocksMemberFirst) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    plume::WithStack with;
    with.push_back(plume::WithStackEntry{plume::smart_ptr<plume::ASObject>(made()), buffer.size() + 1});
    with.back().object->setMember(plume::String("k"), plume::ASValue(kChanged));
    EXPECT_EQ(kChanged, rerun(buffer, with).toNumber());
}

TEST_F(AS2MemberSitesTest, GetVariableFindsALocalFirst) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    env.addLocal(plume::String("k"), plume::ASValue(kChanged));
    env.addLocal(plume::String("r"), plume::ASValue());
    rerun(buffer);
    EXPECT_EQ(kChanged, env.localFrames().back().value.toNumber());
}

TEST_F(AS2MemberSitesTest, GetVariableReadsTheNewTarget) {
    plume::ActionBuffer& buffer = load(R"(push "r", "k"; getvariable; setvariable)");
    EXPECT_EQ(kFirst, rerun(buffer).toNumber());
    plume::smart_ptr<plume::ASObject> other(made());
    other->setMember(plume::String("k"), plume::ASValue(kChanged));
    env.setTarget(other.get());
    EXPECT_EQ(kChanged, rerun(buffer).toNumber());
}

TEST_F(AS2MemberSitesTest, SetVariableKeepsAMemberMadeReadOnly) {
    plume::ActionBuffer& buffer = load(R"(push "k", "v"; getvariable; setvariable)");
    target->setMember(plume::String("v"), plume::ASValue(kChanged));
    rerun(buffer);
    EXPECT_EQ(kChanged, variable("k").toNumber());
    target->changeMemberFlags(plume::String("k"), plume::ASValue::READ_ONLY, 0);
    target->setMember(plume::String("v"), plume::ASValue(kFirst));
    rerun(buffer);
    EXPECT_EQ(kChanged, variable("k").toNumber());
}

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

} // namespace
