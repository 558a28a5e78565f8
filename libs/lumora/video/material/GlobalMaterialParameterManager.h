#pragma once

#include "lumora/core/IDedCollection.h"
#include "lumora/io/IAttributes.h"
#include "lumora/video/material/ParameterValues.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace lumora {
namespace video {

class IVideoDriver;

namespace detail {
namespace globalmaterialparametermanager {

// How many renderer passes and driver slots use a parameter.
struct SPropeties {
    uint32_t useCount = 0;
};

} // namespace globalmaterialparametermanager
} // namespace detail

// One value copied out of the global parameters, to be used once their lock is let go (binding a
// texture may load it from a file, which must not happen under the lock): its definition with Index 0,
// its bytes, and for the slots that point elsewhere a hold of their own on the textures and lights and
// copies of the matrices, kept until the next copy into it or its end.
class CGlobalValueCopy {
public:
    CGlobalValueCopy() = default;
    CGlobalValueCopy(const CGlobalValueCopy&) = delete;
    CGlobalValueCopy& operator=(const CGlobalValueCopy&) = delete;

    const SShaderParameterDef& getDef() const { return def_; }
    const uint8_t* getData() const { return bytes_.data(); }

private:
    friend class CGlobalMaterialParameterManager;

    void clear();
    void copyFrom(const SShaderParameterDef& def, const uint8_t* block);

    SShaderParameterDef def_;
    std::vector<uint8_t> bytes_;
    std::vector<core::matrix4> matrices_;
    std::vector<boost::intrusive_ptr<ITexture>> textures_;
    std::vector<boost::intrusive_ptr<CLight>> lights_;
};

// The driver-wide named parameters that renderers bind instead of material parameters: dynamic lights,
// ambient light, fog, framebuffer textures and every "global_" parameter. Parameters are added, never
// removed; ids run 0, 1, 2 … in creation order. Their values live in one growing block. Adding may
// happen on any thread (models load anywhere) while the frame thread reads values, so one lock guards
// the definitions, the block's growth and every value access alike.
class CGlobalMaterialParameterManager {
public:
    static constexpr uint16_t kNoParameter = 0xFFFF;

    explicit CGlobalMaterialParameterManager(IVideoDriver* driver);
    ~CGlobalMaterialParameterManager();
    CGlobalMaterialParameterManager(const CGlobalMaterialParameterManager&) = delete;
    CGlobalMaterialParameterManager& operator=(const CGlobalMaterialParameterManager&) = delete;

    // The id of the named parameter and whether this call created it. An existing name answers its id
    // whatever the other arguments; an empty name, an unknown type or value type and a zero array size
    // are logged and refused with (kNoParameter, false).
    std::pair<uint16_t, bool> addParameter(const char* name, uint8_t type, uint8_t valueType,
                                           uint16_t arraySize, uint8_t subID);
    uint16_t getParameterID(const char* name) const;
    // A copy of the definition; false for an id without parameter.
    bool getParameterDef(uint16_t id, SShaderParameterDef& out) const;
    uint16_t getParameterCount() const;
    // Copies the parameter's definition and value out under the value lock; false, with an empty copy,
    // for an id without parameter.
    bool copyValue(uint16_t id, CGlobalValueCopy& out) const;
    IVideoDriver* getDriver() const { return driver_; }

    // Typed access: the parameter's value type must be the one read or written and the index below its
    // array size. Writers store without any change test.
    bool getParameter(uint16_t id, uint32_t index, float& out) const;
    bool getParameter(uint16_t id, uint32_t index, SColor& out) const;
    bool getParameter(uint16_t id, uint32_t index, core::vector2df& out) const;
    bool getParameter(uint16_t id, uint32_t index, core::vector3df& out) const;
    bool getParameter(uint16_t id, uint32_t index, core::vector4df& out) const;
    bool getParameter(uint16_t id, uint32_t index, SColorf& out) const;
    bool getParameter(uint16_t id, uint32_t index, core::matrix4& out) const;
    bool getParameter(uint16_t id, uint32_t index, boost::intrusive_ptr<ITexture>& out) const;
    bool getParameter(uint16_t id, uint32_t index, boost::intrusive_ptr<CLight>& out) const;
    bool setParameter(uint16_t id, uint32_t index, const core::vector2df& value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector3df& value);
    bool setParameter(uint16_t id, uint32_t index, const core::vector4df& value);
    bool setParameter(uint16_t id, uint32_t index, const SColorf& value);
    bool setParameter(uint16_t id, uint32_t index, const core::matrix4& value);
    bool setParameter(uint16_t id, uint32_t index, ITexture* value);
    bool setParameter(uint16_t id, uint32_t index, CLight* value);
    // The value in the form of its value type; ubyte, float2x2 and float3x3 are refused.
    bool setParameter(uint16_t id, uint32_t index, uint32_t valueType, const void* value);

    void incrementUseCount(uint16_t id);
    void decrementUseCount(uint16_t id);
    uint32_t getUseCount(uint16_t id) const;

    // Drops the parameter's textures and lights and returns its matrices; the slots become null.
    void releaseValue(uint16_t id);
    // releaseValue for every parameter, in name order.
    void clearValues();

    // With the values-only option (mode bit 1) only the group "Content"; else first "Definitions".
    void serializeAttributes(io::IAttributes* out, const io::SAttributeReadWriteOptions* options) const;

private:
    using Collection = core::detail::SIDedCollection<SShaderParameterDef,
                                                     detail::globalmaterialparametermanager::SPropeties>;

    uint32_t reserveValues(uint32_t bytes);
    template <class Value> bool read(uint16_t id, uint32_t index, Value& out) const;
    template <class Value> bool write(uint16_t id, uint32_t index, const Value& value);
    void writeDefinitions(io::IAttributes& out, const std::vector<uint16_t>& ids) const;
    void writeContent(io::IAttributes& out, const std::vector<uint16_t>& ids) const;

    Collection parameters_;
    IVideoDriver* driver_;
    // Held around the collection's own lock, never inside it.
    mutable twf::SpinLock lock_;
    uint8_t* valuesBegin_ = nullptr;
    uint8_t* valuesEnd_ = nullptr;
    uint8_t* valuesCapacity_ = nullptr;
};

} // namespace video
} // namespace lumora
