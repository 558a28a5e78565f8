#pragma once

#include "twf/event/ByteStream.h"
#include "twf/event/CoreEvent.h"

namespace twf {

// Writes and reads framework records as little-endian bytes: the header, then the type's fields,
// positions as fractions of the window. Types 100, 101, 200-205, 211-213 and 215-217 are handled.
class EventSerializer {
public:
    virtual ~EventSerializer() = default;

    static bool handles(uint16_t type);

    // False, and nothing written, for a type it does not handle (or, for positions, without an
    // application to measure the window).
    bool serialize(ByteStream& out, const CoreEvent& event) const;
    // The filled slot, or null for a type it does not handle or bytes that end too soon; the read
    // position is then left where it was.
    CoreEvent* deserialize(ByteStream& in, CoreEvent::DataType& slot) const;
};

} // namespace twf
