#include "twf/ftp/FtpServer.h"

#include "twf/ftp/FtpRoot.h"
#include "twf/ftp/FtpSession.h"
#include "twf/ftp/FtpSocket.h"

#include <climits>

namespace twf {
namespace {

constexpr int kForever = INT_MAX;

} // namespace

FtpServer::FtpServer(const std::string& root, const FtpOptions& options) : root_(root), options_(options) {}

FtpServer::~FtpServer() {
    closeSocket(&listener_);
}

bool FtpServer::listen(uint16_t port) {
    closeSocket(&listener_);
    listener_ = listenLoopback(port);
    port_ = listener_ < 0 ? 0 : boundPort(listener_);
    return port_ != 0;
}

bool FtpServer::stopping() const {
    return stopRequested_ || (keepRunning_ && !*keepRunning_);
}

void FtpServer::serve(const std::atomic<bool>* keepRunning) {
    keepRunning_ = keepRunning;
    const FtpRoot root(root_);
    const StopCheck stopCheck = [this] { return stopping(); };
    while (listener_ >= 0 && !stopping()) {
        const int control = acceptWithin(listener_, stopCheck, kForever);
        if (control < 0) continue;
        FtpSession session(control, root, options_, stopCheck);
        session.run();
    }
    keepRunning_ = nullptr;
}

} // namespace twf
