#pragma once

#include <cstdint>

// The user data handed with an asynchronous operation of the online services: the caller's buffer
// (not owned) and what to run when the operation succeeds. Allocated with GAME_NEW by the caller; the
// completion handler deletes it.
struct OnlineRequestContext {
    explicit OnlineRequestContext(void* requestData) : data(requestData) {}

    void* data;
    void (*onDone)() = nullptr;
};

// Completion of such an operation: runs `onDone` when the error code is 0, then deletes the
// context in every case. The operation code and the response are not looked at.
void OnOnlineRequestDone(int32_t operation, const char* response, int32_t error, void* context);
