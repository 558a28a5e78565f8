#include "twf/ftp/FtpSession.h"

#include "twf/ftp/FtpListing.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace twf {
namespace {

constexpr int kIdleTimeoutMs = 300000;
constexpr int kDataTimeoutMs = 10000;
constexpr size_t kMaxLine = 4096;
constexpr size_t kChunk = 65536;

bool isDirectory(const std::string& disk) {
    struct stat info {};
    return stat(disk.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FtpSession::FtpSession(int control, const FtpRoot& root, const FtpOptions& options, StopCheck stopping)
    : control_(control), root_(root), options_(options), stopping_(std::move(stopping)) {}

FtpSession::~FtpSession() {
    closeSocket(&passive_);
    closeSocket(&control_);
}

void FtpSession::run() {
    if (!reply(220, "Development file server ready")) return;
    std::string line;
    while (readLine(&line)) {
        const size_t space = line.find(' ');
        std::string verb = line.substr(0, space);
        std::transform(verb.begin(), verb.end(), verb.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        const std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
        if (!handle(verb, argument)) return;
    }
}

bool FtpSession::readLine(std::string* line) {
    for (;;) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            *line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            if (!line->empty() && line->back() == '\r') line->pop_back();
            return true;
        }
        if (buffer_.size() > kMaxLine || !waitReadable(control_, stopping_, kIdleTimeoutMs)) return false;
        char chunk[1024];
        const ssize_t got = recv(control_, chunk, sizeof(chunk), 0);
        if (got <= 0) return false;
        buffer_.append(chunk, static_cast<size_t>(got));
    }
}

bool FtpSession::reply(int code, const std::string& text) {
    return sendAll(control_, std::to_string(code) + " " + text + "\r\n");
}

bool FtpSession::handle(const std::string& verb, const std::string& argument) {
    if (verb == "QUIT") {
        reply(221, "Goodbye");
        return false;
    }
    if (verb == "USER") {
        userGiven_ = true;
        return reply(331, "Any password will do");
    }
    if (verb == "PASS") {
        if (!userGiven_) return reply(503, "Send USER first");
        loggedIn_ = true;
        return reply(230, "Logged in");
    }
    if (verb == "SYST") return reply(215, "UNIX Type: L8");
    if (verb == "NOOP") return reply(200, "OK");
    if (!loggedIn_) return reply(530, "Log in first");
    return handleFileCommand(verb, argument);
}

bool FtpSession::handleFileCommand(const std::string& verb, const std::string& argument) {
    if (verb == "PWD") return reply(257, "\"" + cwd_ + "\" is the current folder");
    if (verb == "CWD") return changeDirectory(argument);
    if (verb == "CDUP") return changeDirectory("..");
    if (verb == "TYPE") return reply(200, "Type set"); // every transfer is binary
    if (verb == "PASV") return openPassive();
    const bool transfer = verb == "LIST" || verb == "NLST" || verb == "RETR" || verb == "STOR";
    if (transfer && passive_ < 0) return reply(425, "Use PASV first");
    if (verb == "LIST") return sendListing(argument, false);
    if (verb == "NLST") return sendListing(argument, true);
    if (verb == "RETR") return sendFile(argument);
    if (verb == "STOR") return receiveFile(argument);
    if (verb == "DELE") return remove(argument, false);
    if (verb == "RMD") return remove(argument, true);
    if (verb == "MKD") return makeDirectory(argument);
    if (verb == "SIZE") return reportSize(argument);
    return reply(502, "Command not implemented");
}

bool FtpSession::resolve(const std::string& argument, bool mayBeNew, std::string* disk,
                         std::string* visible) {
    std::string path;
    if (!FtpRoot::normalize(cwd_, argument, &path) || !root_.toDisk(path, mayBeNew, disk)) return false;
    if (visible) *visible = path;
    return true;
}

bool FtpSession::changeDirectory(const std::string& argument) {
    std::string disk, visible;
    if (!resolve(argument, false, &disk, &visible) || !isDirectory(disk)) return reply(550, "No such folder");
    cwd_ = visible;
    return reply(250, "Folder changed");
}

bool FtpSession::openPassive() {
    closeSocket(&passive_);
    passive_ = listenLoopback(0);
    const uint16_t port = passive_ < 0 ? 0 : boundPort(passive_);
    if (port == 0) return reply(425, "Cannot open a data connection");
    char text[64];
    snprintf(text, sizeof(text), "Entering Passive Mode (127,0,0,1,%d,%d)", port >> 8, port & 0xff);
    return reply(227, text);
}

int FtpSession::openData() {
    if (passive_ < 0) return -1;
    const int data = acceptWithin(passive_, stopping_, kDataTimeoutMs);
    closeSocket(&passive_);
    return data;
}

bool FtpSession::sendListing(const std::string& argument, bool namesOnly) {
    // Listing options such as "-la" are not paths.
    const std::string path = !argument.empty() && argument[0] == '-' ? std::string() : argument;
    std::string disk, text;
    if (!resolve(path, false, &disk) || !makeListing(disk, namesOnly, options_.allowDotFiles, &text))
        return reply(550, "No such file or folder");
    if (!reply(150, "Here comes the listing")) return false;
    int data = openData();
    if (data < 0) return reply(425, "No data connection");
    const bool sent = sendAll(data, text);
    closeSocket(&data);
    return sent ? reply(226, "Listing sent") : reply(426, "Transfer aborted");
}

bool FtpSession::sendFile(const std::string& argument) {
    std::string disk;
    if (!resolve(argument, false, &disk) || isDirectory(disk)) return reply(550, "No such file");
    const int file = open(disk.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) return reply(550, "Cannot read the file");
    if (!reply(150, "Sending the file")) {
        close(file);
        return false;
    }
    int data = openData();
    bool sent = data >= 0;
    char chunk[kChunk];
    ssize_t got = 0;
    while (sent && (got = read(file, chunk, sizeof(chunk))) > 0)
        sent = sendAll(data, chunk, static_cast<size_t>(got));
    sent = sent && got == 0;
    close(file);
    closeSocket(&data);
    return sent ? reply(226, "File sent") : reply(426, "Transfer aborted");
}

bool FtpSession::receiveFile(const std::string& argument) {
    std::string disk;
    if (argument.empty() || !resolve(argument, true, &disk) || isDirectory(disk))
        return reply(553, "Cannot store there");
    const int file = open(disk.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) return reply(553, "Cannot write the file");
    if (!reply(150, "Ready to receive")) {
        close(file);
        return false;
    }
    int data = openData();
    bool stored = data >= 0;
    char chunk[kChunk];
    for (;;) {
        if (!stored || !waitReadable(data, stopping_, kDataTimeoutMs)) {
            stored = false;
            break;
        }
        const ssize_t got = recv(data, chunk, sizeof(chunk), 0);
        if (got <= 0) {
            stored = got == 0;
            break;
        }
        stored = write(file, chunk, static_cast<size_t>(got)) == got;
    }
    stored = close(file) == 0 && stored;
    closeSocket(&data);
    return stored ? reply(226, "File stored") : reply(451, "Transfer failed");
}

bool FtpSession::remove(const std::string& argument, bool directory) {
    std::string disk, visible;
    if (!resolve(argument, false, &disk, &visible)) return reply(550, "No such file or folder");
    if (visible == "/" && options_.customerProof) return reply(550, "The root stays");
    const int result = directory ? rmdir(disk.c_str()) : unlink(disk.c_str());
    return result == 0 ? reply(250, "Removed") : reply(550, "Cannot remove it");
}

bool FtpSession::makeDirectory(const std::string& argument) {
    std::string disk, visible;
    if (argument.empty() || !resolve(argument, true, &disk, &visible) || mkdir(disk.c_str(), 0755) != 0)
        return reply(550, "Cannot make the folder");
    return reply(257, "\"" + visible + "\" made");
}

bool FtpSession::reportSize(const std::string& argument) {
    std::string disk;
    struct stat info {};
    if (!resolve(argument, false, &disk) || stat(disk.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return reply(550, "No such file");
    return reply(213, std::to_string(static_cast<long long>(info.st_size)));
}

} // namespace twf
