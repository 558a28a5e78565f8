#include "lumora/io/EAttributeTypes.h"

namespace lumora {
namespace io {

const wchar_t* getAttributeTypeName(EAttributeType type) {
    static const wchar_t* const names[] = {
        L"int",       L"float",    L"string",   L"bool",         L"enum",      L"color",
        L"colorf",    L"vector2d", L"vector3d", L"vector4d",     L"vector2di", L"vector3di",
        L"vector4di", L"rect",     L"matrix",   L"quaternion",   L"box3d",     L"plane",
        L"triangle",  L"line2d",   L"line3d",   L"stringwarray", L"floatlist", L"intlist",
        L"binary",    L"texture",  L"light",    L"userPointer"};
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(sizeof(names) / sizeof(names[0]))) return L"unknown";
    return names[index];
}

} // namespace io
} // namespace lumora
