#pragma once

#include "plume/ASValue.h"
#include "plume/base/Hash.h"

namespace plume {

// An object's members: permanent names, compared without regard to case, to values.
class MemberTable : public hash<StringIPointer, ASValue, string_pointer_hash_functor>, public Allocated {};

} // namespace plume
