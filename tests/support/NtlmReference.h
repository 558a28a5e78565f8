#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// MD4 (RFC 1320) and single-block DES encryption (FIPS 46-3), written here so that the client's
// NTLM answers are checked against code of their own.
std::string Md4(const std::string& bytes);
std::string DesEncrypt(const std::string& key8, const std::string& block8);
// The NTLMv1 response with extended session security: DES of MD5(server + client challenge)'s first
// 8 bytes under each 7-byte third of the zero-padded MD4 hash of the password in 16-bit units.
std::string NtlmSessionResponse(const std::string& password, const std::string& serverChallenge,
                                const std::string& clientChallenge);

} // namespace testsupport
