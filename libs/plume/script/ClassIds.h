#pragma once

namespace plume {

// The class ids that script objects answer through `is`; a class answers its own id and its bases'.
enum ClassId {
    CLASS_OBJECT = 0,
    CLASS_CHARACTER = 1,
    CLASS_SPRITE_INSTANCE = 2,
    CLASS_GENERIC_CHARACTER = 3,
    CLASS_CONTAINER = 4,
    CLASS_FUNCTION = 5,
    CLASS_CPP_FUNCTION = 6,
    CLASS_SCRIPT_FUNCTION = 7,
    CLASS_AS3_FUNCTION = 8,
    CLASS_AS3_FUNCTION_BINDING = 9,
    CLASS_MOVIE_DEFINITION = 14,
    CLASS_STAGE = 25,
    CLASS_DISPLAY_OBJECT = 54,
    CLASS_AS3_CLASS = 45,
};

} // namespace plume
