#pragma once

#include "twf/ftp/FtpRoot.h"
#include "twf/ftp/FtpServer.h"
#include "twf/ftp/FtpSocket.h"

#include <string>

namespace twf {

// One client's control connection: reads commands and answers them until QUIT, a broken
// connection, a long silence or a stop request.
class FtpSession {
public:
    FtpSession(int control, const FtpRoot& root, const FtpOptions& options, StopCheck stopping);
    ~FtpSession();
    FtpSession(const FtpSession&) = delete;
    FtpSession& operator=(const FtpSession&) = delete;

    void run();

private:
    bool readLine(std::string* line);
    bool reply(int code, const std::string& text);
    bool handle(const std::string& verb, const std::string& argument);
    bool handleFileCommand(const std::string& verb, const std::string& argument);

    bool resolve(const std::string& argument, bool mayBeNew, std::string* disk,
                 std::string* visible = nullptr);
    bool changeDirectory(const std::string& argument);
    bool openPassive();
    int openData();
    bool sendListing(const std::string& argument, bool namesOnly);
    bool sendFile(const std::string& argument);
    bool receiveFile(const std::string& argument);
    bool remove(const std::string& argument, bool directory);
    bool makeDirectory(const std::string& argument);
    bool reportSize(const std::string& argument);

    int control_;
    int passive_ = -1;
    const FtpRoot& root_;
    FtpOptions options_;
    StopCheck stopping_;
    std::string buffer_;
    std::string cwd_ = "/";
    bool userGiven_ = false;
    bool loggedIn_ = false;
};

} // namespace twf
