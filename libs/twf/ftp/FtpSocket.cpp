#include "twf/ftp/FtpSocket.h"

#include "twf/ftp/FtpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace twf {
namespace {

constexpr time_t kSendTimeoutSeconds = 10;

} // namespace

int listenLoopback(uint16_t port) {
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) return -1;
    const int reuse = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listener, 4) != 0) {
        close(listener);
        return -1;
    }
    return listener;
}

uint16_t boundPort(int socket) {
    sockaddr_in address{};
    socklen_t length = sizeof(address);
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

bool waitReadable(int socket, const StopCheck& stopping, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += FtpServer::kPollMs) {
        if (stopping()) return false;
        pollfd entry{socket, POLLIN, 0};
        const int ready = poll(&entry, 1, FtpServer::kPollMs);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
    return false;
}

int acceptWithin(int listener, const StopCheck& stopping, int timeoutMs) {
    if (!waitReadable(listener, stopping, timeoutMs)) return -1;
    const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return -1;
    // A peer that stops reading must not hold the server forever.
    const timeval sendLimit{kSendTimeoutSeconds, 0};
    setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof(sendLimit));
    return connection;
}

bool sendAll(int socket, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

void closeSocket(int* socket) {
    if (*socket >= 0) close(*socket);
    *socket = -1;
}

} // namespace twf
