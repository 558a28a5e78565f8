#pragma once

// Functions of a shared library looked up when first needed, so that a process that never calls them
// does not load the library, and all it depends on, at start.
#include <type_traits>

namespace platform {

// A table's class lists its functions once, as a macro taking X(name), and expands
// PLATFORM_FUNCTION_TABLE(list): an entry of each function's own name and type, and forEach, which
// hands the loader each entry with its name.
#define PLATFORM_FUNCTION_ENTRY(name) decltype(&::name) name = nullptr;
#define PLATFORM_FUNCTION_VISIT(name) visit(#name, name);
#define PLATFORM_FUNCTION_TABLE(list)                                                                        \
    list(PLATFORM_FUNCTION_ENTRY) template <class Visit> void forEach(Visit&& visit) {                       \
        list(PLATFORM_FUNCTION_VISIT)                                                                        \
    }

// The library's handle, kept open for the life of the process; null, with the reason logged, when it
// cannot be loaded.
void* openSharedLibrary(const char* soname);
// The function's address in the library; null, logged with both names, when it has none.
void* findLibraryFunction(void* library, const char* soname, const char* name);

// Fills every entry of the table from the library. When the library or any of the functions is
// missing, every entry stays null and the answer is false.
template <class Table> bool loadFunctionTable(const char* soname, Table& table) {
    static_assert(std::is_trivially_destructible_v<Table>, "a table outlives the statics that use it");
    table = Table{};
    void* library = openSharedLibrary(soname);
    if (!library) return false;
    bool complete = true;
    table.forEach([&](const char* name, auto& entry) {
        void* address = findLibraryFunction(library, soname, name);
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(address);
        complete = complete && address;
    });
    if (!complete) table = Table{};
    return complete;
}

} // namespace platform
