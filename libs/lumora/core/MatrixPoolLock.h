#pragma once

#include "twf/thread/SpinLock.h"

namespace lumora {
namespace core {

// Guards the engine's pool of 4x4 matrices from which lights and materials take their transformations.
extern twf::SpinLock MatrixPoolLock;

} // namespace core
} // namespace lumora
