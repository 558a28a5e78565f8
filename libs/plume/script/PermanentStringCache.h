#pragma once

#include "plume/base/Hash.h"
#include "plume/base/String.h"

namespace plume {

// Interned copies of strings, looked up by exact content; they live until the cache is cleared.
class PermanentStringCache {
public:
    PermanentStringCache() = default;
    PermanentStringCache(const PermanentStringCache&) = delete;
    PermanentStringCache& operator=(const PermanentStringCache&) = delete;
    ~PermanentStringCache() { clear(); }

    // The permanent copy of a text (the text itself when it already is permanent).
    const String* get(const String& text);
    void clear();
    int size() const { return table_.size(); }

private:
    struct Key {
        const String* text;
        bool operator==(const Key& other) const { return *text == *other.text; }
    };
    struct KeyHash {
        int32_t operator()(const Key& key) const { return key.text->hashNoCase(); }
    };

    hash<Key, PermanentString*, KeyHash> table_;
};

// The process-wide cache: names when no Player is reachable and the host's natives.
PermanentStringCache& processStrings();

} // namespace plume
