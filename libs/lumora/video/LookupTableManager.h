#pragma once

#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/ITexture.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace lumora {
namespace video {

class IVideoDriver;

// Fills a one-dimensional lookup table and names it after its inputs: tables of equal names are one.
class ILookupTableGenerator : public virtual IReferenceCounted {
public:
    virtual void generate(float* values, uint32_t count) {}
    virtual void updateName() {}

    std::string Name;
    bool NameDirty = true;
};

// Light attenuation: curve 1 samples 1 / (c0 + c1 d + c2 d^2) with its differences, any other curve is
// a linear ramp from 1.
class CAttenuationLookupTableGenerator : public ILookupTableGenerator {
public:
    CAttenuationLookupTableGenerator(uint32_t curve, float constant, float linear, float quadratic)
        : Curve(curve), Constant(constant), Linear(linear), Quadratic(quadratic) {}

    void generate(float* values, uint32_t count) override;
    // "Att", each coefficient's integer part as "%08lx", then the curve as "%02x".
    void updateName() override;

    uint32_t Curve;
    float Constant;
    float Linear;
    float Quadratic;
};

// The driver's lookup-table textures by name, so that every user of equal inputs shares one.
class CLookupTableManager {
public:
    static constexpr uint16_t kNoTable = 0xFFFF;
    static constexpr uint32_t kTableSize = 512;

    explicit CLookupTableManager(IVideoDriver* driver) : driver_(driver) {}

    // The table of the generator's inputs, made on first request; null when the driver makes no texture.
    boost::intrusive_ptr<ITexture> get(ILookupTableGenerator& generator);
    uint16_t getId(const char* name) const;
    // Only a table nobody else holds goes, unless forced.
    bool remove(uint16_t id, bool force);
    uint32_t getCount() const { return static_cast<uint32_t>(names_.size()); }

private:
    struct SEntry {
        boost::intrusive_ptr<ITexture> Texture;
        boost::intrusive_ptr<ILookupTableGenerator> Generator;
        std::string Name;
    };

    IVideoDriver* driver_;
    std::map<std::string, uint16_t> names_;
    std::vector<SEntry> entries_;
};

} // namespace video
} // namespace lumora
