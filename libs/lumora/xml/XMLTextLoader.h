#pragma once

#include "lumora/io/IReadFile.h"
#include "lumora/xml/IIrrXMLReader.h"

#include <memory>
#include <utility>
#include <vector>

namespace lumora {
namespace io {

// Leaves new elements uninitialised: a loaded text is written whole right after it grows.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) {}
    template <class U> void construct(U* at) { ::new (static_cast<void*>(at)) U; }
    template <class U, class... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

template <class char_type> using XMLText = std::vector<char_type, UninitializedAllocator<char_type>>;

// Reads a whole XML file from its position, detects a UTF-16 or UTF-32 byte-order mark (a UTF-8 mark is
// not one: its bytes stay in the text) and converts one code unit to one character of the reader's type,
// without decoding. A character cut by the end of the file is dropped and the text ends in one zero
// character. False for an unreadable or empty file.
template <class char_type>
bool loadXMLText(IReadFile& file, XMLText<char_type>& text, ETEXT_FORMAT& sourceFormat);

} // namespace io
} // namespace lumora
