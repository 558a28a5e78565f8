#include "online/twlive/TWLiveManager/TWXPlayerSocket.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "online/twlive/TWLiveManager/SocketCalls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace twlive {

template <class Twin>
BasicPlayerSocket<Twin>::BasicPlayerSocket(std::string hostName, int32_t port,
                                           TWXPlayerSocketObserver* observer)
    : port_(port), hostName_(std::move(hostName)), observer_(observer) {}

template <class Twin> BasicPlayerSocket<Twin>::~BasicPlayerSocket() {
    CloseSocket(); // a lookup still running only clears its shared flag
}

template <class Twin> int BasicPlayerSocket<Twin>::Start() {
    CloseSocket();
    state_ = RESOLVING;
    hasHost_ = false;
    lookupStarted_ = false;
    connectState_ = NOT_CONNECTING;
    reply_.reset();
    return 1;
}

template <class Twin> void BasicPlayerSocket<Twin>::Stop() {
    if (state_ == IDLE || state_ == DONE || state_ == FAILED) return;
    state_ = STOPPED;
    CloseSocket();
}

template <class Twin> void BasicPlayerSocket<Twin>::Run() {
    switch (state_) {
    case RESOLVING:
        return RunResolving();
    case CONNECTING:
        return RunConnecting();
    case SENDING:
        return RunSending();
    case RECEIVING:
        return RunReceiving();
    case COMPLETE:
        return RunComplete();
    case DONE:
        return;
    default:
        logLine("%s::Run(): m_state is: %d, quit Run()!!", Twin::kSocket, state_);
    }
}

template <class Twin> void BasicPlayerSocket<Twin>::Fail() {
    logLine("XSocket::Run() err = %d \n", errno);
    CloseSocket();
    state_ = FAILED;
}

template <class Twin> void BasicPlayerSocket<Twin>::RunResolving() {
    if (!hasHost_ && !GetHostByName(hostName_)) {
        if (GetTimeMs() - lookupStart_ < kLookupLimitMs) return;
        return Fail();
    }
    if (!CreateSocket()) return Fail();
    state_ = CONNECTING;
}

template <class Twin> bool BasicPlayerSocket<Twin>::GetHostByName(const std::string& name) {
    if (hostcache::find(name, host_)) {
        logLine("GetHostByName() Existed %s \n", name.c_str());
        hasHost_ = true;
        return true;
    }
    if (lookupRunning_->load(std::memory_order_acquire) || lookupStarted_) return false;
    lookupStart_ = GetTimeMs();
    lookupStarted_ = hostcache::startLookup(name, lookupRunning_);
    return false;
}

template <class Twin>
int BasicPlayerSocket<Twin>::CreateOfType(int type, int protocol, SocketType socketType) {
    CloseSocket();
    descriptor_ = socket(AF_INET, type | SOCK_CLOEXEC, protocol);
    if (descriptor_ < 0) return 0;
    socketType_ = socketType;
    return 1;
}

// The request's socket keeps the type it had.
template <class Twin> bool BasicPlayerSocket<Twin>::CreateSocket() {
    if (CreateOfType(SOCK_STREAM, 0, SocketType(socketType_))) return true;
    logLine("CWin32Socket::CreateSocket() error [%d] \n", errno);
    state_ = FAILED;
    return false;
}

template <class Twin> int BasicPlayerSocket<Twin>::CreateTcpSocket() {
    return CreateOfType(SOCK_STREAM, IPPROTO_TCP, STREAM);
}

template <class Twin> int BasicPlayerSocket<Twin>::CreateUdpSocket() {
    return CreateOfType(SOCK_DGRAM, IPPROTO_UDP, DATAGRAM);
}

template <class Twin> bool BasicPlayerSocket<Twin>::SetNonBlocking() {
    const int flags = fcntl(descriptor_, F_GETFL, 0);
    if (flags >= 0 && fcntl(descriptor_, F_SETFL, flags | O_NONBLOCK) == 0) return true;
    logLine("%s::SetNonBlocking() err = %d \n", Twin::kSystemSocket, errno);
    return false;
}

template <class Twin> void BasicPlayerSocket<Twin>::RunConnecting() {
    if (Connect()) {
        logLine("XSocket::Run(): Connected \n");
        state_ = SENDING;
        connectState_ = NOT_CONNECTING;
    } else if (connectState_ == CONNECTING_NOW) {
        logLine("XSocket::Run(): Connecting... \n");
    } else {
        Fail();
        connectState_ = NOT_CONNECTING;
    }
}

template <class Twin> bool BasicPlayerSocket<Twin>::FailConnect() {
    CloseSocket();
    state_ = FAILED;
    connectState_ = CONNECT_FAILED;
    return false;
}

template <class Twin>
bool BasicPlayerSocket<Twin>::ConnectAddress(const uint8_t address[4], int32_t port,
                                             const ConnectLines& lines) {
    if (!SetNonBlocking()) {
        logLine(lines.unblock, Twin::kSystemSocket);
        return FailConnect();
    }
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(uint16_t(port));
    std::memcpy(&target.sin_addr, address, sizeof target.sin_addr);
    if (connect(descriptor_, reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0 &&
        errno != EINPROGRESS) {
        logLine(lines.refused, Twin::kSystemSocket, errno);
        return FailConnect();
    }
    connectState_ = CONNECTING_NOW;
    connectStart_ = GetTimeMs();
    return false;
}

template <class Twin> bool BasicPlayerSocket<Twin>::AwaitConnect(bool timed) {
    const int ready = Select(SELECT_WRITE);
    if (ready < 0) return FailConnect();
    if (ready == 0) return timed && GetTimeMs() - connectStart_ >= kConnectLimitMs ? FailConnect() : false;
    int pending = 0;
    socklen_t size = sizeof pending;
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &pending, &size) != 0 || pending != 0) {
        if (pending) errno = pending;
        return FailConnect();
    }
    const int flags = fcntl(descriptor_, F_GETFL, 0);
    if (flags < 0 || fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) return FailConnect();
    connectState_ = CONNECTED;
    return true;
}

template <class Twin> bool BasicPlayerSocket<Twin>::Connect() {
    static const ConnectLines lines{"%s::Connect() err : can not set unblock!!!\n",
                                    "%s::Connect() err = %d \n"};
    if (connectState_ == NOT_CONNECTING) return ConnectAddress(host_.bytes, port_, lines);
    return connectState_ == CONNECTING_NOW && AwaitConnect(true);
}

template <class Twin> int BasicPlayerSocket<Twin>::ConnectByName(const std::string& name) {
    static const ConnectLines lines{"%s::ConnectByName(): SetNonBlocking() err : can not set unblock!!!\n",
                                    "%s::ConnectByName: connect() err = %d \n"};
    if (connectState_ == CONNECTING_NOW) return AwaitConnect(true);
    if (connectState_ != NOT_CONNECTING) return 0;
    if (!GetHostByName(name)) {
        if (GetTimeMs() - lookupStart_ < kLookupLimitMs) return 0;
        logLine("%s::ConnectByName(): GetHostByName() err = %d \n", Twin::kSystemSocket, errno);
        return FailConnect();
    }
    return ConnectAddress(host_.bytes, port_, lines);
}

template <class Twin> int BasicPlayerSocket<Twin>::ConnectTo(const std::string& address, int32_t port) {
    static const ConnectLines lines{"%s::ConnectTo() err : can not set unblock!!!\n",
                                    "%s::Connect() err = %d \n"};
    if (connectState_ == CONNECTING_NOW) return AwaitConnect(false);
    if (connectState_ != NOT_CONNECTING) return 0;
    uint8_t raw[4] = {};
    if (!socketcalls::parseDotted(address, raw)) {
        errno = EINVAL;
        logLine(lines.refused, Twin::kSystemSocket, errno);
        return FailConnect();
    }
    return ConnectAddress(raw, port, lines);
}

template <class Twin> int BasicPlayerSocket<Twin>::Select(int mode) {
    selected_ = false;
    if (descriptor_ < 0 || (mode != SELECT_READ && mode != SELECT_WRITE)) return -1;
    pollfd entry{descriptor_, short(mode == SELECT_WRITE ? POLLOUT : POLLIN), 0};
    const int ready = poll(&entry, 1, 0);
    selected_ = ready > 0;
    return ready > 0 && (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) && mode == SELECT_WRITE ? 1 : ready;
}

template <class Twin> void BasicPlayerSocket<Twin>::RunSending() {
    const std::string& data = observer_->GetSendData();
    for (size_t sent = 0; sent < data.size();) {
        const int count = Send(data.data() + sent, data.size() - sent);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return Fail();
        sent += size_t(count);
    }
    logLine("XSocket::Run(): Send successful. \n");
    reply_.reset();
    state_ = RECEIVING;
}

template <class Twin> void BasicPlayerSocket<Twin>::RunReceiving() {
    if (Select(SELECT_READ) <= 0) return;
    logLine("XSocket::Run(): Have someting to receive. \n");
    char chunk[kChunkBytes + 1] = {};
    const int count = Recv(chunk, kChunkBytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count < 0) return Fail();
    Take(count == 0 ? reply_.close() : reply_.add(chunk, size_t(count)));
}

template <class Twin> void BasicPlayerSocket<Twin>::Take(ReplyCollector::Progress progress) {
    if (progress == ReplyCollector::Progress::Complete) state_ = COMPLETE;
    if (progress == ReplyCollector::Progress::Damaged) Fail();
}

template <class Twin> void BasicPlayerSocket<Twin>::RunComplete() {
    logLine("XSocket::Run(): Close connection \n");
    CloseSocket();
    observer_->OnReceive(reply_.body());
    reply_.reset();
    state_ = DONE;
}

template <class Twin> void BasicPlayerSocket<Twin>::CloseSocket() {
    if (descriptor_ < 0) return;
    logLine("CloseSocket() [%d]\n", descriptor_);
    close(descriptor_);
    descriptor_ = -1;
}

// The size only: a request may carry a log-in, a reply the user's key.
template <class Twin> int BasicPlayerSocket<Twin>::Send(const char* data, size_t length) {
    const ssize_t count = send(descriptor_, data, length, MSG_NOSIGNAL);
    if (count >= 0)
        logLine("%s::Send() [time:%d]\n[%d]\n", Twin::kSystemSocket, int32_t(GetTimeMs()), int32_t(count));
    return int(count);
}

template <class Twin> int BasicPlayerSocket<Twin>::Recv(char* buffer, size_t size) {
    const ssize_t count = recv(descriptor_, buffer, size, 0);
    if (count >= 0) logLine("CWin32Socket::Recv() [time:%d]\n[%d]\n", int32_t(GetTimeMs()), int32_t(count));
    return int(count);
}

template <class Twin> int BasicPlayerSocket<Twin>::GetLocalAddress(std::string& address) {
    return socketcalls::localInterfaceAddress(address) ? 1 : 0;
}

template <class Twin> int BasicPlayerSocket<Twin>::GetLocalHostName(std::string& name) {
    name = socketcalls::localHostName();
    return 0;
}

template <class Twin> std::optional<std::string> BasicPlayerSocket<Twin>::GetLocalIp() {
    return socketcalls::localHostAddress();
}

template <class Twin> int32_t BasicPlayerSocket<Twin>::GetLocalPort() const {
    return socketcalls::localPort(descriptor_);
}

template <class Twin> int32_t BasicPlayerSocket<Twin>::Bind(const char* address, int32_t port) {
    return socketcalls::bindFrom(descriptor_, address, port);
}

template <class Twin> int BasicPlayerSocket<Twin>::Listen(int backlog) {
    if (listen(descriptor_, backlog) == 0) return 1;
    logLine("Listen failed!\n");
    return 0;
}

template <class Twin> std::unique_ptr<BasicPlayerSocket<Twin>> BasicPlayerSocket<Twin>::Accept() {
    std::string address;
    int32_t port = 0;
    const int accepted = socketcalls::acceptPeer(descriptor_, address, port);
    if (accepted < 0) return nullptr;
    auto connection = std::make_unique<BasicPlayerSocket>(std::string(), 0, nullptr);
    connection->descriptor_ = accepted;
    connection->peerAddress_ = address;
    connection->peerPort_ = port;
    connection->socketType_ = STREAM;
    return connection;
}

// A datagram's text in a log line: at most kMaxLoggedBytes of what it holds.
template <class Twin>
int BasicPlayerSocket<Twin>::SendTo(const char* data, size_t length, const std::string& address,
                                    int32_t port) {
    const int count = int(socketcalls::sendDatagram(descriptor_, data, length, address, port));
    logLine("%s::SendTo()\n [%s:%d] [%d] %.*s\n", Twin::kSystemSocket, address.c_str(), port, count,
            int(std::min(length, kMaxLoggedBytes)), data);
    return count;
}

template <class Twin>
int BasicPlayerSocket<Twin>::RecvFrom(char* buffer, size_t size, const std::string& address, int32_t port) {
    const int count = int(socketcalls::receiveDatagram(descriptor_, buffer, size, nullptr, nullptr));
    if (count < 0)
        logLine("%s::RecvFrom() [%s:%d] last error = [%d]\n", Twin::kSystemSocket, address.c_str(), port,
                errno);
    else if (count > 0)
        logLine("%s::RecvFrom()\n [%s:%d] [%d] %.*s\n", Twin::kSystemSocket, address.c_str(), port, count,
                int(std::min(size_t(count), kMaxLoggedBytes)), buffer);
    return count;
}

template <class Twin>
int BasicPlayerSocket<Twin>::RecvFromAny(char* buffer, size_t size, std::string& address, int32_t& port) {
    return int(socketcalls::receiveDatagram(descriptor_, buffer, size, &address, &port));
}

template <class Twin> void BasicPlayerSocket<Twin>::SetBroadcast() {
    const int on = 1;
    if (setsockopt(descriptor_, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0)
        logLine("%s::SetBroadcast() last error = [%d]\n", Twin::kSystemSocket, errno);
}

template <class Twin>
int BasicPlayerSocket<Twin>::SendBroadcast(const char* data, size_t length, int32_t port) {
    const int count =
        int(socketcalls::sendDatagram(descriptor_, data, length, socketcalls::kBroadcastAddress, port));
    if (count < 1)
        logLine("%s::SendBroadcast() [%d] last error = [%d]\n", Twin::kSystemSocket, port, errno);
    else
        logLine("%s::SendBroadcast() [%d] [%d] %.*s\n", Twin::kSystemSocket, port, count,
                int(std::min(length, kMaxLoggedBytes)), data);
    return count;
}

void InitSockets() {
    hostcache::clear();
}

template class BasicPlayerSocket<PhoneTwin>;
template class BasicPlayerSocket<PadTwin>;

} // namespace twlive
