#pragma once

#include "online/nexa/AsyncCallback.h"

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nexa {

class BaseJSONServiceResponse;

// One asynchronous call on its way to its thread: the parameters by key (texts, integers, flags;
// the caller's locations as addresses), the caller's result list and field map where the operation
// has them.
struct AsyncRequest {
    AsyncRequest(int32_t operation, AsyncCallback callback, void* userData)
        : userData(userData), callback(callback), operation(operation), parameters(Json::objectValue) {}

    void SetLocation(const char* key, const void* location) {
        parameters[key] = Json::UInt64(reinterpret_cast<uintptr_t>(location));
    }
    template <typename T> T* Location(const char* key) const {
        return reinterpret_cast<T*>(uintptr_t(parameters[key].asUInt64()));
    }

    void* userData;
    AsyncCallback callback;
    int32_t operation;
    Json::Value parameters;
    std::vector<BaseJSONServiceResponse>* resultList = nullptr;
    std::map<std::string, std::string>* fieldMap = nullptr;
};

// The name of the thread an operation runs on ("PutData Thread", ...); empty for a code this client
// does not offer.
const char* OperationThreadName(int32_t operation);

} // namespace nexa
