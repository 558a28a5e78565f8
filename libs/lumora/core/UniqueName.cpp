/*
 * Finds a free name by asking the caller's test about one candidate after another, and makes
 * random text from the C library's generator.
 */
#include "lumora/core/UniqueName.h"

#include <cstdlib>

namespace lumora {
namespace core {
namespace detail {

std::string createUniqueName(const std::string& base, const std::function<bool(const std::string&)>& isTaken,
                             size_t maxLength) {
    if (!isTaken(base)) return base;
    if (base.size() >= maxLength) return std::string();
    std::string name = base + 'A';
    while (isTaken(name)) {
        if (name.back() != 'Z') {
            ++name.back();
            continue;
        }
        if (name.size() >= maxLength) return std::string();
        name += 'A';
        // The old last letter turns from Z to A and the carry moves left: xZ becomes xAA, xAZ
        // becomes xBAA.
        for (size_t i = name.size() - 2; i >= base.size(); --i) {
            if (name[i] != 'Z') {
                ++name[i];
                break;
            }
            name[i] = 'A';
            // With an empty base, i >= 0 holds for every unsigned i, so this break ends the loop
            // before i wraps.
            if (i == base.size()) break;
        }
    }
    return name;
}

} // namespace detail
std::string randomString(size_t length) {
    static constexpr char kCharacters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // Leaves out the closing NUL, which gives 62 characters.
    constexpr int kCharacterCount = sizeof(kCharacters) - 1;
    std::string text(length, '0');
    for (char& c : text)
        c = kCharacters[std::rand() % kCharacterCount];
    return text;
}

} // namespace core
} // namespace lumora
