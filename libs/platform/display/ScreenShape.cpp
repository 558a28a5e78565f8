/*
 * Turns launch words into a screen shape by looking up each dashed word in a fixed table.
 */
#include "platform/display/ScreenShape.h"

#include <strings.h>

namespace platform {
namespace {

// The first two shapes both span 320 x 480 points, and the last two 768 x 1024; only the pixels
// per point differ.
constexpr ScreenShape kFirstPhone{320, 480, 1.0f};
constexpr ScreenShape kSharpPhone{640, 960, 2.0f};
constexpr ScreenShape kPad{768, 1024, 1.0f};
constexpr ScreenShape kSharpPad{1536, 2048, 2.0f};

struct ShapeName {
    const char* name;
    ScreenShape shape;
};

constexpr ShapeName kShapes[] = {
    {"3gs", kFirstPhone},     {"iphone3gs", kFirstPhone},
    {"iphone4", kSharpPhone}, {"iphone4s", kSharpPhone},
    {"ipad", kPad},           {"ipad2", kPad},
    {"ipad3", kSharpPad},     {"ipod", kFirstPhone},
    {"ipod3", kFirstPhone},   {"ipod4", kSharpPhone},
};

} // namespace

ScreenShape screenShapeOf(const std::vector<std::string>& arguments) {
    ScreenShape shape;
    for (const std::string& argument : arguments) {
        if (argument.empty() || argument[0] != '-') continue;
        const char* name = argument.c_str();
        while (*name == '-')
            ++name;
        // The whole word must match, so "-ipad2" does not take the "ipad" entry; an unknown word
        // keeps the shape found so far.
        for (const ShapeName& entry : kShapes)
            if (strcasecmp(name, entry.name) == 0) shape = entry.shape;
    }
    return shape;
}

} // namespace platform
