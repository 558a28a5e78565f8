#pragma once

#include "online/nexa/Twuid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace savemanager {

// One save as the cloud keeps it: every byte of the save file, its owner (whose identifier's bytes
// encipher its blocks) and the storage keys it was stored under, the current one last.
struct CloudSave {
    uint32_t date = 0; // seconds since 1970 at the end of the save
    nexa::TWUID owner;
    std::vector<std::string> fileKeys;
    std::string description;
    std::vector<uint8_t> data;
    bool fromDeviceAccount = false; // listed from the device account
};

using CloudSaveList = std::vector<std::unique_ptr<CloudSave>>;

enum OpCode : int32_t { OP_GET_CLOUD_SAVES = 1, OP_UPLOAD_SAVE_TO_CLOUD = 2, OP_RESTORE_CLOUD_SAVE = 3 };

// Reports the end of an asynchronous cloud operation on the operation's thread: op code, the result
// list (the records a listing made, which the receiver may take; the uploaded save for an upload),
// result code, user data.
using CloudCallback = void (*)(int32_t operation, CloudSaveList* list, int32_t result, void* userData);

} // namespace savemanager
