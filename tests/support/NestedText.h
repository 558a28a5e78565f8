#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// `depth` opening pieces, the inner text, then `depth` closing pieces: deep nesting for the readers.
inline std::string nestedText(size_t depth, const std::string& open, const std::string& close,
                              const std::string& inner = std::string()) {
    std::string text;
    text.reserve(depth * (open.size() + close.size()) + inner.size());
    for (size_t i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (size_t i = 0; i < depth; ++i)
        text += close;
    return text;
}

} // namespace testsupport
