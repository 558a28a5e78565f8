/*
 * Reads out a stored answer; a header pointer is valid only until the response's fields change or
 * it goes.
 */
#include "twwebtools/UrlResponse.h"

namespace twwt {

bool UrlResponse::GetData(const void*& data, size_t& size) const {
    return body_.GetData(data, size);
}

const char* UrlResponse::GetHeaderField(const char* name) const {
    if (!name) return nullptr;
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : it->second.c_str();
}

} // namespace twwt
