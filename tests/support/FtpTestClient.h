#pragma once

#include <cstdint>
#include <string>

namespace testsupport {

// A plain socket FTP client for tests: every read waits at most a few seconds.
class FtpTestClient {
public:
    ~FtpTestClient();

    // Connects to 127.0.0.1:port and reads the greeting; false when there is none.
    bool connect(uint16_t port);
    // Sends one command line and returns the reply code (0 when no reply came).
    int command(const std::string& line);
    bool login() { return command("USER dev") == 331 && command("PASS any") == 230; }

    // PASV, then `line` over the fresh data connection: the received bytes, or "" with the final code.
    int download(const std::string& line, std::string* received);
    int upload(const std::string& line, const std::string& bytes);

    const std::string& lastReply() const { return lastReply_; }

private:
    int readReply();
    int openPassive();

    int control_ = -1;
    std::string buffer_;
    std::string lastReply_;
};

} // namespace testsupport
