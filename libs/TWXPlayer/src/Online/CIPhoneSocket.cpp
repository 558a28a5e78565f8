/*
 * Wraps one IPv4 socket descriptor with creation, polled connecting, stream and datagram transfer,
 * and address queries. A create call comes first; after that a connect function is called
 * repeatedly: the first call starts a non-blocking attempt and later ones check it through Select,
 * until one returns 1 or connectState_ shows failure. Connecting, failing and closing share
 * descriptor_, connectState_ and lastError_, the last holding the errno of a failed system call.
 * Return conventions differ: creating and connecting give 1 for success, whereas Listen and
 * SetBroadcast give 0.
 */
#include "TWXPlayer/src/Online/CIPhoneSocket.h"

#include "TWXPlayer/src/Online/PlayerUtility.h"
#include "TWXPlayer/src/Online/SockUtility.h"
#include "TWXPlayer/src/Online/SocketAddress.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr char kLoopbackAddress[] = "127.0.0.1";
constexpr char kBroadcastAddress[] = "255.255.255.255";
constexpr int kLastPort = 65535;

bool parseDotted(const char* text, uint8_t address[4]) {
    in_addr parsed{};
    if (!text || inet_pton(AF_INET, text, &parsed) != 1) return false;
    std::memcpy(address, &parsed, sizeof parsed);
    return true;
}

std::string dotted(const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

// Reads the flags first and changes one bit, so the descriptor's other status flags survive.
bool setBlocking(int descriptor, bool blocking) {
    const int flags = fcntl(descriptor, F_GETFL, 0);
    if (flags < 0) return false;
    return fcntl(descriptor, F_SETFL, blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK) == 0;
}

} // namespace

CIPhoneSocket::CIPhoneSocket(const char* host, int port, TWXPlayerSocketObserver* observer)
    : TWXPlayerSocket(host, port, observer) {}

CIPhoneSocket::~CIPhoneSocket() {
    CloseSocket();
}

// Walks the interfaces that are up and keeps the last IPv4 address other than 127.0.0.1. When
// there is none the call still returns 1 and `address` is unchanged.
int CIPhoneSocket::GetLocalAddress(std::string& address) {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) return 0;
    for (const ifaddrs* at = interfaces; at; at = at->ifa_next) {
        // An interface may come without an address, so the pointer is tested before its family is
        // read.
        if (!at->ifa_addr || at->ifa_addr->sa_family != AF_INET || !(at->ifa_flags & IFF_UP)) continue;
        const std::string text = dotted(reinterpret_cast<const sockaddr_in*>(at->ifa_addr)->sin_addr);
        if (text != kLoopbackAddress) address = text;
    }
    freeifaddrs(interfaces);
    return 1;
}

const HostCacheEntry* CIPhoneSocket::GetHostByName(const char* name) {
    return SockUtility::GetHostByName(name);
}

int CIPhoneSocket::GetHostAddress(std::string& address, const char* name) {
    const HostCacheEntry* entry = GetHostByName(name);
    if (!entry) return 0;
    in_addr raw{};
    std::memcpy(&raw, entry->address, sizeof raw);
    address = dotted(raw);
    return 1;
}

int CIPhoneSocket::GetHostName(std::string& name) {
    // The extra zeroed byte keeps the text terminated even when the name fills the length given to
    // gethostname.
    char text[kMaxLocalHostName + 1] = {};
    gethostname(text, kMaxLocalHostName);
    name = text;
    return 0;
}

int CIPhoneSocket::CreateKind(int type, int protocol, int kind) {
    // Closing first keeps a repeated create from leaking the previous descriptor.
    CloseSocket();
    // The close-on-exec flag keeps the descriptor out of programs started by exec.
    descriptor_ = socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    lastError_ = errno;
    if (descriptor_ < 0) return 0;
    kind_ = kind;
    return 1;
}

// Passes kind_ back in, so the recorded kind stays as it was. Unlike the other create functions,
// it marks the socket failed when creation fails.
int CIPhoneSocket::CreateSocket() {
    if (CreateKind(SOCK_STREAM, 0, kind_)) return 1;
    PlayerUtility::Log("CWin32Socket::CreateSocket() error [%d] \n", lastError_);
    m_state = STATE_FAILED;
    return 0;
}

int CIPhoneSocket::CreateTCPSocket() {
    return CreateKind(SOCK_STREAM, IPPROTO_TCP, KIND_STREAM);
}

int CIPhoneSocket::CreateUDPSocket() {
    return CreateKind(SOCK_DGRAM, IPPROTO_UDP, KIND_DATAGRAM);
}

// A datagram ICMP socket rather than a raw one, which on Linux needs elevated privileges; the
// system may still refuse it.
int CIPhoneSocket::CreateICMPSocket() {
    return CreateKind(SOCK_DGRAM, IPPROTO_ICMP, KIND_DATAGRAM);
}

int CIPhoneSocket::GetLastError() {
    return lastError_;
}

int CIPhoneSocket::SetNonBlocking() {
    if (descriptor_ >= 0 && setBlocking(descriptor_, false)) return 1;
    // errno is saved first because the logging and closing that follow may change it.
    lastError_ = errno;
    PlayerUtility::Log("CIPhoneSocket::SetNonBlocking() err = %d \n", lastError_);
    CloseSocket();
    m_state = STATE_FAILED;
    return 0;
}

// Returns 0 so that callers can return its result directly. Since 0 also means still pending,
// connectState_ is what tells the two apart; once it is CONNECT_FAILED the connect functions do no
// more.
int CIPhoneSocket::FailConnect() {
    CloseSocket();
    m_state = STATE_FAILED;
    connectState_ = CONNECT_FAILED;
    return 0;
}

// Starts the attempt and returns 0 even if the connection completes at once; success is reported
// by AwaitConnect on a later call.
int CIPhoneSocket::ConnectAddress(const uint8_t address[4], int port, const ConnectMessages& messages) {
    if (descriptor_ < 0 || !setBlocking(descriptor_, false)) {
        lastError_ = errno;
        PlayerUtility::Log(messages.unblock);
        return FailConnect();
    }
    const sockaddr_in target = SocketAddressOf(address, port);
    // On a non-blocking socket EINPROGRESS is the normal answer: the handshake goes on in the
    // background.
    if (connect(descriptor_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        lastError_ = errno;
        PlayerUtility::Log(messages.refused, lastError_);
        return FailConnect();
    }
    connectState_ = CONNECT_PENDING;
    connectStartMs_ = PlayerUtility::GetTimeMs();
    return 0;
}

// One step of the wait, without blocking: 0 while undecided, 1 when connected, and FailConnect on
// an error or, when `timed`, after kConnectLimitMs.
int CIPhoneSocket::AwaitConnect(bool timed) {
    const int ready = Select(SELECT_WRITE);
    if (ready < 0) return FailConnect();
    if (ready == 0) {
        if (timed && PlayerUtility::GetTimeMs() - connectStartMs_ >= kConnectLimitMs) return FailConnect();
        return 0;
    }
    int pending = 0;
    socklen_t size = sizeof pending;
    // Writable only means that the attempt has ended, also when it was refused; SO_ERROR holds the
    // outcome, with 0 for success.
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &pending, &size) != 0 || pending != 0) {
        lastError_ = pending ? pending : errno;
        return FailConnect();
    }
    // Connecting needed non-blocking mode; from here on Send and Recv wait in the ordinary way.
    setBlocking(descriptor_, true);
    connectState_ = CONNECT_DONE;
    return 1;
}

// Call repeatedly. The call that sees the connection complete returns 1, and calls after that
// return 0 again. The address comes from hostEntry_, which must be set before the first call.
int CIPhoneSocket::Connect() {
    static const ConnectMessages messages{"CIPhoneSocket::Connect() err : can not set unblock!!!\n",
                                          "CIPhoneSocket::Connect() err = %d \n", true};
    switch (connectState_) {
    case CONNECT_NONE:
        if (!hostEntry_) return FailConnect();
        return ConnectAddress(hostEntry_->address, port_, messages);
    case CONNECT_PENDING:
        return AwaitConnect(true);
    default:
        return 0;
    }
}

int CIPhoneSocket::ConnectByName(const char* host, int port) {
    static const ConnectMessages messages{
        "CIPhoneSocket::ConnectByName(): SetNonBlocking() err : can not set unblock!!!\n",
        "CIPhoneSocket::ConnectByName: connect() err = %d \n", true};
    // A pending attempt is checked before the lookup, so the name is not resolved again while
    // connecting.
    if (connectState_ == CONNECT_PENDING) return AwaitConnect(true);
    if (connectState_ != CONNECT_NONE) return 0;
    const HostCacheEntry* entry = GetHostByName(host);
    if (!entry) {
        const uint32_t now = PlayerUtility::GetTimeMs();
        // Zero means that no wait has begun. The first failed lookup starts the clock, and later
        // calls retry the lookup until kResolveLimitMs has passed.
        if (resolveStartMs_ == 0) resolveStartMs_ = now;
        if (now - resolveStartMs_ < kResolveLimitMs) return 0;
        PlayerUtility::Log("CIPhoneSocket::ConnectByName(): GetHostByName() err = %d \n", lastError_);
        return FailConnect();
    }
    hostEntry_ = entry;
    std::string address;
    GetHostAddress(address, host);
    PlayerUtility::Log("CIPhoneSocket::ConnectByName(): Server name is: %s\n", host);
    PlayerUtility::Log("CIPhoneSocket::ConnectByName(): Server address is: %s\n", address.c_str());
    // Port 0 selects the port stored in the object: with port_ at 80, passing 0 connects to 80 and
    // passing 8080 connects to 8080.
    return ConnectAddress(entry->address, port ? port : port_, messages);
}

// Takes a dotted address, so there is no lookup, and sets no time limit of its own: the attempt
// stays pending until the system settles it.
int CIPhoneSocket::ConnectTo(const char* address, int port) {
    static const ConnectMessages messages{"CIPhoneSocket::ConnectTo() err : can not set unblock!!!\n",
                                          "CIPhoneSocket::Connect() err = %d \n", false};
    switch (connectState_) {
    case CONNECT_NONE: {
        uint8_t raw[4] = {};
        if (!parseDotted(address, raw)) return FailConnect();
        return ConnectAddress(raw, port, messages);
    }
    case CONNECT_PENDING:
        return AwaitConnect(false);
    default:
        return 0;
    }
}

// May be called repeatedly: -1 marks the descriptor as closed, so a number the system has since
// reused is not closed by mistake. connectState_ and m_state are left alone.
int CIPhoneSocket::CloseSocket() {
    if (descriptor_ >= 0) {
        PlayerUtility::Log("CloseSocket() [%d]\n", descriptor_);
        close(descriptor_);
        descriptor_ = -1;
    }
    return 1;
}

// Polls without waiting and returns select's count, or -1 for a closed descriptor or an unknown
// mode. The outcome is also kept for IsSelected.
int CIPhoneSocket::Select(int mode) {
    selected_ = false;
    // An fd_set holds descriptors below FD_SETSIZE; FD_SET with a larger one would write outside
    // it.
    if (descriptor_ < 0 || descriptor_ >= FD_SETSIZE || (mode != SELECT_READ && mode != SELECT_WRITE))
        return -1;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(descriptor_, &set);
    timeval noWait{};
    // The first argument is the highest descriptor plus one, so descriptor 5 needs 6.
    const int ready = select(descriptor_ + 1, mode == SELECT_READ ? &set : nullptr,
                             mode == SELECT_WRITE ? &set : nullptr, nullptr, &noWait);
    if (ready < 0) lastError_ = errno;
    selected_ = ready > 0 && FD_ISSET(descriptor_, &set);
    return ready;
}

// Judges the stored lastError_, so ask only after a call that failed and saved its errno; an older
// error would answer otherwise.
bool CIPhoneSocket::WouldBlock() const {
    return lastError_ == EAGAIN || lastError_ == EWOULDBLOCK || lastError_ == EINTR;
}

int CIPhoneSocket::Send(const char* data, int length) {
    // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a SIGPIPE
    // that could end the process. The count may be less than `length`, leaving the caller to send
    // the rest.
    const ssize_t count = send(descriptor_, data, size_t(length), MSG_NOSIGNAL);
    if (count < 0) lastError_ = errno;
    if (count < 0 && WouldBlock()) return kAgain;
    PlayerUtility::Log("CIPhoneSocket::Send() [%d] time %d sent %d\n", descriptor_,
                       int32_t(PlayerUtility::GetTimeMs()), int32_t(count));
    return int(count);
}

// On a stream 0 means that the peer has closed its side, which is distinct from kAgain, where
// nothing could be read yet.
int CIPhoneSocket::Recv(char* buffer, int size) {
    const ssize_t count = recv(descriptor_, buffer, size_t(size), 0);
    if (count < 0) lastError_ = errno;
    return count < 0 && WouldBlock() ? kAgain : int(count);
}

// The returned socket is a new object that the caller must delete. Null means failure, with the
// reason in lastError_.
TWXPlayerSocket* CIPhoneSocket::Accept() {
    sockaddr_in peer{};
    socklen_t size = sizeof peer;
    const int accepted = accept4(descriptor_, reinterpret_cast<sockaddr*>(&peer), &size, SOCK_CLOEXEC);
    if (accepted < 0) {
        lastError_ = errno;
        return nullptr;
    }
    auto* socket = new CIPhoneSocket(nullptr, 0, nullptr);
    socket->descriptor_ = accepted;
    socket->peerAddress_ = dotted(peer.sin_addr);
    socket->peerPort_ = ntohs(peer.sin_port);
    socket->kind_ = KIND_STREAM;
    return socket;
}

// Tries `port` and then each higher one until a bind succeeds, and returns the port that worked:
// with 8000 taken and 8001 free, asking for 8000 gives 8001. A null address binds to all
// interfaces. Port 0 lets the system choose and returns 0; GetLocalPort then tells the real
// number.
int CIPhoneSocket::Bind(const char* address, int port) {
    uint8_t raw[4] = {};
    if (address && !parseDotted(address, raw)) return -1;
    const int reuse = 1;
    // Lets a restarted server take its port again while old connections linger in TIME_WAIT.
    setsockopt(descriptor_, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    for (int candidate = port; candidate <= kLastPort; ++candidate) {
        sockaddr_in local = SocketAddressOf(raw, candidate);
        if (!address) local.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(descriptor_, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0) return candidate;
        lastError_ = errno;
    }
    return -1;
}

int CIPhoneSocket::SendTo(const char* data, int length, const char* address, int port) {
    uint8_t raw[4] = {};
    if (!parseDotted(address, raw)) return -1;
    const sockaddr_in target = SocketAddressOf(raw, port);
    const ssize_t count = sendto(descriptor_, data, size_t(length), 0,
                                 reinterpret_cast<const sockaddr*>(&target), sizeof target);
    if (count < 0) lastError_ = errno;
    return int(count);
}

// Does not report the sender; RecvFromUnkownIP does. A datagram longer than `size` is cut and its
// remainder is lost.
int CIPhoneSocket::RecvFrom(char* buffer, int size) {
    const ssize_t count = recvfrom(descriptor_, buffer, size_t(size), 0, nullptr, nullptr);
    if (count < 0) {
        lastError_ = errno;
        PlayerUtility::Log("CIPhoneSocket::RecvFrom() last error = [%d]\n", lastError_);
    }
    return int(count);
}

int CIPhoneSocket::RecvFromUnkownIP(char* buffer, int size, std::string& address, int& port) {
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t count =
        recvfrom(descriptor_, buffer, size_t(size), 0, reinterpret_cast<sockaddr*>(&sender), &length);
    if (count < 0) {
        lastError_ = errno;
        PlayerUtility::Log("CIPhoneSocket::RecvFromUnkownIP() last error = [%d]\n", lastError_);
        return int(count);
    }
    // The outputs are written only after a successful receive, so on failure the caller's values
    // stay.
    address = dotted(sender.sin_addr);
    port = ntohs(sender.sin_port);
    return int(count);
}

int CIPhoneSocket::Listen(int backlog) {
    const int result = listen(descriptor_, backlog);
    if (result != 0) PlayerUtility::Log("Listen failed!\n");
    return result;
}

// Resolves the machine's own host name rather than walking the interfaces as GetLocalAddress does.
// The result is empty when the lookup gives no entry.
std::string CIPhoneSocket::GetLocalIP() {
    std::string name;
    GetHostName(name);
    std::string address;
    GetHostAddress(address, name.c_str());
    return address;
}

// Gives 0 on failure and also for a socket not yet bound. ntohs converts from network byte order.
int CIPhoneSocket::GetLocalPort() {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(descriptor_, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
}

// Call before SendBroadcast: without this option the system refuses to send to a broadcast
// address.
int CIPhoneSocket::SetBroadcast() {
    const int on = 1;
    const int result = setsockopt(descriptor_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    if (result != 0) {
        lastError_ = errno;
        PlayerUtility::Log("CIPhoneSocket::SetBroadcast() last error = [%d]\n", lastError_);
    }
    return result;
}

// Uses the limited broadcast address, which routers do not forward, so it reaches the local
// network only.
int CIPhoneSocket::SendBroadcast(const char* data, int length, int port) {
    const int count = SendTo(data, length, kBroadcastAddress, port);
    if (count < 0)
        PlayerUtility::Log("CIPhoneSocket::SendBroadcast() [%d] last error = [%d]\n", port, lastError_);
    return count;
}
