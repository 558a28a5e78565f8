#pragma once

#include <json/value.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace nexa {

// One record of a service's JSON answer and the kind of record it is (0 when built directly).
class BaseJSONServiceResponse {
public:
    explicit BaseJSONServiceResponse(const Json::Value& message, int32_t messageType = 0)
        : message_(message), messageType_(messageType) {}

    Json::Value& GetJSONMessage() { return message_; }
    const Json::Value& GetJSONMessage() const { return message_; }
    int32_t GetMessageType() const { return messageType_; }

private:
    Json::Value message_;
    int32_t messageType_;
};

// Appends one element per member of the answer's root (array elements in order, an object's
// member values). 0, also for an empty answer; -22 for a non-empty answer that is not JSON (or
// nests too deep), which adds nothing.
int32_t ParseResponseList(const char* answer, size_t length, std::vector<BaseJSONServiceResponse>& list,
                          int32_t messageType);

} // namespace nexa
