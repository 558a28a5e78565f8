/*
 * Clamps before casting, because casting an out-of-range double is undefined; -2.9 gives -2.
 */
#include "core/scripting/ScriptNumbers.h"

#include <climits>
#include <cmath>

int32_t SaturatingInt(double number) {
    if (std::isnan(number)) return 0;
    if (number >= double(INT32_MAX)) return INT32_MAX;
    if (number <= double(INT32_MIN)) return INT32_MIN;
    return static_cast<int32_t>(number);
}
