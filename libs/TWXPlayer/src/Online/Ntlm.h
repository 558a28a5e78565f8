#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The NTLM messages of a proxy's authentication: NTLMv1 with extended session security.
namespace Ntlm {

constexpr int kNegotiate = 1;
constexpr int kChallenge = 2;
constexpr int kAuthenticate = 3;
constexpr uint32_t kNegotiateFlags = 0xA2088207u;
constexpr uint32_t kAuthenticateFlags = 0xA2888205u;
constexpr size_t kChallengeSize = 8;
constexpr size_t kResponseSize = 24;
constexpr int kMessageLimit = 512;

// Each byte as one little-endian 16-bit unit.
std::vector<uint8_t> ToUnicodeLE(const std::string& text);
// "NTLM " and the Base64 of the message into the output; its length, or -1 when it would not fit
// the size with its terminator or no random challenge could be drawn.
int BuildNtlmMessage(std::string& output, int size, int type, uint32_t flags, const std::string& userName,
                     const std::string& password, const uint8_t (&serverChallenge)[kChallengeSize]);
// The LM response (client challenge and zeros) and the NT response of the password.
bool ComputeNtlmResponses(const uint8_t (&serverChallenge)[kChallengeSize], const std::string& password,
                          uint8_t (&lmResponse)[kResponseSize], uint8_t (&ntResponse)[kResponseSize]);
// The server challenge of a "NTLM ..." demand; 1, or -1 for another text or one too long.
int ParseNtlmChallenge(const std::string& value, uint8_t (&serverChallenge)[kChallengeSize]);

} // namespace Ntlm
