#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/IAttribute.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumora {
namespace io {

// Passed beside the container to every serializeAttributes and deserializeAttributes. With mode 2,
// scene nodes also exchange their camera offset and rendering layer.
struct SAttributeReadWriteOptions {
    int32_t mode = 0;
};

// The six operations of a value kind K: add a value, add from a text, set by name (appending when
// absent), get by name and by index (the kind's default when absent), set by index.
#define LUMORA_ATTRIBUTE_GROUP(K, Param, Value)                                                              \
    virtual void add##K(const char* name, Param value, bool readOnly) = 0;                                   \
    virtual void add##K##FromText(const char* name, const wchar_t* text, bool readOnly) = 0;                 \
    virtual void setAttributeAs##K(const char* name, Param value) = 0;                                       \
    virtual Value getAttributeAs##K(const char* name) const = 0;                                             \
    virtual Value getAttributeAs##K(int32_t index) const = 0;                                                \
    virtual void setAttributeAs##K(int32_t index, Param value) = 0;

// Named, typed values in a tree of named contexts. Every operation works on the current context.
// Names compare byte for byte; a context may hold a name twice and look-ups find the first.
class IAttributes : public IReferenceCounted {
public:
    virtual uint32_t getAttributeCount() const = 0;
    virtual const char* getAttributeName(int32_t index) const = 0; // null out of range
    virtual EAttributeType getAttributeType(const char* name) const = 0;
    virtual EAttributeType getAttributeType(int32_t index) const = 0;
    virtual const wchar_t* getAttributeTypeName(const char* name) const = 0;
    virtual const wchar_t* getAttributeTypeName(int32_t index) const = 0;
    virtual bool existsAttribute(const char* name) const = 0;
    virtual int32_t findAttribute(const char* name) const = 0; // -1 when absent
    virtual void clear() = 0;

    virtual void pushContext(const char* name) = 0; // created when absent
    virtual void pushContext(const char* name, int32_t number) = 0;
    virtual void pushGroup(int32_t number) = 0; // "group" and the number
    virtual void popContext() = 0;              // ignored at the root
    virtual uint32_t getChildContextCount() const = 0;
    virtual void enterChildContext(int32_t index) = 0;
    virtual const std::string& getContextName() const = 0;

    LUMORA_ATTRIBUTE_GROUP(Int, int32_t, int32_t)
    LUMORA_ATTRIBUTE_GROUP(Float, float, float)

    // Texts. A null text set by name removes the attribute; copies into a buffer are cut to its size
    // and always end with a NUL.
    virtual void addString(const char* name, const char* text, bool readOnly) = 0;
    virtual void setAttributeAsString(const char* name, const char* text) = 0;
    virtual std::string getAttributeAsString(const char* name) const = 0;
    virtual void getAttributeAsString(const char* name, char* target, size_t targetSize) const = 0;
    virtual std::string getAttributeAsString(int32_t index) const = 0;
    virtual void setAttributeAsString(int32_t index, const char* text) = 0;
    virtual void addWideString(const char* name, const wchar_t* text, bool readOnly) = 0;
    virtual void setAttributeAsWideString(const char* name, const wchar_t* text) = 0;
    virtual std::wstring getAttributeAsWideString(const char* name) const = 0;
    virtual void getAttributeAsWideString(const char* name, wchar_t* target, size_t targetSize) const = 0;
    virtual std::wstring getAttributeAsWideString(int32_t index) const = 0;
    virtual void setAttributeAsWideString(int32_t index, const wchar_t* text) = 0;

    virtual void addBinary(const char* name, const void* data, int32_t length, bool readOnly) = 0;
    virtual void addBinaryFromText(const char* name, const wchar_t* text, bool readOnly) = 0;
    virtual void setAttributeAsBinary(const char* name, const void* data, int32_t length) = 0;
    virtual void getAttributeAsBinary(const char* name, void* out, int32_t maxLength) const = 0;
    virtual void getAttributeAsBinary(int32_t index, void* out, int32_t maxLength) const = 0;
    virtual void setAttributeAsBinary(int32_t index, const void* data, int32_t length) = 0;

    virtual void addStringWArray(const char* name, const WideStrings& values, bool readOnly) = 0;
    virtual void setAttributeAsStringWArray(const char* name, const WideStrings& values) = 0;
    virtual WideStrings getAttributeAsStringWArray(const char* name) const = 0;
    virtual WideStrings getAttributeAsStringWArray(int32_t index) const = 0;
    virtual void setAttributeAsStringWArray(int32_t index, const WideStrings& values) = 0;

    LUMORA_ATTRIBUTE_GROUP(Bool, bool, bool)

    // Enumerations. Literal lists end with a null entry; null means none.
    virtual void addEnum(const char* name, const char* value, const char* const* literals, bool readOnly) = 0;
    virtual void addEnum(const char* name, int32_t index, const char* const* literals, bool readOnly) = 0;
    virtual void setAttributeAsEnum(const char* name, const char* value, const char* const* literals) = 0;
    virtual const char* getAttributeAsEnum(const char* name) const = 0;
    // Position of the value in the caller's literals, compared exactly; -1 when absent or not found.
    virtual int32_t getAttributeAsEnumIndex(const char* name, const char* const* literals) const = 0;
    virtual int32_t getAttributeAsEnumIndex(int32_t index, const char* const* literals) const = 0;
    virtual const char* getAttributeAsEnum(int32_t index) const = 0;
    // Leaves `out` alone unless the attribute is an enumeration.
    virtual void getAttributeEnumLiterals(const char* name, std::vector<std::string>& out) const = 0;
    virtual void getAttributeEnumLiterals(int32_t index, std::vector<std::string>& out) const = 0;
    virtual void setAttributeAsEnum(int32_t index, const char* value, const char* const* literals) = 0;

    LUMORA_ATTRIBUTE_GROUP(Color, const video::SColor&, video::SColor)
    LUMORA_ATTRIBUTE_GROUP(Colorf, const video::SColorf&, video::SColorf)
    LUMORA_ATTRIBUTE_GROUP(Vector2di, const core::vector2d<int32_t>&, core::vector2d<int32_t>)
    LUMORA_ATTRIBUTE_GROUP(Vector3di, const core::vector3d<int32_t>&, core::vector3d<int32_t>)
    LUMORA_ATTRIBUTE_GROUP(Vector4di, const core::vector4d<int32_t>&, core::vector4d<int32_t>)
    LUMORA_ATTRIBUTE_GROUP(Vector2d, const core::vector2d<float>&, core::vector2d<float>)
    LUMORA_ATTRIBUTE_GROUP(Vector3d, const core::vector3d<float>&, core::vector3d<float>)
    LUMORA_ATTRIBUTE_GROUP(Vector4d, const core::vector4d<float>&, core::vector4d<float>)
    LUMORA_ATTRIBUTE_GROUP(Rect, const core::rect<int32_t>&, core::rect<int32_t>)
    LUMORA_ATTRIBUTE_GROUP(Matrix, const core::CMatrix4<float>&, core::CMatrix4<float>)
    LUMORA_ATTRIBUTE_GROUP(Quaternion, const core::quaternion&, core::quaternion)
    LUMORA_ATTRIBUTE_GROUP(Box3d, const core::aabbox3d<float>&, core::aabbox3d<float>)
    LUMORA_ATTRIBUTE_GROUP(Plane, const core::plane3d<float>&, core::plane3d<float>)
    LUMORA_ATTRIBUTE_GROUP(Triangle, const core::triangle3d<float>&, core::triangle3d<float>)
    LUMORA_ATTRIBUTE_GROUP(Line2d, const core::line2d<float>&, core::line2d<float>)
    LUMORA_ATTRIBUTE_GROUP(Line3d, const core::line3d<float>&, core::line3d<float>)
    LUMORA_ATTRIBUTE_GROUP(Texture, const TextureRef&, TextureRef)
    LUMORA_ATTRIBUTE_GROUP(Light, const LightRef&, LightRef)
    LUMORA_ATTRIBUTE_GROUP(UserPointer, void*, void*)
};

#undef LUMORA_ATTRIBUTE_GROUP

} // namespace io
} // namespace lumora
