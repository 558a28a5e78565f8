#include "online/nexa/JsonText.h"

#include <json/reader.h>

#include <exception>

namespace nexa {
namespace {

// The services answer flat records; the operation threads run on 32 KB stacks.
constexpr int kMaxNesting = 64;

bool nestsWithin(const char* text, size_t length, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace

bool ParseJsonText(const char* text, size_t length, Json::Value& value) {
    value = Json::Value();
    if (!text || length == 0 || !nestsWithin(text, length, kMaxNesting)) return false;
    try {
        Json::Reader reader;
        if (reader.parse(text, text + length, value, true)) return true;
    } catch (const std::exception&) {
        // The reader's own limits end in an exception: the answer is not usable.
    }
    value = Json::Value();
    return false;
}

} // namespace nexa
