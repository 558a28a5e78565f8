#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// The gzip stream (RFC 1952, zlib's own encoder) of `decodedSize` zero bytes: a small answer that
// unpacks to a large one.
std::string GzipOfZeros(size_t decodedSize);

} // namespace testsupport
