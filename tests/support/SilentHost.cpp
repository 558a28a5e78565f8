/*
 * Listens on a loopback port without ever calling accept, so clients connect through the backlog
 * and then wait in vain. The constructor throws when it cannot listen, so a finished object has a
 * socket to close.
 */
#include "support/SilentHost.h"

#include "support/LoopbackListener.h"

#include <unistd.h>

#include <stdexcept>

namespace testsupport {
namespace {

constexpr int kSilentHostBacklog = 16;

} // namespace

SilentHost::SilentHost() {
    listener_ = ListenOnLoopback(kSilentHostBacklog, port_);
    if (listener_ < 0) throw std::runtime_error("silent host: no listening socket");
}

SilentHost::~SilentHost() {
    ::close(listener_);
}

std::string SilentHost::Address() const {
    return "127.0.0.1:" + std::to_string(port_);
}

} // namespace testsupport
