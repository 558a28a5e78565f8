#pragma once

namespace plume {

// The class ids that script objects and definitions answer through `is`; a class answers its own id
// and its bases'.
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
    CLASS_MOVIE_DEF_IMPL = 12,
    CLASS_MOVIE_DEFINITION = 13,
    CLASS_CHARACTER_DEF = 14,
    CLASS_SOUND_SAMPLE = 17,
    CLASS_ARRAY = 20,
    CLASS_SPRITE_DEFINITION = 15,
    CLASS_FONT = 23,
    CLASS_STAGE = 25,
    CLASS_EDIT_TEXT = 37,
    CLASS_BITMAP_CHARACTER = 38,
    CLASS_TEXT_FORMAT = 40,
    CLASS_STYLE_SHEET = 41,
    CLASS_TIMER = 43,
    CLASS_AS3_CLASS = 45,
    CLASS_EVENT = 50,
    CLASS_MOUSE_EVENT = 51,
    CLASS_TIMER_EVENT = 52,
    CLASS_NET_STATUS_EVENT = 53,
    CLASS_EVENT_DISPATCHER = 54,
};

} // namespace plume
