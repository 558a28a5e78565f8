#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Reading a network interface's link-level (MAC) address, and how it can fail.
enum class LinkAddressError {
    None,
    NoInterfaceIndex, // the interface has no index
    FirstQuery,       // the system could not be asked
    NoMemory,         // no room for the system's answer
    SecondQuery,      // the system did not answer with the address
};

struct LinkAddress {
    LinkAddressError error = LinkAddressError::None;
    uint8_t bytes[6] = {};
};

// The line the device prints for an error ("Error: if_nametoindex error", ...); empty for None.
const char* linkAddressErrorText(LinkAddressError error);

// Whether this is the first time this process meets the error on the interface: a missing interface is
// the same news each time it is read, and said once.
bool isFirstLinkAddressError(const char* interfaceName, LinkAddressError error);

// Six upper-case hex pairs with colons ("0A:1B:2C:3D:4E:5F").
std::string linkAddressText(const LinkAddress& address);

// The address of the named interface ("en0" on the device). A test may put its own reader in place
// (null puts the system's back); each reader starts with no error met.
using LinkAddressReader = LinkAddress (*)(const char* interfaceName);
LinkAddress readLinkAddress(const char* interfaceName);
void setLinkAddressReader(LinkAddressReader reader);

} // namespace platform
