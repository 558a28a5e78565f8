#pragma once

#include "lumora/io/AttributeValueAccess.h"
#include "lumora/io/IAttributes.h"
#include "lumora/io/NumberListAttributes.h"
#include "lumora/io/ReferenceAttributes.h"
#include "lumora/io/ScalarAttributes.h"
#include "lumora/io/TextAttributes.h"

#include <boost/intrusive_ptr.hpp>

#include <type_traits>
#include <vector>

namespace lumora {
namespace io {

#define LUMORA_ATTRIBUTE_GROUP_IMPL(K, Param, Value, Kind, Default)                                          \
    void add##K(const char* name, Param value, bool readOnly) override {                                     \
        storeFirstValue(*append<Kind>(name, readOnly), value);                                               \
    }                                                                                                        \
    void add##K##FromText(const char* name, const wchar_t* text, bool readOnly) override {                   \
        append<Kind>(name, readOnly)->setWideString(text);                                                   \
    }                                                                                                        \
    void setAttributeAs##K(const char* name, Param value) override {                                         \
        if (IAttribute* attribute = find(name))                                                              \
            SValueAccess<Value>::set(*attribute, value);                                                     \
        else                                                                                                 \
            add##K(name, value, false);                                                                      \
    }                                                                                                        \
    Value getAttributeAs##K(const char* name) const override {                                               \
        return valueOf<Value>(find(name), Default);                                                          \
    }                                                                                                        \
    Value getAttributeAs##K(int32_t index) const override {                                                  \
        return valueOf<Value>(at(index), Default);                                                           \
    }                                                                                                        \
    void setAttributeAs##K(int32_t index, Param value) override {                                            \
        if (IAttribute* attribute = at(index)) SValueAccess<Value>::set(*attribute, value);                  \
    }

// The attribute container: a root context, the current context, and the video driver that texture
// and light attributes get.
class CAttributes : public IAttributes {
public:
    explicit CAttributes(const DriverRef& driver = nullptr);
    ~CAttributes() override;
    CAttributes(const CAttributes&) = delete;
    CAttributes& operator=(const CAttributes&) = delete;

    uint32_t getAttributeCount() const override;
    const char* getAttributeName(int32_t index) const override;
    EAttributeType getAttributeType(const char* name) const override;
    EAttributeType getAttributeType(int32_t index) const override;
    const wchar_t* getAttributeTypeName(const char* name) const override;
    const wchar_t* getAttributeTypeName(int32_t index) const override;
    bool existsAttribute(const char* name) const override { return find(name) != nullptr; }
    int32_t findAttribute(const char* name) const override;
    void clear() override;

    void pushContext(const char* name) override;
    void pushContext(const char* name, int32_t number) override;
    void pushGroup(int32_t number) override { pushContext("group", number); }
    void popContext() override;
    uint32_t getChildContextCount() const override;
    void enterChildContext(int32_t index) override;
    const std::string& getContextName() const override;

    LUMORA_ATTRIBUTE_GROUP_IMPL(Int, int32_t, int32_t, CIntAttribute, 0)
    LUMORA_ATTRIBUTE_GROUP_IMPL(Float, float, float, CFloatAttribute, 0.0f)

    void addString(const char* name, const char* text, bool readOnly) override;
    void setAttributeAsString(const char* name, const char* text) override;
    std::string getAttributeAsString(const char* name) const override;
    void getAttributeAsString(const char* name, char* target, size_t targetSize) const override;
    std::string getAttributeAsString(int32_t index) const override;
    void setAttributeAsString(int32_t index, const char* text) override;
    void addWideString(const char* name, const wchar_t* text, bool readOnly) override;
    void setAttributeAsWideString(const char* name, const wchar_t* text) override;
    std::wstring getAttributeAsWideString(const char* name) const override;
    void getAttributeAsWideString(const char* name, wchar_t* target, size_t targetSize) const override;
    std::wstring getAttributeAsWideString(int32_t index) const override;
    void setAttributeAsWideString(int32_t index, const wchar_t* text) override;

    void addBinary(const char* name, const void* data, int32_t length, bool readOnly) override;
    void addBinaryFromText(const char* name, const wchar_t* text, bool readOnly) override;
    void setAttributeAsBinary(const char* name, const void* data, int32_t length) override;
    void getAttributeAsBinary(const char* name, void* out, int32_t maxLength) const override;
    void getAttributeAsBinary(int32_t index, void* out, int32_t maxLength) const override;
    void setAttributeAsBinary(int32_t index, const void* data, int32_t length) override;

    void addStringWArray(const char* name, const WideStrings& values, bool readOnly) override;
    void setAttributeAsStringWArray(const char* name, const WideStrings& values) override;
    WideStrings getAttributeAsStringWArray(const char* name) const override;
    WideStrings getAttributeAsStringWArray(int32_t index) const override;
    void setAttributeAsStringWArray(int32_t index, const WideStrings& values) override;

    LUMORA_ATTRIBUTE_GROUP_IMPL(Bool, bool, bool, CBoolAttribute, false)

    void addEnum(const char* name, const char* value, const char* const* literals, bool readOnly) override;
    void addEnum(const char* name, int32_t index, const char* const* literals, bool readOnly) override;
    void setAttributeAsEnum(const char* name, const char* value, const char* const* literals) override;
    const char* getAttributeAsEnum(const char* name) const override;
    int32_t getAttributeAsEnumIndex(const char* name, const char* const* literals) const override;
    int32_t getAttributeAsEnumIndex(int32_t index, const char* const* literals) const override;
    const char* getAttributeAsEnum(int32_t index) const override;
    void getAttributeEnumLiterals(const char* name, std::vector<std::string>& out) const override;
    void getAttributeEnumLiterals(int32_t index, std::vector<std::string>& out) const override;
    void setAttributeAsEnum(int32_t index, const char* value, const char* const* literals) override;

    LUMORA_ATTRIBUTE_GROUP_IMPL(Color, const video::SColor&, video::SColor, CColorAttribute, video::SColor())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Colorf, const video::SColorf&, video::SColorf, CColorfAttribute,
                                video::SColorf(0.0f, 0.0f, 0.0f, 1.0f))
    LUMORA_ATTRIBUTE_GROUP_IMPL(Vector2di, const core::vector2d<int32_t>&, core::vector2d<int32_t>,
                                CVector2DIAttribute, core::vector2d<int32_t>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Vector3di, const core::vector3d<int32_t>&, core::vector3d<int32_t>,
                                CVector3DIAttribute, core::vector3d<int32_t>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Vector4di, const core::vector4d<int32_t>&, core::vector4d<int32_t>,
                                CVector4DIAttribute, core::vector4d<int32_t>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Vector2d, const core::vector2d<float>&, core::vector2d<float>,
                                CVector2DAttribute, core::vector2d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Vector3d, const core::vector3d<float>&, core::vector3d<float>,
                                CVector3DAttribute, core::vector3d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Vector4d, const core::vector4d<float>&, core::vector4d<float>,
                                CVector4DAttribute, core::vector4d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Rect, const core::rect<int32_t>&, core::rect<int32_t>, CRectAttribute,
                                core::rect<int32_t>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Matrix, const core::CMatrix4<float>&, core::CMatrix4<float>, CMatrixAttribute,
                                core::CMatrix4<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Quaternion, const core::quaternion&, core::quaternion, CQuaternionAttribute,
                                core::quaternion(0.0f, 1.0f, 0.0f, 0.0f))
    LUMORA_ATTRIBUTE_GROUP_IMPL(Box3d, const core::aabbox3d<float>&, core::aabbox3d<float>, CBBoxAttribute,
                                core::aabbox3d<float>(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f))
    LUMORA_ATTRIBUTE_GROUP_IMPL(Plane, const core::plane3d<float>&, core::plane3d<float>, CPlaneAttribute,
                                core::plane3d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Triangle, const core::triangle3d<float>&, core::triangle3d<float>,
                                CTriangleAttribute, core::triangle3d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Line2d, const core::line2d<float>&, core::line2d<float>, CLine2dAttribute,
                                core::line2d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Line3d, const core::line3d<float>&, core::line3d<float>, CLine3dAttribute,
                                core::line3d<float>())
    LUMORA_ATTRIBUTE_GROUP_IMPL(Texture, const TextureRef&, TextureRef, CTextureAttribute, nullptr)
    LUMORA_ATTRIBUTE_GROUP_IMPL(Light, const LightRef&, LightRef, CLightAttribute, nullptr)
    LUMORA_ATTRIBUTE_GROUP_IMPL(UserPointer, void*, void*, CUserPointerAttribute, nullptr)

private:
    class CContext : public IReferenceCounted {
    public:
        CContext(const std::string& name, CContext* parent) : name(name), parent(parent) {}

        std::string name;
        std::vector<boost::intrusive_ptr<IAttribute>> attributes;
        std::vector<boost::intrusive_ptr<CContext>> children;
        CContext* parent;
    };

    // Frees the nested contexts below the context.
    static void releaseChildren(CContext& context);
    IAttribute* find(const char* name) const;
    IAttribute* at(int32_t index) const;
    void removeAttribute(const char* name);
    // A null text removes the attribute; an absent one is appended as a narrow or wide string.
    template <class Char> void setTextByName(const char* name, const Char* text);

    // Texture and light attributes also get the container's driver.
    template <class Kind, class... Extra> Kind* append(const char* name, bool readOnly, Extra... extra) {
        Kind* attribute;
        if constexpr (std::is_constructible<Kind, const char*, bool, const DriverRef&>::value)
            attribute = new Kind(name, readOnly, driver_);
        else
            attribute = new Kind(name, readOnly, extra...);
        current_->attributes.emplace_back(attribute);
        return attribute;
    }

    template <class Value> static Value valueOf(const IAttribute* attribute, const Value& fallback) {
        return attribute ? SValueAccess<Value>::get(*attribute) : fallback;
    }

    CContext root_;
    CContext* current_;
    DriverRef driver_;
};

#undef LUMORA_ATTRIBUTE_GROUP_IMPL

} // namespace io
} // namespace lumora
