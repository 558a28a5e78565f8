#pragma once

#include <json/value.h>

#include <string>

namespace nexa {

// The configuration endpoint ("host:port", the setting FABLEMOOR_CONFIG_ADDRESS; empty by default:
// the client stays offline). Every request to it goes over verified HTTPS. A setting in another form
// (a URL, say) is logged once and gives the empty address.
std::string ConfigAddress();

// The configuration answer as a JSON object, read with the client's nesting limit; false, logged,
// for one that is not.
bool ReadConfigurationAnswer(const std::string& body, Json::Value& root);

// The host and port of the configuration answer's "vessary" member, whatever scheme it writes
// before them ("http://" on the service): the locator is reached over verified HTTPS only. Empty
// when the text names no plain host and port.
std::string LocatorHostOf(const std::string& vessary);

} // namespace nexa
