#pragma once
// The changes of an object's member that a remembered lookup has to see, shared by the tests of both
// script languages: each leaves the member "k" reading kMemberChanged where it read kMemberFirst, the
// object's prototype holding "k" as kMemberChanged too.
#include "plume/FunctionCall.h"
#include "plume/script/ASObject.h"
#include "plume/script/ASProperty.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace plumetest {

constexpr double kMemberFirst = 1.0;
constexpr double kMemberChanged = 2.0;
constexpr int kMembersToGrow = 40; // enough to move the member table

inline void givesMemberChanged(const plume::FunctionCall& call) {
    call.result->setNumber(kMemberChanged);
}

inline plume::ASValue nativeValue(plume::NativeFunction function) {
    plume::ASValue value;
    value.setCppFunction(function);
    return value;
}

// A getter's value arrives read: as the number, not as the property.
inline void expectMemberChanged(const plume::ASValue& value) {
    EXPECT_EQ(plume::ASValue::NUMBER, value.getType());
    EXPECT_EQ(kMemberChanged, value.toNumber());
}

// Gives the object a prototype with "k" and its own "k" over it.
inline void giveMemberOverPrototype(plume::ASObject* object, plume::ASObject* proto) {
    proto->setMember(plume::String("k"), plume::ASValue(kMemberChanged));
    object->setPrototype(proto);
    object->setMember(plume::String("k"), plume::ASValue(kMemberFirst));
}

struct MemberChange {
    const char* name;
    std::function<void(plume::ASObject* object)> change;
};

inline std::vector<MemberChange> memberChanges() {
    const plume::String k("k");
    return {
        {"Reassigned", [k](plume::ASObject* o) { o->setMember(k, plume::ASValue(kMemberChanged)); }},
        {"RemovedShowsThePrototypes", [k](plume::ASObject* o) { o->deleteMember(k); }},
        {"MovedByTheTablesGrowth",
         [k](plume::ASObject* o) {
             for (int i = 0; i < kMembersToGrow; ++i)
                 o->setMember(plume::String(("m" + std::to_string(i)).c_str()), plume::ASValue(i));
             o->setMember(k, plume::ASValue(kMemberChanged));
         }},
        {"ReplacedByAGetter",
         [k](plume::ASObject* o) {
             plume::ASValue getter; // members hold properties unbound
             getter.setProperty(new plume::ASProperty(nativeValue(&givesMemberChanged), plume::ASValue()),
                                nullptr);
             o->setMember(k, getter);
         }},
        {"WrittenInAnotherCase",
         [](plume::ASObject* o) { o->setMember(plume::String("K"), plume::ASValue(kMemberChanged)); }},
        {"RemovedAndAddedInAnotherCase",
         [k](plume::ASObject* o) {
             o->deleteMember(k);
             o->setMember(plume::String("K"), plume::ASValue(kMemberChanged));
         }},
    };
}

inline std::string memberChangeName(const ::testing::TestParamInfo<MemberChange>& info) {
    return info.param.name;
}

} // namespace plumetest
