#include "support/ProxyEmulator.h"

#include "support/Base64Text.h"
#include "support/NtlmReference.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr char kGranted[] = "HTTP/1.1 200 Connection established\r\nProxy-Agent: emulator\r\n\r\n";
constexpr char kBareGrant[] = "HTTP/1.1 200 Connection established\r\n\r\n";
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

// The port of "CONNECT address:port HTTP/1.1".
int targetPort(const std::string& request) {
    const size_t colon = request.find(':');
    return colon == std::string::npos ? 0 : std::atoi(request.c_str() + colon + 1);
}

// Bytes either way until one side closes.
void relay(int client, int target) {
    char piece[4096];
    for (;;) {
        pollfd both[2] = {{client, POLLIN, 0}, {target, POLLIN, 0}};
        if (poll(both, 2, -1) <= 0) return;
        for (int side = 0; side < 2; ++side) {
            if (!(both[side].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t count = recv(both[side].fd, piece, sizeof piece, 0);
            if (count <= 0) return;
            ScriptedPeer::Write(both[1 - side].fd, std::string(piece, size_t(count)));
        }
    }
}

} // namespace

constexpr char ProxyEmulator::kServerChallenge[];

void ProxyEmulator::Relay(int connection, const std::string& request) {
    const int target = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(targetPort(request)));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (target >= 0 && connect(target, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        relay(connection, target);
    else
        ScriptedPeer::ReadAll(connection);
    if (target >= 0) close(target);
}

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
        if (answer == kGranted || answer == kBareGrant) {
            Relay(connection, exchange.request);
            return;
        }
    }
}

std::string ProxyEmulator::Answer(Exchange& exchange, bool& close) {
    const std::string& authorization = exchange.authorization;
    switch (demand_) {
    case Demand::None:
        return kGranted;
    case Demand::BareGrant:
        return kBareGrant;
    case Demand::Digest:
        return demand("Digest realm=\"proxy\", nonce=\"abc\"", false);
    case Demand::Bearer:
        return demand("Bearer realm=\"proxy\"", false);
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
