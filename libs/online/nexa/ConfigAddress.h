#pragma once

#include <string>

namespace nexa {

// The configuration endpoint ("host:port", the setting FABLEMOOR_CONFIG_ADDRESS; empty by default:
// the client stays offline). Every request to it goes over verified HTTPS.
std::string ConfigAddress();

// The host and port of the configuration answer's "vessary" member, whatever scheme it writes
// before them ("http://" on the service): the locator is reached over verified HTTPS only. Empty
// when the text names no plain host and port.
std::string LocatorHostOf(const std::string& vessary);

} // namespace nexa
