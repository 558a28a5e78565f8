// A multiname remembers where its last property read found a plain object's member, and a call of a
// byte-code method takes its arguments where they lie: every change that could make the long way
// answer otherwise must be seen on the next run of the same method.
#include "AS3Fixture.h"

#include "plume/script/ASObject.h"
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

// The arguments a native was called with, first to last.
std::vector<double>& nativeArguments() {
    static std::vector<double> seen;
    return seen;
}

void recordsArguments(const plume::FunctionCall& call) {
    for (int i = 0; i < call.nargs; ++i)
        nativeArguments().push_back(call.arg(i).toNumber());
}

plume::ASValue native(plume::NativeFunction function) {
    plume::ASValue value;
    value.setCppFunction(function);
    return value;
}

// Method 0 reads this.k, method 1 gives this.f(3, 4), method 2 gives its first argument less its second.
const char* const kMethods = "method read locals=1\ngetlocal_0\ngetproperty k\nreturnvalue\nend\n"
                             "method call locals=1\ngetlocal_0\npushbyte 3\npushbyte 4\ncallproperty f 2\n"
                             "returnvalue\nend\n"
                             "method difference params=*,* locals=3\ngetlocal_1\ngetlocal_2\nsubtract\n"
                             "returnvalue\nend\n"
                             "method entry locals=1\nreturnvoid\nend\nscript init=entry\nend\n";

class AS3PropertySitesTest : public plumetest::AS3Test {
protected:
    AS3PropertySitesTest() {
        block = read(kMethods);
        // The prototype has the member too, hidden by the object's own.
        proto->setMember(plume::String("k"), plume::ASValue(kChanged));
        self->setPrototype(proto.get());
        self->setMember(plume::String("k"), plume::ASValue(kFirst));
    }
    ~AS3PropertySitesTest() override { nativeArguments().clear(); }
    plume::ASValue run(int method, plume::ASObject* receiver) {
        return block ? call(block->methods[method].get(), receiver) : plume::ASValue();
    }
    plume::ASObject* made() { return new plume::ASObject(player.get()); }

    plume::abc_def* block = nullptr;
    plume::smart_ptr<plume::ASObject> proto{made()};
    plume::smart_ptr<plume::ASObject> self{made()};
};

struct MemberChange {
    const char* name;
    std::function<void(plume::ASObject* object)> change;
};

const MemberChange kMemberChanges[] = {
    {"Reassigned", [](plume::ASObject* o) { o->setMember(plume::String("k"), plume::ASValue(kChanged)); }},
    {"RemovedShowsThePrototypes", [](plume::ASObject* o) { o->deleteMember(plume::String("k")); }},
    {"MovedByTheTablesGrowth",
     [](plume::ASObject* o) {
         for (int i = 0; i < kGrowth; ++i)
             o->setMember(plume::String(("m" + std::to_string(i)).c_str()), plume::ASValue(i));
         o->setMember(plume::String("k"), plume::ASValue(kChanged));
     }},
    {"ReplacedByAGetter",
     [](plume::ASObject* o) {
         plume::ASValue property;
         property.setProperty(new plume::ASProperty(native(&givesChanged), plume::ASValue()), nullptr);
         o->setMember(plume::String("k"), property);
     }},
};

class AS3MemberChangeTest : public AS3PropertySitesTest,
                            public ::testing::WithParamInterface<MemberChange> {};

TEST_P(AS3MemberChangeTest, GetPropertySeesTheChange) {
    EXPECT_EQ(kFirst, run(0, self.get()).toNumber());
    GetParam().change(self.get());
    const plume::ASValue changed = run(0, self.get());
    EXPECT_EQ(plume::ASValue::NUMBER, changed.getType()); // a getter's value arrives read
    EXPECT_EQ(kChanged, changed.toNumber());
}

INSTANTIATE_TEST_SUITE_P(Changes, AS3MemberChangeTest, ::testing::ValuesIn(kMemberChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AS3PropertySitesTest, GetPropertyOfAnotherObjectGivesThatObjectsMember) {
    EXPECT_EQ(kFirst, run(0, self.get()).toNumber());
    plume::smart_ptr<plume::ASObject> other(made());
    other->setMember(plume::String("k"), plume::ASValue(kChanged));
    EXPECT_EQ(kChanged, run(0, other.get()).toNumber());
}

TEST_F(AS3PropertySitesTest, ANativeRegisteredLaterComesBeforeTheMember) {
    EXPECT_EQ(kFirst, run(0, self.get()).toNumber());
    plume::registerNative("k", &givesChanged);
    EXPECT_TRUE(run(0, self.get()).isFunction());
}

TEST_F(AS3PropertySitesTest, AMethodOfTheByteCodeGetsItsArgumentsInOrder) {
    ASSERT_TRUE(block);
    self->setMember(plume::String("f"),
                    plume::ASValue(static_cast<plume::ASObject*>(block->methods[2].get())));
    EXPECT_EQ(3 - 4, run(1, self.get()).toNumber());
    EXPECT_EQ(3 - 4, run(1, self.get()).toNumber());
}

TEST_F(AS3PropertySitesTest, ACallAfterTheMethodBecameANativeCallsTheNative) {
    ASSERT_TRUE(block);
    self->setMember(plume::String("f"),
                    plume::ASValue(static_cast<plume::ASObject*>(block->methods[2].get())));
    run(1, self.get());
    self->setMember(plume::String("f"), native(&recordsArguments));
    run(1, self.get());
    EXPECT_EQ((std::vector<double>{3, 4}), nativeArguments());
}

} // namespace
