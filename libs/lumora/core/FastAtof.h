#pragma once

namespace lumora {
namespace core {

// Parses one decimal number at text (optional '-', digits, and only after a '.' digits and an optional
// lower-case 'e' exponent), in no locale. Always writes out (0 when there is no number) and answers the
// position behind the characters it consumed; it skips nothing before the number.
const char* fast_atof_move(const char* text, float& out);

} // namespace core
} // namespace lumora
