/*
 * Limits the calling process through setrlimit, adding the requested room to the address space
 * that /proc reports as already mapped.
 */
#include "support/BoundedChild.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESTSUPPORT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TESTSUPPORT_SANITIZED 1
#endif
#endif

namespace testsupport {

namespace {

size_t mappedBytes() {
    // The first number in statm is the total program size in pages: 1000 pages of 4096 bytes make
    // 4096000. If it cannot be read, the count stays 0.
    size_t pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return pages * size_t(sysconf(_SC_PAGESIZE));
}

} // namespace

void boundChildMemory(size_t room) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#ifndef TESTSUPPORT_SANITIZED
    const rlimit bound{mappedBytes() + room, RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &bound);
#else
    (void)room;
    (void)&mappedBytes;
#endif
}

} // namespace testsupport
