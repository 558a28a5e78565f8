#pragma once

#include "engine/ui/CurrencyAccount.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace gametest {

// Does to the account what a memory editor does to a game: it sets the balance to two values, keeps
// the words of the object that changed with it, and writes the first of them back as it was under the
// first value. The balance is left at the second value as the account knows it; true when a word
// changed.
inline bool EditCounterInMemory(CurrencyAccount& account, int32_t first, int32_t second) {
    constexpr size_t kWord = sizeof(uint32_t);
    const auto bytes = reinterpret_cast<unsigned char*>(&account);
    account.SetBalance(first);
    const std::vector<unsigned char> before(bytes, bytes + sizeof(CurrencyAccount));
    account.SetBalance(second);
    for (size_t at = 0; at + kWord <= sizeof(CurrencyAccount); at += kWord)
        if (std::memcmp(bytes + at, before.data() + at, kWord) != 0) {
            std::memcpy(bytes + at, before.data() + at, kWord);
            return true;
        }
    return false;
}

} // namespace gametest
