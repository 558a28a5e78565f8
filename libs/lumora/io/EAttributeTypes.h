#pragma once

namespace lumora {
namespace io {

// Type ids of the attribute kinds; the numbers and names are those the files use.
enum EAttributeType {
    ATTR_INT = 0,
    ATTR_FLOAT = 1,
    ATTR_STRING = 2,
    ATTR_BOOL = 3,
    ATTR_ENUM = 4,
    ATTR_COLOR = 5,
    ATTR_COLORF = 6,
    ATTR_VECTOR2D = 7,
    ATTR_VECTOR3D = 8,
    ATTR_VECTOR4D = 9,
    ATTR_VECTOR2DI = 10,
    ATTR_VECTOR3DI = 11,
    ATTR_VECTOR4DI = 12,
    ATTR_RECT = 13,
    ATTR_MATRIX = 14,
    ATTR_QUATERNION = 15,
    ATTR_BOX3D = 16,
    ATTR_PLANE = 17,
    ATTR_TRIANGLE = 18,
    ATTR_LINE2D = 19,
    ATTR_LINE3D = 20,
    ATTR_STRINGWARRAY = 21,
    ATTR_FLOATLIST = 22,
    ATTR_INTLIST = 23,
    ATTR_BINARY = 24,
    ATTR_TEXTURE = 25,
    ATTR_LIGHT = 26,
    ATTR_USERPOINTER = 27,
    ATTR_UNKNOWN = 29,
};

// The file word of a type id; "unknown" for ids that no kind reports.
const wchar_t* getAttributeTypeName(EAttributeType type);

} // namespace io
} // namespace lumora
