#pragma once

#include <cstdint>

namespace zel {

class StreamCursorInterface;

// Whether the header packets of the Ogg Vorbis stream at the cursor's position can be handed to the
// library, which sizes its tables from them as they stand, in ints: false for a comment header whose
// lengths pass the end of its packet, or a codebook whose lookup table would take more than
// `tableBytes`. Headers that cannot be read are left to the library, which fails on them itself. The
// cursor is put back where it was.
bool VorbisHeadersFit(StreamCursorInterface* cursor, int64_t tableBytes);

} // namespace zel
