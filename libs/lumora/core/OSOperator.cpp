/*
 * Keeps a widened copy of the system name and reads the tick frequency through sysconf; a null
 * rate just asks whether it is known.
 */
#include "lumora/core/OSOperator.h"

#include "lumora/core/TextWidth.h"

#include <unistd.h>

namespace lumora {

COSOperator::COSOperator(const char* operatingSystem) : operatingSystem_(core::widen(operatingSystem)) {}

bool COSOperator::getClockRate(int32_t* rate) const {
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return false;
    if (rate) *rate = static_cast<int32_t>(ticksPerSecond);
    return true;
}

} // namespace lumora
