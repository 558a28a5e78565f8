#pragma once

#include "twwebtools/MutableData.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace twwt {

// The answer of a connection's last transfer: status, header fields (names compared exactly) and the
// body kept in memory (empty when the body went to a file).
class UrlResponse {
public:
    int32_t GetResponseCode() const { return code_; }
    bool IsSuccess() const { return success_; }
    // False when there is no body buffer.
    bool GetData(const void*& data, size_t& size) const;
    // The value of the field of exactly that name, or null.
    const char* GetHeaderField(const char* name) const;

private:
    friend class UrlConnection;

    int32_t code_ = 0;
    bool success_ = false;
    std::map<std::string, std::string> fields_;
    static constexpr size_t kBodyGranule = 16;
    MutableData body_{kBodyGranule};
};

} // namespace twwt
