/*
 * Routes the tools' allocations through three replaceable functions, which start as the C
 * library's. NonCopyable's new and delete use them too, so objects of derived classes follow the
 * same hooks.
 */
#include "twwebtools/Memory.h"

#include "twwebtools/Managed.h"

#include <cstdlib>
#include <new>

namespace {

void* systemNew(size_t size, int32_t, const char*, const char*, int32_t) {
    return std::malloc(size);
}

void* systemRealloc(void* block, size_t size, int32_t, const char*, int32_t) {
    return std::realloc(block, size);
}

// Initialised with constants, so they are usable even by constructors of global objects.
twwt::NewFunction newHook = &systemNew;
twwt::ReallocFunction reallocHook = &systemRealloc;
twwt::FreeFunction freeHook = &std::free;

} // namespace

void* TwwtNew(size_t size, int32_t hint, const char* file, const char* function, int32_t line) {
    return newHook(size, hint, file, function, line);
}

void* TwwtRealloc(void* block, size_t size, int32_t hint, const char* file, int32_t line) {
    return reallocHook(block, size, hint, file, line);
}

void TwwtFree(void* block) {
    freeHook(block);
}

namespace twwt {

void* NonCopyable::operator new(size_t size) {
    void* block = TwwtNew(size, kAllocationHint, __FILE__, "new", __LINE__);
    // The hook reports failure with null, but a plain operator new has to throw instead.
    if (!block) throw std::bad_alloc();
    return block;
}

void NonCopyable::operator delete(void* block) {
    TwwtFree(block);
}

// A block is freed by the hook set at that time, so change hooks only while no block from the old
// ones is left. The pointers have no lock: set them before other threads allocate.
void SetAllocationHooks(NewFunction allocate, ReallocFunction reallocate, FreeFunction release) {
    newHook = allocate ? allocate : &systemNew;
    reallocHook = reallocate ? reallocate : &systemRealloc;
    freeHook = release ? release : &std::free;
}

} // namespace twwt
