#pragma once

#include "plume/base/String.h"

#include <cstdint>
#include <cstring>

namespace plume {

// Integer keys: the key's bytes in memory, last to first.
template <class T> struct fixed_size_hash {
    static constexpr uint32_t kMultiplier = 65599;
    int32_t operator()(const T& key) const {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &key, sizeof(T));
        uint32_t h = kStringHashSeed;
        for (size_t i = sizeof(T); i-- > 0;)
            h = h * kMultiplier + bytes[i];
        return int32_t(h);
    }
};

// Case-sensitive strings, hashed on every call.
struct string_hash_functor {
    int32_t operator()(const String& key) const {
        uint32_t h = kStringHashSeed;
        for (int i = key.length() - 1; i >= 0; --i)
            h = (h * 33) ^ uint8_t(key.c_str()[i]);
        return int32_t(h);
    }
};

// Case-insensitive strings: the hash the string keeps.
struct stringi_hash_functor {
    int32_t operator()(const String& key) const { return key.hashNoCase(); }
};

// A pointer to a string as a key, compared without regard to case.
struct StringIPointer {
    const String* text = nullptr;
    bool operator==(const StringIPointer& other) const {
        // The same text in the same case, the usual match, is told without the case-folding compare.
        return text == other.text || *text == *other.text ||
               compareNoCase(text->c_str(), other.text->c_str()) == 0;
    }
};

struct string_pointer_hash_functor {
    int32_t operator()(const StringIPointer& key) const { return key.text->hashNoCase(); }
};

} // namespace plume
