#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <cstring>

// The IPv4 socket address of four address bytes (network order) and a port, as the sockets connect,
// bind and send to it.
inline sockaddr_in SocketAddressOf(const uint8_t address[4], int port) {
    sockaddr_in socketAddress{};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_port = htons(uint16_t(port));
    std::memcpy(&socketAddress.sin_addr, address, sizeof socketAddress.sin_addr);
    return socketAddress;
}
