#pragma once

#include <cstdint>

namespace plume {

class File;
class MemBuffer;

// A File of the data inflated from a zlib stream that starts at `source`'s position; `source` is not
// owned. Seeking backwards starts inflating again from that start. Closing it leaves the source right
// after the compressed data it used.
File* createInflatingFile(File* source);

// Inflates the zlib block at `source`'s position into `buffer` (room for `size` bytes), reading the source
// a byte at a time so that it stops right after the block. Returns the bytes produced; errors are logged.
// With `inputLimit` at 0 or more, the block lies within that many bytes, which are read in chunks; the
// source then stops anywhere within them.
int32_t inflate_wrapper(File* source, void* buffer, int32_t size, int32_t inputLimit = -1);
// The same into `out`, which grows with what the data gives, up to `size` bytes: a stated size that the
// data does not fill costs nothing. `out`'s size becomes the bytes produced.
int32_t inflateGrowing(File* source, MemBuffer* out, int32_t size, int32_t inputLimit);

} // namespace plume
