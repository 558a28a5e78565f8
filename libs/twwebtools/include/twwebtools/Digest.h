#pragma once

#include <cstddef>
#include <cstdint>

namespace twwt {

// The MD5 digest (RFC 1321) of the bytes as 32 upper-case hexadecimal characters, without a
// terminator; false for no bytes, a count of 0 or no output.
bool Md5ToHex(const void* bytes, size_t count, char* output);

// A SHA-256 context: Init, then Update any number of times, then Final into 32 bytes.
class Sha256 {
public:
    static constexpr size_t kDigestSize = 32;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    bool Init();
    bool Update(const void* bytes, size_t count);
    bool Final(uint8_t (&digest)[kDigestSize]);

private:
    struct Context;
    Context* context_;
};

} // namespace twwt
