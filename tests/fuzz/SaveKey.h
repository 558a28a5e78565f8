#pragma once

#include <cstdint>

namespace fuzzsupport {

// The user key the save-file seeds are enciphered with and the save-file target reads with.
constexpr uint8_t kSaveKey[16] = {'f', 'u', 'z', 'z', 'i', 'n', 'g', 's',
                                  'a', 'v', 'e', 'f', 'i', 'l', 'e', 's'};

} // namespace fuzzsupport
