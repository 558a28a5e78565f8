#include "TWXPlayer/src/Online/TWXProxy.h"

#include "TWXPlayer/src/Online/CSSLSocket.h"
#include "TWXPlayer/src/Online/Ntlm.h"
#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/TWXPlayerSocket.h"
#include "TWXPlayer/src/Online/Xhttp.h"

#include "twwebtools/Base64.h"

#include <cstring>
#include <strings.h>

namespace {

constexpr int kHttpMajor = 1;
constexpr int kHttpMinor = 1;
constexpr int kStatusGranted = 200;
constexpr char kBasic[] = "Basic";
constexpr char kNtlm[] = "NTLM";

// The scheme is the first word of the demand.
bool demandsBasic(const std::string& value) {
    const size_t end = value.find(' ');
    return strcasecmp(value.substr(0, end).c_str(), kBasic) == 0;
}

} // namespace

ProxySettings& ProxySettings::Get() {
    static ProxySettings settings;
    return settings;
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
    if (ProxySettings::Get().enabled) {
        phase_ = PHASE_CONNECTING;
        awaiting_ = false;
    }
}

int TWXProxy::Connect(const char* host, int port) {
    const ProxySettings& proxy = ProxySettings::Get();
    if (!proxy.enabled) return socket_->ConnectByName(host, port);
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
        if (refused_) return 0;
        if (awaiting_) {
            if (ReadTunnelReply() && ParseHttpTunnelRequest() >= 1) awaiting_ = false;
        } else if (SendHttpTunnelRequest()) {
            awaiting_ = true;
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

int TWXProxy::Send(const char* data, int length) {
    if (socket_->Select(TWXPlayerSocket::SELECT_WRITE) == 0) return -1;
    return socket_->Send(data, length);
}

int TWXProxy::Recv(char* buffer, int size) {
    if (socket_->Select(TWXPlayerSocket::SELECT_READ) == 0) return -1;
    return socket_->Recv(buffer, size);
}

void TWXProxy::Close() {
    awaiting_ = false;
    progress_ = AUTH_INITIAL;
    phase_ = PHASE_CONNECTING;
    refused_ = false;
    socket_->CloseSocket();
}

void TWXProxy::Stop() {
    socket_->Stop();
}

bool TWXProxy::HasError() const {
    return socket_ && socket_->HasError();
}

int TWXProxy::GetSendPercentage() const {
    return socket_->GetSendPercentage();
}

bool TWXProxy::ReadTunnelReply() {
    const int count = Recv(reply_, kBufferSize);
    replyLength_ = count > 0 ? count : 0;
    reply_[replyLength_] = '\0';
    return count != -1;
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
    return Send(request, length) > 0;
}

void TWXProxy::Reconnect() {
    ReadTunnelReply();
    awaiting_ = false;
    progress_ = AUTH_INITIAL;
    phase_ = PHASE_CONNECTING;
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
    if (parsed < 0) return -1;
    if (status == kStatusGranted) {
        progress_ = AUTH_GRANTED;
        PlayerUtility::Log("ParseHttpTunnelRequest}\n");
        return 1;
    }
    int result = 1;
    if (progress_ == AUTH_NTLM_CHALLENGED) {
        PlayerUtility::Log("Proxy authenticate failed!\nPlease check your user name or password!\n");
        refused_ = true;
        result = -1;
    }
    if (headers.count(Xhttp::kContentLength))
        replyContentLength_ = Xhttp::ParseLength(headers[Xhttp::kContentLength]);
    const auto connection = headers.find(Xhttp::kConnection);
    const bool closing = connection != headers.end() && connection->second.rfind("close", 0) == 0;
    const auto demand = headers.find(Xhttp::kProxyAuthenticate);
    if (!refused_ && demand != headers.end()) {
        if (scheme_ == SCHEME_NONE && demandsBasic(demand->second)) {
            scheme_ = SCHEME_BASIC;
            Reconnect();
            PlayerUtility::Log("ParseHttpTunnelRequest}\n");
            return result;
        }
        if (strcasecmp(demand->second.c_str(), kNtlm) == 0) {
            scheme_ = SCHEME_NTLM;
            progress_ = AUTH_NTLM_NEGOTIATE;
            PlayerUtility::Log("received NTLM Nego http request!\n");
        } else if (scheme_ == SCHEME_NTLM &&
                   Ntlm::ParseNtlmChallenge(demand->second, serverChallenge_) == 1) {
            progress_ = AUTH_NTLM_CHALLENGED;
            PlayerUtility::Log("received Challenge http request!\n");
        } else {
            // No other scheme is given the password.
            PlayerUtility::Log("Proxy authenticate scheme not supported!\n");
            refused_ = true;
            result = -1;
        }
    }
    if (closing) Reconnect();
    PlayerUtility::Log("ParseHttpTunnelRequest}\n");
    return result;
}
