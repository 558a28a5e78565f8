#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace twf {

using StopCheck = std::function<bool()>;

// A TCP listener on 127.0.0.1; port 0 picks a free one. Returns -1 on failure.
int listenLoopback(uint16_t port);
uint16_t boundPort(int socket);

// Waits in short polls until `socket` is readable; false on stop or after `timeoutMs`.
bool waitReadable(int socket, const StopCheck& stopping, int timeoutMs);

// Accepts one connection within `timeoutMs`; -1 on stop, timeout or failure.
int acceptWithin(int listener, const StopCheck& stopping, int timeoutMs);

bool sendAll(int socket, const char* data, size_t size);
inline bool sendAll(int socket, const std::string& text) {
    return sendAll(socket, text.data(), text.size());
}

void closeSocket(int* socket);

} // namespace twf
