#include "twf/app/FtpThread.h"

#include "twf/ftp/FtpServer.h"

#include <cstring>

namespace twf {
namespace {

constexpr uint32_t kRetryDelayMs = 200; // when the port is taken, do not spin

} // namespace

bool FtpThread::begin(const char* root, int32_t priority) {
    if (std::strlen(root) >= kRootLength) return false;
    stop();
    std::strcpy(root_, root);
    running_ = true;
    if (start(priority)) return true;
    running_ = false;
    return false;
}

void FtpThread::stop() {
    running_ = false;
    join();
}

void FtpThread::run() {
    char program[] = "ftpd";
    char dontResolve[] = "--dontresolve";
    char allowDotFiles[] = "--allowdotfiles";
    char customerProof[] = "--customerproof";
    char* arguments[] = {program, dontResolve, allowDotFiles, customerProof, nullptr};
    while (running_) {
        if (ftpd_main(4, arguments, root_, &running_) != 0 && running_) Thread::sleep(kRetryDelayMs);
    }
}

} // namespace twf
