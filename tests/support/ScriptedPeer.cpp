/*
 * Serves loopback connections with a test's script. The accept thread notes each socket in open_
 * and starts a worker for it, both under mutex_; the static helpers let a script read, write and
 * wait on its connection. The destructor ends the accept thread first, then wakes and joins the
 * workers, and closes the sockets last.
 */
#include "support/ScriptedPeer.h"

#include "support/LoopbackListener.h"
#include "support/WebToolsFixture.h"

#include <linux/sockios.h>
#include <netinet/in.h>
#include <sys/ioctl.h>

#include <cstdio>
#include <fstream>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

// The accept loop waits this long at a time, so it notices stopping_ even when nobody connects.
constexpr int kPeerAcceptPollMs = 20;
constexpr int kBacklog = 16;
constexpr size_t kPiece = 4096;

} // namespace

ScriptedPeer::ScriptedPeer(Script script) : script_(std::move(script)) {
    listener_ = ListenOnLoopback(kBacklog, port_);
    acceptor_ = std::thread([this] { Accept(); });
}

ScriptedPeer::~ScriptedPeer() {
    stopping_ = true;
    // Once this thread has ended, no connection or worker can be added, so the joins and closes
    // below need no lock.
    acceptor_.join();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Shutting down wakes a script blocked in recv, while the descriptor stays taken; closing
        // it here could let its number be reused under a running script.
        for (int connection : open_)
            shutdown(connection, SHUT_RDWR);
    }
    for (std::thread& worker : workers_)
        worker.join();
    for (int connection : open_)
        close(connection);
    if (listener_ >= 0) close(listener_);
}

void ScriptedPeer::Accept() {
    while (!stopping_ && listener_ >= 0) {
        pollfd wait{listener_, POLLIN, 0};
        if (poll(&wait, 1, kPeerAcceptPollMs) <= 0) continue;
        const int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        ++connections_;
        std::lock_guard<std::mutex> lock(mutex_);
        open_.push_back(connection);
        workers_.emplace_back([this, connection] { script_(connection); });
    }
}

std::string ScriptedPeer::ReadUntil(int connection, const std::string& end) {
    std::string bytes;
    char piece[kPiece];
    // With an empty end the search is skipped and only a close or an error stops the loop, which
    // is how ReadAll works. Otherwise the result may run on past the end text, since one recv can
    // bring more.
    while (end.empty() || bytes.find(end) == std::string::npos) {
        const ssize_t count = recv(connection, piece, sizeof piece, 0);
        if (count <= 0) break;
        bytes.append(piece, size_t(count));
    }
    return bytes;
}

std::string ScriptedPeer::ReadAll(int connection) {
    return ReadUntil(connection, "");
}

void ScriptedPeer::Write(int connection, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        // The call may take only part of the bytes, so the rest is offered again. MSG_NOSIGNAL
        // makes a closed peer an error return instead of a SIGPIPE, which by default ends the
        // process.
        const ssize_t count = send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return;
        sent += size_t(count);
    }
}

namespace {

uint16_t portOf(const sockaddr_in& address) {
    return ntohs(address.sin_port);
}

// The bytes the socket from `local` to `remote` holds unread, from the kernel's table of TCP sockets
// (its ports in hexadecimal, then "tx_queue:rx_queue"); -1 when it has no such socket.
long unreadOn(uint16_t local, uint16_t remote) {
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // the heading
    while (std::getline(table, line)) {
        unsigned localPort = 0, remotePort = 0;
        unsigned long sending = 0, unread = 0;
        // The addresses and the state are skipped, so a row is matched by its pair of ports alone.
        if (std::sscanf(line.c_str(), " %*d: %*x:%x %*x:%x %*x %lx:%lx", &localPort, &remotePort, &sending,
                        &unread) == 4 &&
            localPort == local && remotePort == remote)
            return long(unread);
    }
    return -1;
}

} // namespace

bool ScriptedPeer::AwaitRead(int connection) {
    sockaddr_in own{}, other{};
    socklen_t ownSize = sizeof own, otherSize = sizeof other;
    if (getsockname(connection, reinterpret_cast<sockaddr*>(&own), &ownSize) != 0 ||
        getpeername(connection, reinterpret_cast<sockaddr*>(&other), &otherSize) != 0)
        return false;
    // Both conditions are needed: an empty send queue shows that the other side's system has
    // acknowledged the bytes, and only then does its empty receive queue mean they were read, not
    // still on the way. The ports are swapped because the row looked for belongs to the other end.
    return WaitUntil([&] {
        int unsent = 0;
        return ioctl(connection, SIOCOUTQ, &unsent) == 0 && unsent == 0 &&
               unreadOn(portOf(other), portOf(own)) == 0;
    });
}

void ScriptedPeer::EndWriting(int connection) {
    shutdown(connection, SHUT_WR);
}

} // namespace testsupport
