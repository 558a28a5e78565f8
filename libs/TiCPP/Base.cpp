/*
 * Counts live wrappers: both constructors add one and the destructor takes one off, atomically
 * across threads.
 */
#include "TiCPP/Base.h"

#include <atomic>

namespace ticpp {
namespace {

std::atomic<long> liveWrappers{0};

} // namespace

Base::Base() {
    ++liveWrappers;
}

Base::Base(const Base&) {
    ++liveWrappers;
}

Base::~Base() {
    --liveWrappers;
}

long Base::LiveWrappers() {
    return liveWrappers;
}

} // namespace ticpp
