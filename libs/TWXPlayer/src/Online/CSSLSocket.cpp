#include "TWXPlayer/src/Online/CSSLSocket.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/SSLConnectUtility.h"

#include "twwebtools/TwWebTools.h"

#include <arpa/inet.h>
#include <csignal>
#include <mutex>
#include <openssl/err.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <pthread.h>
#include <strings.h>
#include <sys/socket.h>

namespace {

constexpr size_t kErrorText = 256;

bool wantsAgain(int error) {
    return error == SSL_ERROR_WANT_READ || error == SSL_ERROR_WANT_WRITE;
}

std::string lastOpenSslError() {
    char text[kErrorText] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    return text;
}

std::string oneLine(X509_NAME* name) {
    BIO* out = BIO_new(BIO_s_mem());
    if (!out) return "";
    X509_NAME_print_ex(out, name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB & ~XN_FLAG_DUMP_UNKNOWN_FIELDS);
    char* data = nullptr;
    const long size = BIO_get_mem_data(out, &data);
    std::string text(data ? data : "", size_t(size > 0 ? size : 0));
    BIO_free(out);
    return text;
}

// A write to a peer that has gone raises SIGPIPE, which would end the process: the calling thread
// holds it back and takes it while TLS writes.
class PipeSignalHold {
public:
    PipeSignalHold() {
        sigemptyset(&pipe_);
        sigaddset(&pipe_, SIGPIPE);
        sigset_t pending;
        sigpending(&pending);
        wasPending_ = sigismember(&pending, SIGPIPE) == 1;
        pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    }
    ~PipeSignalHold() {
        sigset_t pending;
        sigpending(&pending);
        if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
            const timespec none{};
            sigtimedwait(&pipe_, nullptr, &none);
        }
        pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
    }
    PipeSignalHold(const PipeSignalHold&) = delete;
    PipeSignalHold& operator=(const PipeSignalHold&) = delete;

private:
    sigset_t pipe_;
    sigset_t previous_;
    bool wasPending_ = false;
};

bool isDotted(const std::string& host) {
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1;
}

} // namespace

CSSLSocket::CSSLSocket(const char* host, int port, TWXPlayerSocketObserver* observer)
    : TWXPlayerSocket(host, port == kPlainPort ? kSecurePort : port, observer),
      inner_(new CIPhoneSocket(host, port_, observer)) {}

CSSLSocket::~CSSLSocket() {
    CloseSocket();
}

bool CSSLSocket::IsHandshaking() const {
    return worker_ && worker_->GetState() == SSLConnectUtility::HANDSHAKE_RUNNING;
}

bool CSSLSocket::HasError() const {
    return failed_ || inner_->HasError();
}

int CSSLSocket::CreateSocket() {
    static std::once_flag initialised;
    std::call_once(initialised, [] { OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS, nullptr); });
    CloseSocket();
    failed_ = false;
    ready_ = false;
    return inner_->CreateSocket();
}

template <typename InnerConnect> int CSSLSocket::ConnectThen(InnerConnect innerConnect) {
    if (!connected_) {
        if (innerConnect() != 1) return 0;
        connected_ = true;
    }
    return failed_ ? 0 : ConnectBySSL();
}

int CSSLSocket::Connect() {
    return ConnectThen([this] { return inner_->Connect(); });
}

int CSSLSocket::ConnectByName(const char* host, int port) {
    if (host && strcasecmp(host, host_.c_str()) != 0) SetHost(host);
    if (port) SetPort(port);
    return ConnectThen([this] { return inner_->ConnectByName(host_.c_str(), port_); });
}

int CSSLSocket::ConnectTunnelByName(const char* proxyHost, int proxyPort) {
    if (connected_ || inner_->ConnectByName(proxyHost, proxyPort) != 1) return 0;
    connected_ = true;
    tunnelling_ = true;
    return 1;
}

int CSSLSocket::ConnectTo(const char* address, int port) {
    return ConnectThen([this, address, port] { return inner_->ConnectTo(address, port); });
}

int CSSLSocket::FailWith(const char* format, const char* detail) {
    failed_ = true;
    PlayerUtility::Log(format, detail);
    return 0;
}

int CSSLSocket::ConnectBySSL() {
    if (IsPlain()) return 1;
    if (worker_) {
        switch (worker_->GetState()) {
        case SSLConnectUtility::HANDSHAKE_RUNNING:
            if (PlayerUtility::GetTimeMs() - worker_->GetStartMs() < kHandshakeLimitMs) return 0;
            PlayerUtility::Log("CSSLSocket::ConnectBySSL timeout\n");
            failed_ = true;
            return 0;
        case SSLConnectUtility::HANDSHAKE_FAILED:
            failed_ = true;
            PlayerUtility::Log("CSSLSocket::ConnectBySSL connect failed socketerror:%d\n",
                               inner_->GetLastError());
            return 0;
        case SSLConnectUtility::HANDSHAKE_DONE:
            worker_.reset();
            return VerifyPeer();
        default:
            return 0;
        }
    }
    return ready_ ? 0 : StartHandshake();
}

int CSSLSocket::StartHandshake() {
    tunnelling_ = false;
    context_ = SSL_CTX_new(TLS_client_method());
    if (!context_)
        return FailWith("CSSLSocket::ConnectBySSL SSL_CTX_new error:%s\n", lastOpenSslError().c_str());
    SSL_CTX_set_options(context_, SSL_OP_IGNORE_UNEXPECTED_EOF);
    const std::string roots = twwt::TwWebTools::GetTrustedCertificatesFile();
    if (roots.empty() ? SSL_CTX_set_default_verify_paths(context_) != 1
                      : SSL_CTX_load_verify_locations(context_, roots.c_str(), nullptr) != 1)
        PlayerUtility::Log("CSSLSocket::ConnectBySSL trust roots error:%s\n", lastOpenSslError().c_str());
    connection_ = SSL_new(context_);
    if (!connection_)
        return FailWith("CSSLSocket::ConnectBySSL SSL_new error:%s\n", lastOpenSslError().c_str());
    if (SSL_set_fd(connection_, inner_->GetDescriptor()) != 1)
        return FailWith("CSSLSocket::ConnectBySSL SSL_set_fd error:%s\n", lastOpenSslError().c_str());
    // The verdict is read after the handshake, so a refused peer gets its own line.
    SSL_set_verify(connection_, SSL_VERIFY_NONE, nullptr);
    X509_VERIFY_PARAM* checks = SSL_get0_param(connection_);
    X509_VERIFY_PARAM_set_hostflags(checks, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if (isDotted(host_)) {
        X509_VERIFY_PARAM_set1_ip_asc(checks, host_.c_str());
    } else {
        X509_VERIFY_PARAM_set1_host(checks, host_.c_str(), 0);
        SSL_set_tlsext_host_name(connection_, host_.c_str());
    }
    if (RAND_status() != 1) RAND_poll();
    worker_.reset(new SSLConnectUtility(connection_));
    if (worker_->Start() != 0) {
        worker_.reset();
        return FailWith("CSSLSocket::ConnectBySSL %s\n", "handshake thread error");
    }
    return 0;
}

int CSSLSocket::VerifyPeer() {
    X509* peer = SSL_get1_peer_certificate(connection_);
    if (!peer || SSL_get_verify_result(connection_) != X509_V_OK) {
        const std::string subject = peer ? oneLine(X509_get_subject_name(peer)) : "";
        const std::string issuer = peer ? oneLine(X509_get_issuer_name(peer)) : "";
        X509_free(peer);
        PlayerUtility::Log("Cert info:\nSubject:\n%s\nissuer:\n%s\n", subject.c_str(), issuer.c_str());
        PlayerUtility::Log(
            "CSSLSocket::ConnectBySSL connect error, please add trust root CA.(like 'CAFilePath: "
            "Path/TarnwickCA.pem' in oconf.bar)\n");
        failed_ = true;
        return 0;
    }
    X509_free(peer);
    // A peer that sends a record a byte at a time must not hold the caller's update in a read.
    if (!inner_->SetNonBlocking()) return FailWith("CSSLSocket::ConnectBySSL %s\n", "no non-blocking mode");
    PlayerUtility::Log("CSSLSocket::ConnectBySSL connect success\n");
    ready_ = true;
    return 1;
}

void CSSLSocket::EndWorker() {
    if (!worker_) return;
    // A blocked handshake returns once its descriptor is shut down.
    if (worker_->GetState() == SSLConnectUtility::HANDSHAKE_RUNNING && inner_->GetDescriptor() >= 0)
        shutdown(inner_->GetDescriptor(), SHUT_RDWR);
    worker_->Stop();
    worker_.reset();
}

int CSSLSocket::Reset() {
    // The inner reset closes the descriptor, which would leave a handshake blocked on it for good.
    EndTls();
    return inner_->Reset();
}

void CSSLSocket::EndTls() {
    connected_ = false;
    tunnelling_ = false;
    ready_ = false;
    EndWorker();
    if (connection_) {
        PipeSignalHold hold;
        // A handshake that never finished has nothing to close.
        if (SSL_is_init_finished(connection_)) SSL_shutdown(connection_);
        SSL_free(connection_);
        connection_ = nullptr;
    }
    if (context_) {
        SSL_CTX_free(context_);
        context_ = nullptr;
    }
}

int CSSLSocket::CloseSocket() {
    EndTls();
    return inner_->CloseSocket();
}

int CSSLSocket::Send(const char* data, int length) {
    if (IsPlain() || tunnelling_) return inner_->Send(data, length);
    PipeSignalHold hold;
    const int count = connection_ ? SSL_write(connection_, data, length) : -1;
    PlayerUtility::Log("CSSLSocket::Send() [%d] time %d sent %d\n", inner_->GetDescriptor(),
                       int32_t(PlayerUtility::GetTimeMs()), length);
    // Written again with the same bytes once the descriptor takes them.
    if (count <= 0 && connection_ && wantsAgain(SSL_get_error(connection_, count))) return kAgain;
    return count;
}

int CSSLSocket::Recv(char* buffer, int size) {
    if (IsPlain() || tunnelling_) return inner_->Recv(buffer, size);
    if (!connection_) return -1;
    const int count = SSL_read(connection_, buffer, size);
    if (count > 0) return count;
    const int error = SSL_get_error(connection_, count);
    // A record that has not wholly come yet: the descriptor does not block, so neither does this.
    if (wantsAgain(error)) return kAgain;
    if (error == SSL_ERROR_ZERO_RETURN) return 0;
    PlayerUtility::Log("CSSLSocket::Recv() error [%d]\n", error);
    return -1;
}

int CSSLSocket::Select(int mode) {
    // Bytes already deciphered wait in the TLS connection, not in the descriptor.
    if (mode == SELECT_READ && connection_ && !IsPlain() && SSL_pending(connection_) > 0) return 1;
    return inner_->Select(mode);
}

void CSSLSocket::Stop() {
    EndWorker();
    inner_->Stop();
}

TWXPlayerSocket* CreateClientSocket(const char* host, int port, TWXPlayerSocketObserver* observer,
                                    bool secure) {
    if (secure) return new CSSLSocket(host, port, observer);
    return new CIPhoneSocket(host, port, observer);
}
