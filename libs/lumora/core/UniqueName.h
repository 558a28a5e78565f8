#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace lumora {
namespace core {
namespace detail {

// A name that isTaken refuses: the base itself, else the base with a suffix of capital letters tried
// as A … Z, AA … AZ, BAA …: when the last letter is Z one more letter is appended and the carry runs
// left through the suffix. Empty when the candidate would pass maxLength characters.
std::string createUniqueName(const std::string& base, const std::function<bool(const std::string&)>& isTaken,
                             size_t maxLength);

} // namespace detail

// n characters, each a digit or an ASCII letter picked with rand.
std::string randomString(size_t length);

} // namespace core
} // namespace lumora
