#include "TWXPlayer/src/Online/TWXProxy.h"

#include "TWXPlayer/src/Online/CSSLSocket.h"
#include "TWXPlayer/src/Online/Ntlm.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerSocket.h"
#include "TWXPlayer/src/Online/Xhttp.h"

#include "twwebtools/Base64.h"

#include <cstring>
#include <string.h>
#include <strings.h>

namespace {

constexpr int kHttpMajor = 1;
constexpr int kHttpMinor = 1;
constexpr int kStatusGranted = 200;
constexpr int kStatusAuthenticate = 407;
constexpr char kBasic[] = "Basic";
constexpr char kNtlm[] = "NTLM";

// The scheme is the first word of the demand.
bool demandsScheme(const std::string& value, const char* scheme) {
    const size_t end = value.find(' ');
    return strcasecmp(value.substr(0, end).c_str(), scheme) == 0;
}

} // namespace

ProxySettings& ProxySettings::Get() {
    static ProxySettings settings;
    return settings;
}

bool ProxySettings::operator==(const ProxySettings& other) const {
    return enabled == other.enabled && host == other.host && port == other.port &&
           userName == other.userName && password == other.password;
}

TWXProxy::TWXProxy(const char* host, int port, TWXPlayerSocketObserver* observer, bool secure)
    : targetHost_(host ? host : ""), targetPort_(port),
      socket_(CreateClientSocket(host, port, observer, secure)),
      tls_(secure ? static_cast<CSSLSocket*>(socket_.get()) : nullptr) {}

TWXProxy::~TWXProxy() {
    Close();
}

void TWXProxy::Start() {
    socket_->Reset();
    if (!socket_->CreateSocket()) PlayerUtility::Log("TWXProxy::Start{ CreateSocket error!\n}\n");
    const ProxySettings& proxy = ProxySettings::Get();
    if (proxy.enabled) {
        phase_ = PHASE_CONNECTING;
        awaiting_ = false;
        replyLength_ = 0;
        // The proxy refused these very credentials before: they are not sent again.
        refused_ = credentialsRefused_ && proxy == refusedSettings_;
        if (refused_) PlayerUtility::Log("TWXProxy: the proxy refused these credentials before\n");
    }
}

int TWXProxy::Connect(const char* host, int port) {
    const ProxySettings& proxy = ProxySettings::Get();
    if (!proxy.enabled) return socket_->ConnectByName(host, port);
    if (refused_) return 0;
    switch (phase_) {
    case PHASE_CONNECTING:
        if ((tls_ ? tls_->ConnectTunnelByName(proxy.host.c_str(), proxy.port)
                  : socket_->ConnectByName(proxy.host.c_str(), proxy.port)) == 1) {
            phase_ = PHASE_TUNNELLING;
        } else if (socket_->HasError() || socket_->GetConnectState() >= TWXPlayerSocket::CONNECT_DONE) {
            socket_->CreateSocket();
        }
        return 0;
    case PHASE_TUNNELLING:
        if (awaiting_) {
            if (ReadTunnelReply() && ParseHttpTunnelRequest() >= 1) awaiting_ = false;
        } else if (SendHttpTunnelRequest()) {
            awaiting_ = true;
            replyLength_ = 0;
        }
        if (progress_ == AUTH_GRANTED) {
            phase_ = PHASE_TUNNELLED;
            PlayerUtility::Log("Connecting to proxy successfully!\n");
        }
        return 0;
    default:
        // TLS starts inside the tunnel and checks the target's name.
        return tls_ ? tls_->ConnectBySSL() : 1;
    }
}

template <typename Move> int TWXProxy::Transfer(int mode, Move move) {
    const int ready = socket_->Select(mode);
    if (ready == 0) return kNotReady;
    if (ready < 0) return kBroken;
    const int count = move();
    if (count == TWXPlayerSocket::kAgain) return kNotReady;
    return count < 0 ? kBroken : count;
}

int TWXProxy::Send(const char* data, int length) {
    return Transfer(TWXPlayerSocket::SELECT_WRITE, [&] { return socket_->Send(data, length); });
}

int TWXProxy::Recv(char* buffer, int size) {
    return Transfer(TWXPlayerSocket::SELECT_READ, [&] { return socket_->Recv(buffer, size); });
}

void TWXProxy::Close() {
    awaiting_ = false;
    progress_ = AUTH_INITIAL;
    phase_ = PHASE_CONNECTING;
    refused_ = false;
    replyLength_ = 0;
    socket_->CloseSocket();
}

void TWXProxy::Stop() {
    socket_->Stop();
}

bool TWXProxy::HasError() const {
    return refused_ || (socket_ && socket_->HasError());
}

int TWXProxy::GetSendPercentage() const {
    return socket_->GetSendPercentage();
}

void TWXProxy::Refuse(const char* line, bool credentials) {
    PlayerUtility::Log("%s", line);
    refused_ = true;
    if (!credentials) return;
    credentialsRefused_ = true;
    refusedSettings_ = ProxySettings::Get();
}

bool TWXProxy::ReadTunnelReply() {
    const int count = Recv(reply_ + replyLength_, kBufferSize - replyLength_);
    if (count == kNotReady) return false;
    if (count <= 0) {
        Refuse("TWXProxy: the proxy closed the connection before its reply\n", false);
        return false;
    }
    replyLength_ += count;
    reply_[replyLength_] = '\0';
    if (memmem(reply_, size_t(replyLength_), Xhttp::kHeaderEnd, Xhttp::kHeaderEndLength)) return true;
    if (replyLength_ >= kBufferSize) Refuse("TWXProxy: the proxy's reply does not fit its buffer\n", false);
    return false;
}

bool TWXProxy::SendHttpTunnelRequest() {
    std::string address;
    if (!socket_->GetHostAddress(address, targetHost_.c_str())) {
        PlayerUtility::Log("TWXProxy::SendHttpTunnelRequest error: can't translate serverName to ip");
        return false;
    }
    char request[kBufferSize] = {};
    int length = Xhttp::HttpWriteMethod(request, kBufferSize, address.c_str(), targetPort_,
                                        Xhttp::METHOD_CONNECT, kHttpMajor, kHttpMinor);
    auto append = [&](int written) {
        if (written < 0 || length < 0) return false;
        length += written;
        return true;
    };
    if (!append(
            Xhttp::HttpWriteHeader(request + length, kBufferSize - length, "Proxy-Connection", "Keep-Alive")))
        return false;
    if (scheme_ == SCHEME_NTLM && progress_ != AUTH_INITIAL) {
        const ProxySettings& proxy = ProxySettings::Get();
        std::string value;
        const bool negotiating = progress_ == AUTH_NTLM_NEGOTIATE;
        const int built = negotiating
                              ? Ntlm::BuildNtlmMessage(value, kAuthorizationLimit, Ntlm::kNegotiate,
                                                       Ntlm::kNegotiateFlags, "", "", serverChallenge_)
                              : Ntlm::BuildNtlmMessage(value, kAuthorizationLimit, Ntlm::kAuthenticate,
                                                       Ntlm::kAuthenticateFlags, proxy.userName,
                                                       proxy.password, serverChallenge_);
        if (built < 0 && !negotiating) return false;
        if (built >= 0 && !append(Xhttp::HttpWriteHeader(request + length, kBufferSize - length,
                                                         Xhttp::kProxyAuthorization, value.c_str())))
            return false;
    } else if (scheme_ == SCHEME_BASIC) {
        const ProxySettings& proxy = ProxySettings::Get();
        const std::string credentials = proxy.userName + ":" + proxy.password;
        std::string encoded;
        twwt::EncodeBase64(credentials.data(), credentials.size(), encoded);
        const std::string value = "Basic " + encoded;
        if (int(value.size()) >= kAuthorizationLimit) return false;
        if (!append(Xhttp::HttpWriteHeader(request + length, kBufferSize - length, Xhttp::kProxyAuthorization,
                                           value.c_str())))
            return false;
    }
    if (!append(Xhttp::HttpWriteEndOfHeaders(request + length, kBufferSize - length))) return false;
    const int sent = Send(request, length);
    if (sent == kBroken || sent == 0) Refuse("TWXProxy: the tunnel request could not be sent\n", false);
    return sent > 0;
}

void TWXProxy::Reconnect() {
    awaiting_ = false;
    progress_ = AUTH_INITIAL;
    phase_ = PHASE_CONNECTING;
    replyLength_ = 0;
    socket_->CloseSocket();
    Start();
}

int TWXProxy::ParseHttpTunnelRequest() {
    PlayerUtility::Log("ParseHttpTunnelRequest{\n");
    int major = 0, minor = 0, status = 0, contentLength = 0;
    std::string reason, body;
    HttpHeaders headers;
    const int parsed = Xhttp::HttpParseResponse(reply_, replyLength_, major, minor, status, reason, headers,
                                                contentLength, body);
    PlayerUtility::Log(" statusMessage:%s\n", reason.c_str());
    if (parsed < 0) {
        Refuse("TWXProxy: the proxy's reply does not parse\n", false);
        return -1;
    }
    if (status == kStatusGranted) {
        progress_ = AUTH_GRANTED;
        PlayerUtility::Log("ParseHttpTunnelRequest}\n");
        return 1;
    }
    replyContentLength_ = contentLength;
    // Credentials went with this request: Basic ones, or the NTLM answer to the challenge.
    const bool credentialsSent = scheme_ == SCHEME_BASIC || progress_ == AUTH_NTLM_CHALLENGED;
    if (credentialsSent) {
        Refuse("Proxy authenticate failed!\nPlease check your user name or password!\n", true);
        return -1;
    }
    if (status != kStatusAuthenticate || !TakeDemand(headers)) return -1;
    const auto connection = headers.find(Xhttp::kConnection);
    if (connection != headers.end() && connection->second.rfind("close", 0) == 0) Reconnect();
    PlayerUtility::Log("ParseHttpTunnelRequest}\n");
    return 1;
}

bool TWXProxy::TakeDemand(const HttpHeaders& headers) {
    const auto demand = headers.find(Xhttp::kProxyAuthenticate);
    const std::string value = demand == headers.end() ? "" : demand->second;
    if (scheme_ == SCHEME_NONE && demandsScheme(value, kBasic)) {
        // Basic credentials go on a new connection.
        scheme_ = SCHEME_BASIC;
        Reconnect();
        return true;
    }
    if (progress_ == AUTH_INITIAL && strcasecmp(value.c_str(), kNtlm) == 0) {
        scheme_ = SCHEME_NTLM;
        progress_ = AUTH_NTLM_NEGOTIATE;
        PlayerUtility::Log("received NTLM Nego http request!\n");
        return true;
    }
    if (scheme_ == SCHEME_NTLM && progress_ == AUTH_NTLM_NEGOTIATE &&
        Ntlm::ParseNtlmChallenge(value, serverChallenge_) == 1) {
        progress_ = AUTH_NTLM_CHALLENGED;
        PlayerUtility::Log("received Challenge http request!\n");
        return true;
    }
    // No other scheme is given the password (Negotiate, Digest, Bearer), and a refusal is no demand.
    Refuse("Proxy authenticate scheme not supported!\n", false);
    return false;
}
