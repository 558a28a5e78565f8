#pragma once

namespace plume {

class String;

// Ids under which objects answer the members every display object has.
enum StandardMemberId {
    MEMBER_LENGTH = 48,
    MEMBER_PROTOTYPE = 49,
};

// The id of a standard member name (exact, case-sensitive), or -1; the table is built on first use.
int getStandardMemberId(const String& name);
void buildStandardMembers();
void clearStandardMembers();

} // namespace plume
