#pragma once

#include "plume/ASValue.h"

#include <string>

namespace testsupport {

// The value at a dotted path of members and array indexes ("packages.0.uid"); undefined where the
// path leads to nothing.
plume::ASValue scriptMember(const plume::ASValue& holder, const std::string& path);
// Whether the last member of the path is set at all (a member left out is not).
bool hasScriptMember(const plume::ASValue& holder, const std::string& path);
// A value's text as a string (numbers converted).
std::string scriptText(const plume::ASValue& value);
// The element count of the array at the path.
int scriptLength(const plume::ASValue& holder, const std::string& path);

} // namespace testsupport
