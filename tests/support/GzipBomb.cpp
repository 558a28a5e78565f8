/*
 * Compresses a run of zeros chunk by chunk, reusing one zero buffer, so the decoded data is never
 * held whole.
 */
#include "support/GzipBomb.h"

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace testsupport {
namespace {

constexpr int kGzipWindowBits = 15 + 16; // the largest window, with the gzip wrapper
constexpr int kMemoryLevel = 8;
constexpr size_t kZeroChunk = 1 << 20;

} // namespace

std::string GzipOfZeros(size_t decodedSize) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kGzipWindowBits, kMemoryLevel,
                     Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("no deflate stream");
    const std::vector<unsigned char> zeros(kZeroChunk, 0);
    std::vector<unsigned char> out(kZeroChunk);
    std::string packed;
    size_t left = decodedSize;
    int result = Z_OK;
    do {
        const size_t take = left < kZeroChunk ? left : kZeroChunk;
        left -= take;
        stream.next_in = const_cast<unsigned char*>(zeros.data());
        stream.avail_in = unsigned(take);
        // The last chunk carries Z_FINISH: 2.5 MiB goes in as 1, 1 and 0.5 MiB. A size of 0
        // finishes in the first pass with no input.
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer may mean that more is pending, so deflate is called again until it
        // leaves room.
        do {
            stream.next_out = out.data();
            stream.avail_out = unsigned(out.size());
            result = deflate(&stream, flush);
            packed.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    } while (result != Z_STREAM_END);
    deflateEnd(&stream);
    return packed;
}

} // namespace testsupport
