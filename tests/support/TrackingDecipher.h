#pragma once

#include <string>

namespace testsupport {

// What the promotion redirect server does with a tracking link's "data": percent-decodes it, reads
// the Base64 and deciphers single DES (ECB, PKCS#7) with the key's first 8 bytes. Empty when any
// step fails.
std::string decipherTrackingData(const std::string& percentEncoded, const std::string& key = "Hx7dNu==");

// The value of a field of a "key=value&..." text, or empty.
std::string fieldOf(const std::string& record, const std::string& key);

} // namespace testsupport
