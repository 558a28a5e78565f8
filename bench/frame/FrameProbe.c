// Preloaded into the game by bench/frame/measure.sh. Every heap call (malloc, calloc, realloc,
// the aligned forms and every free of a block) is counted on the thread that makes it, and apart
// when the call comes straight from the program's own code (the executable: the project's libraries
// are linked in, and its operator new forwards to malloc) rather than from a shared library. Each
// present of a frame (the headless display's glFlush, a window's read-back of its turned frame)
// records the time, the process's CPU time and the calls since the thread's previous present, and the
// draw calls (glDrawElements and glDrawArrays, also those reached through eglGetProcAddress) since the
// previous present; at the exit the records and the peak resident size go to the file FRAME_PROBE_FILE
// names:
//   "peak_kb K"
//   "frame N wall_s S cpu_s C program P libraries L other_threads O draws D"
// With FRAME_PROBE_STACKS_FROM set to a frame number, the program's own heap calls on the presenting
// thread from that frame on also leave their call stacks, as addresses in the executable (library
// frames as "-"), which addr2line -f -C -e build/bin/game names:
//   "stack N address address ..."
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <execinfo.h>
#include <link.h>
#include <stdatomic.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>

#define RECORD_SETTING "FRAME_PROBE_FILE"
#define STACKS_SETTING "FRAME_PROBE_STACKS_FROM"
#define EXPORTED __attribute__((visibility("default")))

// The C library's own entry points, which the counting ones forward to without a lookup (a lookup
// through dlsym would allocate before it is done).
extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* block);

enum { kMaxFrames = 1 << 17, kMaxSegments = 8, kMaxStacks = 4096, kStackDepth = 16 };

typedef struct {
    double wall;
    double cpu;
    uint32_t program;
    uint32_t libraries;
    uint64_t otherThreads;
    uint32_t draws;
} FrameRecord;

typedef struct {
    uintptr_t begin;
    uintptr_t end;
} Segment;

static FrameRecord records[kMaxFrames];
static atomic_uint frameCount;
static atomic_uint_fast64_t allCalls;
// The executable's code, where the program's own calls come from.
static Segment programCode[kMaxSegments];
static int programSegments;
static uintptr_t programBase;

typedef struct {
    unsigned frame;
    int depth;
    void* frames[kStackDepth];
} Stack;

static Stack stacks[kMaxStacks];
static atomic_uint stackCount;
static unsigned stacksFrom; // 0: no stacks
static __thread int presentingThread;
static __thread int inStackWalk;

static __thread uint32_t threadProgramCalls;
static __thread uint32_t threadLibraryCalls;
static __thread uint32_t presentedProgramCalls;
static __thread uint32_t presentedLibraryCalls;
static __thread uint64_t presentedAllCalls;

typedef void (*FlushCall)(void);
static FlushCall realFlush;
typedef void (*ReadPixelsCall)(int, int, int, int, unsigned, unsigned, void*);
static ReadPixelsCall realReadPixels;

typedef void (*DrawElementsCall)(unsigned mode, int count, unsigned type, const void* indices);
typedef void (*DrawArraysCall)(unsigned mode, int first, int count);
typedef void* (*ProcAddressCall)(const char* name);
static DrawElementsCall realDrawElements;
static DrawArraysCall realDrawArrays;
static ProcAddressCall realProcAddress;
static atomic_uint drawCalls;
static unsigned presentedDraws;

static int isProgramCode(uintptr_t address) {
    for (int i = 0; i < programSegments; ++i)
        if (address >= programCode[i].begin && address < programCode[i].end) return 1;
    return 0;
}

// The walk itself may reach the heap; those calls are not recorded again.
static void recordStack(void) {
    const unsigned frame = atomic_load_explicit(&frameCount, memory_order_relaxed) + 1;
    if (!stacksFrom || !presentingThread || inStackWalk || frame < stacksFrom) return;
    const unsigned slot = atomic_fetch_add(&stackCount, 1);
    if (slot >= kMaxStacks) return;
    inStackWalk = 1;
    stacks[slot].frame = frame;
    stacks[slot].depth = backtrace(stacks[slot].frames, kStackDepth);
    inStackWalk = 0;
}

static __attribute__((always_inline)) inline void count(const void* caller) {
    if (isProgramCode((uintptr_t)caller)) {
        ++threadProgramCalls;
        recordStack();
    } else {
        ++threadLibraryCalls;
    }
    atomic_fetch_add_explicit(&allCalls, 1, memory_order_relaxed);
}

// The first object the loader lists is the executable.
static int findProgramCode(struct dl_phdr_info* info, size_t size, void* data) {
    (void)size;
    (void)data;
    programBase = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum && programSegments < kMaxSegments; ++i) {
        const ElfW(Phdr)* header = &info->dlpi_phdr[i];
        if (header->p_type != PT_LOAD || !(header->p_flags & PF_X)) continue;
        programCode[programSegments].begin = info->dlpi_addr + header->p_vaddr;
        programCode[programSegments].end = info->dlpi_addr + header->p_vaddr + header->p_memsz;
        ++programSegments;
    }
    return 1;
}

__attribute__((constructor)) static void prepare(void) {
    dl_iterate_phdr(findProgramCode, NULL);
    realFlush = (FlushCall)dlsym(RTLD_NEXT, "glFlush");
    realReadPixels = (ReadPixelsCall)dlsym(RTLD_NEXT, "glReadPixels");
    realDrawElements = (DrawElementsCall)dlsym(RTLD_NEXT, "glDrawElements");
    realDrawArrays = (DrawArraysCall)dlsym(RTLD_NEXT, "glDrawArrays");
    realProcAddress = (ProcAddressCall)dlsym(RTLD_NEXT, "eglGetProcAddress");
    const char* from = getenv(STACKS_SETTING);
    if (from && *from) {
        stacksFrom = (unsigned)strtoul(from, NULL, 10);
        // The first walk loads the unwinder; later ones find it loaded.
        void* frames[1];
        backtrace(frames, 1);
    }
}

static double seconds(clockid_t clock) {
    struct timespec now;
    clock_gettime(clock, &now);
    return (double)now.tv_sec + (double)now.tv_nsec * 1e-9;
}

static void recordPresent(void) {
    presentingThread = 1;
    const unsigned frame = atomic_fetch_add(&frameCount, 1);
    if (frame >= kMaxFrames) return;
    const uint64_t all = atomic_load_explicit(&allCalls, memory_order_relaxed);
    FrameRecord* record = &records[frame];
    record->wall = seconds(CLOCK_MONOTONIC);
    record->cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    record->program = threadProgramCalls - presentedProgramCalls;
    record->libraries = threadLibraryCalls - presentedLibraryCalls;
    record->otherThreads = (all - presentedAllCalls) - record->program - record->libraries;
    presentedProgramCalls = threadProgramCalls;
    presentedLibraryCalls = threadLibraryCalls;
    presentedAllCalls = all;
    const unsigned draws = atomic_load_explicit(&drawCalls, memory_order_relaxed);
    record->draws = draws - presentedDraws;
    presentedDraws = draws;
}

EXPORTED void glDrawElements(unsigned mode, int countOf, unsigned type, const void* indices) {
    atomic_fetch_add_explicit(&drawCalls, 1, memory_order_relaxed);
    if (realDrawElements) realDrawElements(mode, countOf, type, indices);
}

EXPORTED void glDrawArrays(unsigned mode, int first, int countOf) {
    atomic_fetch_add_explicit(&drawCalls, 1, memory_order_relaxed);
    if (realDrawArrays) realDrawArrays(mode, first, countOf);
}

// The driver looks its GL entry points up: the two draw calls are handed out counted.
EXPORTED void* eglGetProcAddress(const char* name) {
    void* entry = realProcAddress ? realProcAddress(name) : NULL;
    if (!entry) return NULL;
    if (strcmp(name, "glDrawElements") == 0) {
        realDrawElements = (DrawElementsCall)entry;
        return (void*)glDrawElements;
    }
    if (strcmp(name, "glDrawArrays") == 0) {
        realDrawArrays = (DrawArraysCall)entry;
        return (void*)glDrawArrays;
    }
    return entry;
}

EXPORTED void glFlush(void) {
    if (realFlush) realFlush();
    recordPresent();
}

EXPORTED void glReadPixels(int x, int y, int width, int height, unsigned format, unsigned type,
                           void* pixels) {
    if (realReadPixels) realReadPixels(x, y, width, height, format, type, pixels);
    recordPresent();
}

static void writeStacks(FILE* file) {
    unsigned recorded = atomic_load(&stackCount);
    if (recorded > kMaxStacks) recorded = kMaxStacks;
    for (unsigned i = 0; i < recorded; ++i) {
        fprintf(file, "stack %u", stacks[i].frame);
        for (int f = 0; f < stacks[i].depth; ++f) {
            const uintptr_t address = (uintptr_t)stacks[i].frames[f];
            if (isProgramCode(address))
                fprintf(file, " 0x%lx", (unsigned long)(address - programBase));
            else
                fprintf(file, " -");
        }
        fputc('\n', file);
    }
}

__attribute__((destructor)) static void writeRecords(void) {
    const char* path = getenv(RECORD_SETTING);
    if (!path || !*path) return;
    FILE* file = fopen(path, "w");
    if (!file) return;
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    fprintf(file, "peak_kb %ld\n", usage.ru_maxrss);
    unsigned frames = atomic_load(&frameCount);
    if (frames > kMaxFrames) frames = kMaxFrames;
    for (unsigned i = 0; i < frames; ++i)
        fprintf(file, "frame %u wall_s %.6f cpu_s %.6f program %u libraries %u other_threads %llu draws %u\n",
                i + 1, records[i].wall, records[i].cpu, records[i].program, records[i].libraries,
                (unsigned long long)records[i].otherThreads, records[i].draws);
    writeStacks(file);
    fclose(file);
}

EXPORTED void* malloc(size_t size) {
    count(__builtin_return_address(0));
    return __libc_malloc(size);
}

EXPORTED void* calloc(size_t countOf, size_t size) {
    count(__builtin_return_address(0));
    return __libc_calloc(countOf, size);
}

EXPORTED void* realloc(void* block, size_t size) {
    count(__builtin_return_address(0));
    return __libc_realloc(block, size);
}

EXPORTED void free(void* block) {
    if (!block) return;
    count(__builtin_return_address(0));
    __libc_free(block);
}

EXPORTED void* memalign(size_t alignment, size_t size) {
    count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

EXPORTED void* aligned_alloc(size_t alignment, size_t size) {
    count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

EXPORTED int posix_memalign(void** out, size_t alignment, size_t size) {
    count(__builtin_return_address(0));
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* block = __libc_memalign(alignment, size);
    if (!block && size != 0) return ENOMEM;
    *out = block;
    return 0;
}
