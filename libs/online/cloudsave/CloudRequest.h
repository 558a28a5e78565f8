#pragma once

#include "online/cloudsave/CloudSave.h"

#include <cstdint>
#include <memory>
#include <string>

namespace savemanager {

// One asynchronous cloud operation: what its thread works on (copies of the caller's data) and whom
// it reports to.
struct AsyncRequest {
    AsyncRequest(int32_t operation, CloudCallback callback, void* userData)
        : userData(userData), callback(callback), operation(operation) {}

    void* userData;
    CloudCallback callback;
    int32_t operation;
    CloudSaveList list;
    int32_t count = 0;
    std::string saveName;            // restore
    std::unique_ptr<CloudSave> save; // upload and restore
};

} // namespace savemanager
