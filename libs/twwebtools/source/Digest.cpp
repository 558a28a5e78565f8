/*
 * Computes MD5 as hexadecimal text in one call, and SHA-256 in steps through an OpenSSL context.
 * The steps go Init, any number of Update calls, then Final; another Init starts a new digest.
 */
#include "twwebtools/Digest.h"

#include "HexDigits.h"

#include <openssl/evp.h>

namespace twwt {

bool Md5ToHex(const void* bytes, size_t count, char* output) {
    if (!bytes || count == 0 || !output) return false;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes, count, digest, &size, EVP_md5(), nullptr) != 1) return false;
    // MD5's 16 bytes fill 32 characters and no terminator is written, so the output needs room for
    // 32.
    for (unsigned int i = 0; i < size; ++i) {
        output[2 * i] = hex::High(digest[i]);
        output[2 * i + 1] = hex::Low(digest[i]);
    }
    return true;
}

struct Sha256::Context {
    // May be null when the allocation fails; Init, Update and Final then return false.
    EVP_MD_CTX* digest = EVP_MD_CTX_new();
};

Sha256::Sha256() : context_(new Context) {}

Sha256::~Sha256() {
    EVP_MD_CTX_free(context_->digest);
    delete context_;
}

bool Sha256::Init() {
    return context_->digest && EVP_DigestInit_ex(context_->digest, EVP_sha256(), nullptr) == 1;
}

bool Sha256::Update(const void* bytes, size_t count) {
    return context_->digest && EVP_DigestUpdate(context_->digest, bytes, count) == 1;
}

bool Sha256::Final(uint8_t (&digest)[kDigestSize]) {
    return context_->digest && EVP_DigestFinal_ex(context_->digest, digest, nullptr) == 1;
}

} // namespace twwt
