/*
 * Builds the paths a pack passes through and hashes a file's content. Without an Fs instance both
 * paths become relative to the working directory. FileSha256 streams the file in blocks, so its
 * memory use does not grow with the pack.
 */
#include "engine/pack/PackFiles.h"

#include "twf/fs/Fs.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

constexpr size_t kReadBlock = 4096;

// Callers append "../" directly, so the reported path has to end with a separator.
std::string documentsPath() {
    const twf::Fs* fs = twf::Fs::get();
    return fs ? fs->getDocumentsPath() : "";
}

} // namespace

std::string GetPackFilePath(const std::string& name) {
    return documentsPath() + "../Library/Caches/" + name + ".pack";
}

std::string GetPackTempPath(const std::string& name) {
    return documentsPath() + "../tmp/" + name + ".tmp";
}

std::string FileSha256(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> digest(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!file || !digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) return "";
    unsigned char block[kReadBlock];
    size_t count = 0;
    while ((count = std::fread(block, 1, sizeof(block), file.get())) > 0)
        EVP_DigestUpdate(digest.get(), block, count);
    // fread returns 0 at the end and on an error alike; without this test a half-read file would
    // yield the hash of its first part.
    if (std::ferror(file.get())) return "";
    unsigned char hash[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(digest.get(), hash, &length);
    static const char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // The high four bits come first: the byte 0x3F gives "3F".
        text += kDigits[hash[i] >> 4];
        text += kDigits[hash[i] & 0xF];
    }
    return text;
}
