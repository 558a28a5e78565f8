#pragma once

#include <json/value.h>

#include <cstddef>

namespace nexa {

// Parses an answer into the value; false (the value null) for text that is not JSON or nests deeper
// than the client's threads' small stacks allow.
bool ParseJsonText(const char* text, size_t length, Json::Value& value);

} // namespace nexa
