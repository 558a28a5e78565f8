#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The BSD socket calls of the portal's player-client socket, IPv4 only. Each failure leaves its error
// number in errno.
namespace twlive::socketcalls {

constexpr size_t kInterfaceListBytes = 4000; // one request lists the interfaces
constexpr size_t kMaxLocalHostName = 255;
constexpr char kLoopbackAddress[] = "127.0.0.1";
constexpr char kBroadcastAddress[] = "255.255.255.255";

// The dotted address of the last IPv4 interface that is up and not the loopback; false, with the
// address untouched, when the interfaces cannot be listed.
bool localInterfaceAddress(std::string& address);
// The device's host name, at most kMaxLocalHostName characters.
std::string localHostName();
// The first IPv4 address of the device's host name; none when it does not resolve.
std::optional<std::string> localHostAddress();

// The descriptor of an accepted connection with its peer's dotted address and port; -1 on failure.
int acceptPeer(int descriptor, std::string& address, int32_t& port);
// Binds to the first port from `port` on that can be bound (any address without one); -1 when the
// address is no dotted IPv4 address or no later port can be bound.
int32_t bindFrom(int descriptor, const char* address, int32_t port);
int32_t localPort(int descriptor);

bool parseDotted(const std::string& text, uint8_t address[4]);
// One datagram to a dotted address; -1 (with EINVAL) when the address is not one.
ssize_t sendDatagram(int descriptor, const char* data, size_t length, const std::string& address,
                     int32_t port);
// One datagram from any sender; the sender's dotted address and port when asked for.
ssize_t receiveDatagram(int descriptor, char* buffer, size_t size, std::string* address, int32_t* port);

} // namespace twlive::socketcalls
