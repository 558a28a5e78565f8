/*
 * Speaks just enough FTP over loopback sockets to log in and move files. Commands and replies
 * share one control connection, and readReply keeps surplus bytes in buffer_ for the next call. A
 * transfer first opens a passive data connection, then sends its command, moves the bytes on a 150
 * reply and reads the closing reply from the control connection. A code of 0 stands for no reply
 * or no data connection.
 */
#include "support/FtpTestClient.h"

#include <arpa/inet.h>
#include <cstdio>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

constexpr int kReadTimeoutMs = 3000;

int connectLoopback(uint16_t port) {
    const int connection = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connection >= 0 && ::connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0)
        return connection;
    if (connection >= 0) close(connection);
    return -1;
}

// Reads what is there within the timeout; 0 at the end of the stream, -1 on timeout or failure.
ssize_t receiveWithin(int connection, char* chunk, size_t size) {
    pollfd entry{connection, POLLIN, 0};
    if (poll(&entry, 1, kReadTimeoutMs) <= 0) return -1;
    return recv(connection, chunk, size, 0);
}

bool sendText(int connection, const std::string& text) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of a SIGPIPE, which
    // would end the process by default.
    return send(connection, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

} // namespace

FtpTestClient::~FtpTestClient() {
    if (control_ >= 0) close(control_);
}

bool FtpTestClient::connect(uint16_t port) {
    control_ = connectLoopback(port);
    return control_ >= 0 && readReply() == 220;
}

int FtpTestClient::readReply() {
    lastReply_.clear();
    for (;;) {
        // One receive may bring half a line or several, so only the first full line is taken:
        // after "150 a" and "226 b" arrive together, this call returns 150 and the next one 226.
        const size_t end = buffer_.find("\r\n");
        if (end != std::string::npos) {
            lastReply_ = buffer_.substr(0, end);
            buffer_.erase(0, end + 2);
            return std::atoi(lastReply_.c_str());
        }
        char chunk[512];
        const ssize_t got = receiveWithin(control_, chunk, sizeof(chunk));
        if (got <= 0) return 0;
        buffer_.append(chunk, static_cast<size_t>(got));
    }
}

int FtpTestClient::command(const std::string& line) {
    if (control_ < 0 || !sendText(control_, line + "\r\n")) return 0;
    return readReply();
}

int FtpTestClient::openPassive() {
    if (command("PASV") != 227) return -1;
    int h1, h2, h3, h4, p1, p2;
    const size_t open = lastReply_.find('(');
    if (open == std::string::npos ||
        std::sscanf(lastReply_.c_str() + open, "(%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2) != 6)
        return -1;
    // The port comes as two numbers, high byte first: 195 and 80 give 195 * 256 + 80 = 50000. The
    // host numbers are parsed but not used, since the connection goes to loopback.
    return connectLoopback(static_cast<uint16_t>(p1 * 256 + p2));
}

int FtpTestClient::download(const std::string& line, std::string* received) {
    received->clear();
    const int data = openPassive();
    if (data < 0) return 0;
    int code = command(line);
    if (code == 150) {
        char chunk[4096];
        ssize_t got = 0;
        // The end of the stream marks the end of the file; a timeout ends the loop too.
        while ((got = receiveWithin(data, chunk, sizeof(chunk))) > 0)
            received->append(chunk, static_cast<size_t>(got));
        code = readReply();
    }
    close(data);
    return code;
}

int FtpTestClient::upload(const std::string& line, const std::string& bytes) {
    int data = openPassive();
    if (data < 0) return 0;
    int code = command(line);
    if (code == 150) {
        sendText(data, bytes);
        // Closing tells the server that the file is complete, so it has to come before the wait
        // for the final reply.
        close(data);
        data = -1;
        code = readReply();
    }
    if (data >= 0) close(data);
    return code;
}

} // namespace testsupport
