#include "support/PeakMemory.h"

#include <sys/resource.h>

namespace testsupport {

uint64_t peakResidentBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    constexpr uint64_t kBytesPerKilobyte = 1024;
    return static_cast<uint64_t>(usage.ru_maxrss) * kBytesPerKilobyte;
}

} // namespace testsupport
