#pragma once

#include "zel/core/ZelAlloc.h"

#include <vector>

namespace zel {

// A vector whose storage goes through the engine's allocation hook (a failure throws std::bad_alloc).
template <typename T> using ZelVector = std::vector<T, ZelStlAllocator<T>>;

} // namespace zel
