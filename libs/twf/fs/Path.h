#pragma once

#include <cstddef>
#include <initializer_list>

namespace twf {

// Path text is 8-bit with "/" as separator, kept in buffers of this size.
constexpr size_t kMaxPath = 1024;

// Joins the parts (null and empty ones skipped) with single separators and drops one trailing "/".
// False, with an empty output, when the result does not fit `size` bytes with its terminator.
bool joinPath(char* out, size_t size, std::initializer_list<const char*> parts);

// Removes "." and empty components and resolves ".." where it can; an empty path gives ".". Returns
// the bytes the result needs with its terminator; the output (which may be null) gets the result
// when it fits, else the empty text.
size_t normalizePath(char* out, size_t size, const char* path);

} // namespace twf
