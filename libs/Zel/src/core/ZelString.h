#pragma once

#include "zel/core/ZelAlloc.h"

#include <string>

namespace zel {

using ZelString = std::basic_string<char, std::char_traits<char>, ZelStlAllocator<char>>;

} // namespace zel
