#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace lumora {
namespace io {

// The names of an archive's entries, in blocks that never move, each name ended by a zero: a table of
// thousands of entries holds a few blocks instead of three strings per entry.
class CArchiveNamePool {
public:
    // Room for `length` bytes, followed by the zero already written.
    char* allocate(size_t length);

private:
    static constexpr size_t kBlockBytes = 64 * 1024;

    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t used_ = 0;
    size_t capacity_ = 0;
};

} // namespace io
} // namespace lumora
