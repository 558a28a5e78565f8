#include "lumora/core/MatrixPoolLock.h"

namespace lumora {
namespace core {

twf::SpinLock MatrixPoolLock;

} // namespace core
} // namespace lumora
