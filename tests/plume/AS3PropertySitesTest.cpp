// A multiname remembers where its last property read found a plain object's member, and a call of a
// byte-code method takes its arguments where they lie: every change that could make the long way
// answer otherwise must be seen on the next run of the same method.
#include "AS3Fixture.h"
#include "MemberChanges.h"

#include <ostream>
#include <string>

namespace {

using plumetest::kMemberChanged;
using plumetest::kMemberFirst;

// The arguments a native was called with, first to last.
std::vector<double>& nativeArguments() {
    static std::vector<double> seen;
    return seen;
}

void recordsArguments(const plume::FunctionCall& call) {
    for (int i = 0; i < call.nargs; ++i)
        nativeArguments().push_back(call.arg(i).toNumber());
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
        plumetest::giveMemberOverPrototype(self.get(), proto.get());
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

class AS3MemberChangeTest : public AS3PropertySitesTest,
                            public ::testing::WithParamInterface<plumetest::MemberChange> {};

TEST_P(AS3MemberChangeTest, GetPropertySeesTheChange) {
    EXPECT_EQ(kMemberFirst, run(0, self.get()).toNumber());
    GetParam().change(self.get());
    plumetest::expectMemberChanged(run(0, self.get()));
}

INSTANTIATE_TEST_SUITE_P(Changes, AS3MemberChangeTest, ::testing::ValuesIn(plumetest::memberChanges()),
                         plumetest::memberChangeName);

TEST_F(AS3PropertySitesTest, GetPropertyOfAnotherObjectGivesThatObjectsMember) {
    EXPECT_EQ(kMemberFirst, run(0, self.get()).toNumber());
    plume::smart_ptr<plume::ASObject> other(made());
    other->setMember(plume::String("k"), plume::ASValue(kMemberChanged));
    EXPECT_EQ(kMemberChanged, run(0, other.get()).toNumber());
}

TEST_F(AS3PropertySitesTest, ANativeRegisteredLaterComesBeforeTheMember) {
    EXPECT_EQ(kMemberFirst, run(0, self.get()).toNumber());
    plume::registerNative("k", &plumetest::givesMemberChanged);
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
    self->setMember(plume::String("f"), plumetest::nativeValue(&recordsArguments));
    run(1, self.get());
    EXPECT_EQ((std::vector<double>{3, 4}), nativeArguments());
}

// A byte-code method's locals laid over its caller's stack: what each local starts as, and the caller's
// values below the call, whatever room the callee's locals take.
struct LaidOutCall {
    const char* name;
    const char* callee; // method f's header options and body
    const char* caller; // the lines before `callproperty f N` and after it
    int arguments;
    const char* after;
    plume::ASValue expected;
};

void PrintTo(const LaidOutCall& c, std::ostream* out) {
    *out << c.name;
}

std::string laidOutBlock(const LaidOutCall& c) {
    return std::string("method f ") + c.callee + "\nend\nmethod caller locals=1\n" + c.caller +
           "callproperty f " + std::to_string(c.arguments) + "\n" + c.after +
           "\nreturnvalue\nend\nmethod entry locals=1\nreturnvoid\nend\nscript init=entry\nend\n";
}

const LaidOutCall kLaidOutCalls[] = {
    // The slots above the arguments held numbers that were popped.
    {"ALocalPastTheArgumentsStartsUndefined", "params=* locals=3\ngetlocal_2\nreturnvalue",
     "pushbyte 9\npushbyte 9\npushbyte 9\npop\npop\npop\ngetlocal_0\npushbyte 3\n", 1, "", plume::ASValue()},
    {"AnArgumentPastTheParametersIsNoLocal", "params=* locals=3\ngetlocal_2\nreturnvalue",
     "getlocal_0\npushbyte 3\npushbyte 4\n", 2, "", plume::ASValue()},
    {"ALeftOutParameterTakesItsDefault", "params=*,* optional=int:5 locals=3\ngetlocal_2\nreturnvalue",
     "getlocal_0\npushbyte 3\n", 1, "", plume::ASValue(5)},
    {"TheCallersValuesSurviveLocalsPastItsStack", "params=* locals=40\ngetlocal_1\nreturnvalue",
     "pushbyte 8\ngetlocal_0\npushbyte 3\n", 1, "subtract", plume::ASValue(8 - 3)},
    {"ALocalPastTheCallersStackIsWritable",
     "params=* locals=40\npushbyte 6\nsetlocal 39\ngetlocal 39\ngetlocal_1\nadd\nreturnvalue",
     "getlocal_0\npushbyte 3\n", 1, "", plume::ASValue(6 + 3)},
};

class AS3LaidOutCallTest : public plumetest::AS3Test, public ::testing::WithParamInterface<LaidOutCall> {};

TEST_P(AS3LaidOutCallTest, TheCalleeStartsWithItsOwnLocals) {
    plume::abc_def* block = read(laidOutBlock(GetParam()));
    ASSERT_TRUE(block);
    plume::smart_ptr<plume::ASObject> self(new plume::ASObject(player.get()));
    self->setMember(plume::String("f"),
                    plume::ASValue(static_cast<plume::ASObject*>(block->methods[0].get())));
    for (int run = 0; run < 2; ++run) // the second through the member's site
        EXPECT_EQ(GetParam().expected, call(block->methods[1].get(), self.get())) << run;
}

INSTANTIATE_TEST_SUITE_P(Calls, AS3LaidOutCallTest, ::testing::ValuesIn(kLaidOutCalls),
                         [](const ::testing::TestParamInfo<LaidOutCall>& info) { return info.param.name; });

} // namespace
