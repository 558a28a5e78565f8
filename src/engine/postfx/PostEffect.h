#pragma once

#include "lumora/math/Vector2d.h"
#include "lumora/math/Vector3d.h"
#include "lumora/math/Vector4d.h"
#include "lumora/video/material/Material.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <vector>

namespace lumora {
namespace video {
class IVideoDriver;
}
} // namespace lumora

// One full-screen effect: a material of PostEffect.bdae whose named shader parameters it writes from
// its own (tweakable) values each frame.
class PostEffect {
public:
    static constexpr uint16_t kNoParameter = 0xFFFF;

    // A value sent to one shader parameter of the material.
    template <class Value> struct Parameter {
        Value value;
        uint16_t id = kNoParameter;
    };

    PostEffect() = default;
    PostEffect(const PostEffect&) = delete; // the bound parameters point into the effect
    PostEffect& operator=(const PostEffect&) = delete;
    virtual ~PostEffect();

    // Keeps the material; the effects also find their parameters, take their defaults and register
    // their tweakables.
    virtual void SetMaterial(const boost::intrusive_ptr<lumora::video::CMaterial>& material,
                             lumora::video::IVideoDriver& driver);
    // Writes the values into the material: each bound parameter in the order it was bound.
    virtual void Apply();
    virtual void OnActivate() {}
    // Whether the scene is to be captured into the render target this frame.
    virtual bool UsesRenderTarget() const { return true; }

    const boost::intrusive_ptr<lumora::video::CMaterial>& GetMaterial() const { return material_; }

protected:
    // Finds the shader parameter, gives it its default, registers it as a tweakable with the range
    // text (null: none; "": the range and description are set empty) and adds it to what Apply writes.
    template <class Value>
    void Bind(Parameter<Value>& parameter, const char* shaderName, const Value& initial,
              const char* tweakName, const char* range) {
        parameter.id = FindParameter(shaderName);
        parameter.value = initial;
        Register(tweakName, &parameter.value, range);
        bound_.push_back({&parameter, &WriteBound<Value>});
    }
    template <class Value> void Write(const Parameter<Value>& parameter, const Value& value) const {
        if (material_) material_->setParameter(parameter.id, 0, value);
    }
    template <class Value> void Write(const Parameter<Value>& parameter) const {
        Write(parameter, parameter.value);
    }

    uint16_t FindParameter(const char* name) const;
    // Tweakables of the post-effects group; nothing without one.
    static void Register(const char* name, float* value, const char* range);
    static void Register(const char* name, lumora::core::vector2df* value, const char* range);
    static void Register(const char* name, lumora::core::vector3df* value, const char* range);
    static void Register(const char* name, lumora::core::vector4df* value, const char* range);
    // Loads the texture file as "texture1", sampled linearly and clamped to its edges; a missing file is
    // reported by the texture manager and leaves the parameter unbound.
    void BindSecondTexture(lumora::video::IVideoDriver& driver, const char* file) const;

private:
    struct BoundParameter {
        const void* parameter;
        void (*write)(const PostEffect& effect, const void* parameter);
    };
    template <class Value> static void WriteBound(const PostEffect& effect, const void* parameter) {
        effect.Write(*static_cast<const Parameter<Value>*>(parameter));
    }

    boost::intrusive_ptr<lumora::video::CMaterial> material_;
    std::vector<BoundParameter> bound_;
};
