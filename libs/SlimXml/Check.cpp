#include "SlimXml/Check.h"

#include <cstdio>
#include <cstdlib>

namespace slim {

void checkFailed(const char* file, int line, const char* condition) {
    std::fprintf(stderr, "%s(%d): assertion failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace slim
