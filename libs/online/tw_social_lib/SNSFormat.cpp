/*
 * Formats in two passes, one to measure and one to write; an empty result or a formatting error
 * gives an empty string.
 */
#include "online/tw_social_lib/SNSFormat.h"

#include <cstdarg>
#include <cstdio>

std::string snsFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The measuring pass uses up its argument list, so the writing pass needs a copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}
