#include "online/twlive/TWLiveManager/TWXPlayerSocket.h"
#include "online/twlive/PortalLog.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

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
    if (!hasHost_ && !GetHostByName()) {
        if (GetTimeMs() - lookupStart_ < kLookupLimitMs) return;
        return Fail();
    }
    if (!CreateSocket()) return Fail();
    state_ = CONNECTING;
}

template <class Twin> bool BasicPlayerSocket<Twin>::GetHostByName() {
    if (hostcache::find(hostName_, host_)) {
        logLine("GetHostByName() Existed %s \n", hostName_.c_str());
        hasHost_ = true;
        return true;
    }
    if (lookupRunning_->load(std::memory_order_acquire) || lookupStarted_) return false;
    lookupStart_ = GetTimeMs();
    lookupStarted_ = hostcache::startLookup(hostName_, lookupRunning_);
    return false;
}

template <class Twin> bool BasicPlayerSocket<Twin>::CreateSocket() {
    descriptor_ = socket(AF_INET, SOCK_STREAM, 0);
    if (descriptor_ >= 0) return true;
    logLine("CWin32Socket::CreateSocket() error [%d] \n", errno);
    return false;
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

template <class Twin> bool BasicPlayerSocket<Twin>::Connect() {
    auto fail = [this] {
        CloseSocket();
        connectState_ = CONNECT_FAILED;
        return false;
    };
    if (connectState_ == NOT_CONNECTING) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(uint16_t(port_));
        std::memcpy(&address.sin_addr, host_.bytes, sizeof host_.bytes);
        if (!SetNonBlocking()) {
            logLine("%s::Connect() err : can not set unblock!!!\n", Twin::kSystemSocket);
            return fail();
        }
        if (connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
            errno != EINPROGRESS) {
            logLine("%s::Connect() err = %d \n", Twin::kSystemSocket, errno);
            return fail();
        }
        connectState_ = CONNECTING_NOW;
        connectStart_ = GetTimeMs();
        return false;
    }
    if (connectState_ != CONNECTING_NOW) return false;
    const int ready = Select(SELECT_WRITE);
    if (ready < 0) return fail();
    if (ready == 0) return GetTimeMs() - connectStart_ >= kConnectLimitMs ? fail() : false;
    int pending = 0;
    socklen_t size = sizeof pending;
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &pending, &size) != 0 || pending != 0) {
        errno = pending;
        return fail();
    }
    const int flags = fcntl(descriptor_, F_GETFL, 0);
    if (flags < 0 || fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) return fail();
    connectState_ = CONNECTED;
    return true;
}

template <class Twin> int BasicPlayerSocket<Twin>::Select(int mode) const {
    if (descriptor_ < 0 || (mode != SELECT_READ && mode != SELECT_WRITE)) return -1;
    pollfd entry{descriptor_, short(mode == SELECT_WRITE ? POLLOUT : POLLIN), 0};
    const int ready = poll(&entry, 1, 0);
    return ready > 0 && (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) && mode == SELECT_WRITE ? 1 : ready;
}

template <class Twin> void BasicPlayerSocket<Twin>::RunSending() {
    const std::string& data = observer_->GetSendData();
    size_t sent = 0;
    while (sent < data.size()) {
        const ssize_t count = send(descriptor_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return Fail();
        sent += size_t(count);
    }
    // The size only: a request may carry a log-in.
    logLine("%s::Send() [time:%d]\n[%d]\n", Twin::kSystemSocket, int32_t(GetTimeMs()), int32_t(sent));
    logLine("XSocket::Run(): Send successful. \n");
    reply_.reset();
    state_ = RECEIVING;
}

template <class Twin> void BasicPlayerSocket<Twin>::RunReceiving() {
    if (Select(SELECT_READ) <= 0) return;
    logLine("XSocket::Run(): Have someting to receive. \n");
    char chunk[kChunkBytes + 1] = {};
    const ssize_t count = recv(descriptor_, chunk, kChunkBytes, 0);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (count < 0) return Fail();
    logLine("CWin32Socket::Recv() [time:%d]\n[%d]\n", int32_t(GetTimeMs()), int32_t(count));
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

void InitSockets() {
    hostcache::clear();
}

template class BasicPlayerSocket<PhoneTwin>;
template class BasicPlayerSocket<PadTwin>;

} // namespace twlive
