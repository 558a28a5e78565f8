/*
 * Closes an online operation's context; the buffer behind data is left to the caller.
 */
#include "core/ids/OnlineRequestContext.h"

void OnOnlineRequestDone(int32_t operation, const char* response, int32_t error, void* context) {
    auto* request = static_cast<OnlineRequestContext*>(context);
    if (!request) return;
    if (error == 0 && request->onDone) request->onDone();
    delete request;
}
