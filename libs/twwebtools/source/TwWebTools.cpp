#include "twwebtools/TwWebTools.h"

#include <atomic>

namespace twwt {
namespace {

std::atomic<bool> initialized{false};

} // namespace

TwWebTools* TwWebTools::GetInstance() {
    static TwWebTools* instance = new TwWebTools();
    return instance;
}

bool TwWebTools::IsInitialized() {
    return initialized;
}

bool TwWebTools::Initialize(const CreationSettings& settings) {
    if (initialized) return false;
    settings_ = settings;
    initialized = true;
    return true;
}

bool TwWebTools::Terminate() {
    initialized = false;
    return true;
}

} // namespace twwt
