#include "platform/dynamic/CurlFunctions.h"

#include "platform/device/Device.h"

namespace platform {
namespace {

bool loadCurl(CurlFunctions& curl) {
    if (!loadFunctionTable(kCurlLibrary, curl)) return false;
    // Not safe beside running transfers: done here, before the first caller gets the table.
    const CURLcode code = curl.curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code == CURLE_OK) return true;
    log("Cannot set up %s: %s\n", kCurlLibrary, curl.curl_easy_strerror(code));
    return false;
}

} // namespace

const CurlFunctions* curlFunctions() {
    static CurlFunctions table;
    static const bool loaded = loadCurl(table);
    return loaded ? &table : nullptr;
}

} // namespace platform
