#pragma once

#include "plume/base/String.h"

namespace plume {

// Ids under which objects answer the members every display object has.
enum StandardMemberId {
    MEMBER_LENGTH = 48,
    MEMBER_PROTOTYPE = 49,
};

// The id of a standard member name (exact, case-sensitive), or -1; the table is built on first use.
// The text keeps its id: a name is looked up once.
int lookUpStandardMemberId(const String& name);
inline int getStandardMemberId(const String& name) {
    const int kept = name.keptMemberId();
    return kept != String::kMemberIdUnknown ? kept : lookUpStandardMemberId(name);
}
void buildStandardMembers();
void clearStandardMembers();

} // namespace plume
