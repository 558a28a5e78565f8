#include "twf/fs/Path.h"

#include <cstring>
#include <string>
#include <vector>

namespace twf {

bool joinPath(char* out, size_t size, std::initializer_list<const char*> parts) {
    if (!out || size == 0) return false;
    size_t length = 0;
    // Appends when the text and a terminator still fit.
    auto append = [&](const char* text, size_t count) {
        if (length + count >= size) return false;
        std::memcpy(out + length, text, count);
        length += count;
        return true;
    };
    for (const char* part : parts) {
        if (!part || !*part) continue;
        if (length > 0) {
            const bool endsWithSlash = out[length - 1] == '/';
            if (endsWithSlash && part[0] == '/') ++part;
            if (!endsWithSlash && part[0] != '/' && !append("/", 1)) {
                out[0] = '\0';
                return false;
            }
        }
        if (!append(part, std::strlen(part))) {
            out[0] = '\0';
            return false;
        }
    }
    if (length > 0 && out[length - 1] == '/') --length;
    out[length] = '\0';
    return true;
}

size_t normalizePath(char* out, size_t size, const char* path) {
    std::string result;
    if (!path || !*path) {
        result = ".";
    } else {
        const bool absolute = path[0] == '/';
        const bool doubleSlash = std::strncmp(path, "//", 2) == 0 && path[2] != '/';
        std::vector<std::string> kept;
        const char* cursor = path;
        while (*cursor) {
            const char* end = std::strchr(cursor, '/');
            if (!end) end = cursor + std::strlen(cursor);
            const std::string component(cursor, end);
            cursor = *end ? end + 1 : end;
            if (component.empty() || component == ".") continue;
            if (component != "..") {
                kept.push_back(component);
            } else if ((!absolute && kept.empty()) || (!kept.empty() && kept.back() == "..")) {
                kept.push_back(component);
            } else if (!kept.empty()) {
                kept.pop_back();
            }
        }
        result = doubleSlash ? "//" : absolute ? "/" : "";
        for (size_t i = 0; i < kept.size(); ++i) {
            if (i > 0) result += '/';
            result += kept[i];
        }
    }
    const size_t needed = result.size() + 1;
    if (out && size > 0) {
        if (needed <= size)
            std::memcpy(out, result.c_str(), needed);
        else
            out[0] = '\0';
    }
    return needed;
}

} // namespace twf
