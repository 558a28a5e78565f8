#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/io/EAttributeTypes.h"
#include "lumora/math/Aabbox3d.h"
#include "lumora/math/Color.h"
#include "lumora/math/Line2d.h"
#include "lumora/math/Line3d.h"
#include "lumora/math/Matrix4.h"
#include "lumora/math/Plane3d.h"
#include "lumora/math/Quaternion.h"
#include "lumora/math/Rect.h"
#include "lumora/math/Triangle3d.h"
#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector3d.h"
#include "lumora/math/Vector4d.h"
#include "lumora/video/ITexture.h"
#include "lumora/video/Light.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
namespace io {

using TextureRef = boost::intrusive_ptr<video::ITexture>;
using LightRef = boost::intrusive_ptr<video::CLight>;
using WideStrings = std::vector<std::wstring>;
using IntPair = std::pair<int32_t, int32_t>;

// One named, typed value. Every kind answers every value type: it converts where its kind defines a
// conversion and otherwise answers the defaults below; setters it does not convert are ignored.
class IAttribute : public IReferenceCounted {
public:
    IAttribute(const char* name, bool readOnly) : name_(name), readOnly_(readOnly) {}

    const std::string& getName() const { return name_; }
    bool isReadOnly() const { return readOnly_; }

    virtual int32_t getInt() const { return 0; }
    virtual float getFloat() const { return 0.0f; }
    virtual video::SColorf getColorf() const { return video::SColorf(1.0f, 1.0f, 1.0f, 1.0f); }
    virtual video::SColor getColor() const { return video::SColor(255, 255, 255, 255); }
    virtual std::string getString() const;
    virtual std::wstring getWideString() const { return std::wstring(); }
    virtual WideStrings getStringWArray() const { return WideStrings(); }
    virtual bool getBool() const { return false; }
    virtual void getBinary(void* out, int32_t maxLength) const {}
    virtual core::vector3d<float> getVector3d() const { return core::vector3d<float>(); }
    virtual core::vector4d<float> getVector4d() const { return core::vector4d<float>(); }
    virtual core::rect<int32_t> getRect() const { return core::rect<int32_t>(); }
    virtual core::quaternion getQuaternion() const { return core::quaternion(); }
    virtual core::CMatrix4<float> getMatrix() const { return core::CMatrix4<float>(); }
    virtual core::triangle3d<float> getTriangle() const { return core::triangle3d<float>(); }
    virtual core::vector2d<float> getVector2d() const { return core::vector2d<float>(); }
    virtual core::vector2d<int32_t> getVector2di() const { return core::vector2d<int32_t>(); }
    virtual core::vector3d<int32_t> getVector3di() const { return core::vector3d<int32_t>(); }
    virtual core::vector4d<int32_t> getVector4di() const { return core::vector4d<int32_t>(); }
    virtual core::line2d<float> getLine2d() const;
    virtual core::line2d<int32_t> getLine2di() const;
    virtual core::line3d<float> getLine3d() const;
    virtual core::line3d<int32_t> getLine3di() const;
    virtual IntPair getIntPair() const { return IntPair(0, 0); }
    virtual core::aabbox3d<float> getBox3d() const { return core::aabbox3d<float>(); }
    virtual core::plane3d<float> getPlane() const { return core::plane3d<float>(); }
    virtual TextureRef getTexture() const { return nullptr; }
    virtual LightRef getLight() const { return nullptr; }
    virtual const char* getEnum() const { return nullptr; }
    virtual void* getUserPointer() const { return nullptr; }

    virtual void setInt(int32_t value) {}
    virtual void setFloat(float value) {}
    virtual void setString(const char* text) {}
    virtual void setWideString(const wchar_t* text);
    virtual void setStringWArray(const WideStrings& values) {}
    virtual void setColorf(const video::SColorf& value) {}
    virtual void setColor(const video::SColor& value) {}
    virtual void setBool(bool value) {}
    virtual void setBinary(const void* data, int32_t length) {}
    virtual void setVector2d(const core::vector2d<float>& value) {}
    virtual void setVector3d(const core::vector3d<float>& value) {}
    virtual void setVector4d(const core::vector4d<float>& value) {}
    virtual void setRect(const core::rect<int32_t>& value) {}
    virtual void setQuaternion(const core::quaternion& value) {}
    virtual void setMatrix(const core::CMatrix4<float>& value) {}
    virtual void setTriangle(const core::triangle3d<float>& value) {}
    virtual void setVector2di(const core::vector2d<int32_t>& value) {}
    virtual void setVector3di(const core::vector3d<int32_t>& value) {}
    virtual void setVector4di(const core::vector4d<int32_t>& value) {}
    virtual void setLine2d(const core::line2d<float>& value) {}
    virtual void setLine2di(const core::line2d<int32_t>& value) {}
    virtual void setLine3d(const core::line3d<float>& value) {}
    virtual void setLine3di(const core::line3d<int32_t>& value) {}
    virtual void setIntPair(const IntPair& value) {}
    virtual void setBox3d(const core::aabbox3d<float>& value) {}
    virtual void setPlane(const core::plane3d<float>& value) {}
    virtual void setUserPointer(void* value) {}
    // literals: a list ended by a null entry, or null for none.
    virtual void setEnum(const char* value, const char* const* literals) {}
    virtual void setTexture(const TextureRef& texture) {}
    virtual void setLight(const LightRef& light) {}

    virtual EAttributeType getTypeId() const = 0;
    virtual const wchar_t* getTypeName() const = 0;

private:
    std::string name_;
    bool readOnly_;
};

} // namespace io
} // namespace lumora
