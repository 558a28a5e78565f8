#include "support/ProxyEmulator.h"

#include "support/Base64Text.h"
#include "support/NtlmReference.h"

namespace testsupport {
namespace {

constexpr char kGranted[] = "HTTP/1.1 200 Connection established\r\nProxy-Agent: emulator\r\n\r\n";
constexpr size_t kLmOffset = 72;
constexpr size_t kNtOffset = 96;
constexpr size_t kUserOffset = 120;
constexpr size_t kResponseSize = 24;
constexpr size_t kChallengeSize = 8;

std::string demand(const std::string& value, bool close) {
    return "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: " + value + "\r\n" +
           (close ? "Connection: close\r\n" : "") + "Content-Length: 0\r\n\r\n";
}

std::string headerValue(const std::string& request, const std::string& name) {
    const size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos) return "";
    const size_t start = at + name.size() + 4;
    return request.substr(start, request.find("\r\n", start) - start);
}

// The type-2 message: signature, type, empty target name, flags, the challenge, reserved, no info.
std::string challengeMessage() {
    std::string message("NTLMSSP\0", 8);
    message += std::string("\x02\0\0\0", 4) + std::string(8, '\0') + std::string("\x05\x82\x88\xA2", 4);
    message += std::string(ProxyEmulator::kServerChallenge, kChallengeSize) + std::string(16, '\0');
    return message;
}

} // namespace

constexpr char ProxyEmulator::kServerChallenge[];

ProxyEmulator::ProxyEmulator(Demand demand, std::string user, std::string password)
    : demand_(demand), user_(std::move(user)), password_(std::move(password)),
      peer_([this](int connection) { Serve(connection); }) {}

std::vector<ProxyEmulator::Exchange> ProxyEmulator::Exchanges() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return exchanges_;
}

void ProxyEmulator::Serve(int connection) {
    for (;;) {
        Exchange exchange;
        exchange.request = ScriptedPeer::ReadUntil(connection, "\r\n\r\n");
        if (exchange.request.find("\r\n\r\n") == std::string::npos) return;
        exchange.authorization = headerValue(exchange.request, "Proxy-Authorization");
        bool close = false;
        const std::string answer = Answer(exchange, close);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            exchanges_.push_back(exchange);
        }
        ScriptedPeer::Write(connection, answer);
        if (close) {
            ScriptedPeer::EndWriting(connection);
            return;
        }
        if (answer == kGranted) {
            ScriptedPeer::ReadAll(connection);
            return;
        }
    }
}

std::string ProxyEmulator::Answer(Exchange& exchange, bool& close) {
    const std::string& authorization = exchange.authorization;
    switch (demand_) {
    case Demand::None:
        return kGranted;
    case Demand::Basic:
        if (authorization == "Basic " + ToBase64(user_ + ":" + password_)) return kGranted;
        close = true;
        return demand("Basic realm=\"proxy\"", true);
    case Demand::Negotiate:
        return demand("Negotiate", false);
    case Demand::Ntlm:
        break;
    }
    if (authorization.rfind("NTLM ", 0) != 0) return demand("NTLM", false);
    const std::string message = FromBase64(authorization.substr(5));
    exchange.messageSize = message.size();
    if (message.size() > 8 && message[8] == 1) return demand("NTLM " + ToBase64(challengeMessage()), false);
    if (message.size() < kUserOffset) return demand("NTLM", false);
    std::string user;
    for (size_t i = kUserOffset; i + 1 < message.size(); i += 2)
        user.push_back(message[i]);
    const std::string clientChallenge = message.substr(kLmOffset, kChallengeSize);
    const std::string expected =
        NtlmSessionResponse(password_, std::string(kServerChallenge, kChallengeSize), clientChallenge);
    exchange.responseVerified = user == user_ && message.substr(kNtOffset, kResponseSize) == expected;
    return exchange.responseVerified ? kGranted : demand("NTLM", false);
}

} // namespace testsupport
