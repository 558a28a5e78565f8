/*
 * Reads the environment variable afresh at each call; unset means off.
 */
#include "core/settings/DevelopmentSetting.h"

#include <cstdlib>
#include <cstring>

bool IsDevelopmentEnabled() {
    const char* value = std::getenv("FABLEMOOR_DEVELOPMENT");
    return value && std::strcmp(value, "1") == 0;
}
