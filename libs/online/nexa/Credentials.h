#pragma once

#include <cstdint>
#include <string>

namespace nexa {

// The credential-type text of an account type as requests send it ("iphone" for the device
// account), or as the account table spells it ("iPhone"); empty for a type outside 0 to 9.
std::string CredentialTypeText(int32_t accountType);
std::string AccountTableText(int32_t accountType);

// "/" + type text + ":" + user name, each URL-encoded; an empty part is left out with the character
// before it.
std::string AccountSegment(const std::string& typeText, const std::string& username);

} // namespace nexa
