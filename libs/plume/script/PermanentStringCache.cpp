/*
 * Keeps one owned copy per distinct text and hands out pointers to it, which clear makes invalid.
 */
#include "plume/script/PermanentStringCache.h"

namespace plume {

const String* PermanentStringCache::get(const String& text) {
    if (text.isPermanent()) return &text;
    PermanentString* found = nullptr;
    if (table_.get(Key{&text}, &found)) return found;
    found = new (allocate(sizeof(PermanentString))) PermanentString(text);
    // The stored key points at the copy, not at the caller's text, which may be gone before the
    // next lookup.
    table_.add(Key{found}, found);
    return found;
}

void PermanentStringCache::clear() {
    for (auto& entry : table_) {
        entry.value->~PermanentString();
        deallocate(entry.value, sizeof(PermanentString));
    }
    table_.clear();
}

PermanentStringCache& processStrings() {
    static PermanentStringCache cache;
    return cache;
}

} // namespace plume
