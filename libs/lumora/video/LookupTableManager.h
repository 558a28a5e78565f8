#pragma once

#include "lumora/core/IDedCollection.h"
#include "lumora/core/IReferenceCounted.h"
#include "lumora/video/ITexture.h"

#include <boost/intrusive_ptr.hpp>

#include <cstdint>
#include <string>

namespace lumora {
namespace video {

class IVideoDriver;

// Fills a one-dimensional lookup table and names it after its inputs: tables of equal names are one.
class ILookupTableGenerator : public virtual IReferenceCounted {
public:
    virtual void generate(float* values, uint32_t count) {}
    // Rebuilds the name from the inputs.
    virtual void updateName() {}

    const std::string& getName() const { return name_; }
    bool isNameDirty() const { return nameDirty_; }
    // Rebuilds a dirty name.
    void refreshName();

protected:
    std::string name_;
    bool nameDirty_ = true;
};

// A light's distance attenuation: curve 1 samples 1 / (c0 + c1 d + c2 d^2) over 0 to 1000 and its
// differences; any other curve is a linear ramp (what lights use).
class CAttenuationLookupTableGenerator : public ILookupTableGenerator {
public:
    static constexpr uint32_t kInversePolynomial = 1;
    static constexpr uint32_t kLinearRamp = 0;

    CAttenuationLookupTableGenerator(uint32_t curve, float constant, float linear, float quadratic)
        : curve_(curve), constant_(constant), linear_(linear), quadratic_(quadratic) {}

    void generate(float* values, uint32_t count) override;
    // "Att", each coefficient's integer part as eight hex digits, then the curve as two.
    void updateName() override;

private:
    float attenuation(float distance) const;

    uint32_t curve_;
    float constant_;
    float linear_;
    float quadratic_;
};

namespace detail {
// What a table entry keeps besides its texture: the generator that made it.
struct SLookupTableProperties {
    boost::intrusive_ptr<ILookupTableGenerator> generator;
};
} // namespace detail

// The driver's lookup-table textures under 16-bit ids and the generators' names, so that every user
// of the same inputs shares one texture. Ids of removed tables are handed out again, lowest first.
class CLookupTableManager {
public:
    static constexpr uint16_t kNoId = 0xFFFF;
    static constexpr uint32_t kTableSize = 512;

    explicit CLookupTableManager(IVideoDriver* driver) : driver_(driver) {}
    ~CLookupTableManager() { clear(); }
    CLookupTableManager(const CLookupTableManager&) = delete;
    CLookupTableManager& operator=(const CLookupTableManager&) = delete;

    // The table of the generator's inputs, made on first request; null when the driver makes no
    // texture.
    // The generator is counted (made with new): the table's entry keeps a reference on it.
    boost::intrusive_ptr<ITexture> get(ILookupTableGenerator& generator);
    uint16_t getId(const char* name) const { return tables_.find(name); }
    boost::intrusive_ptr<ITexture> getTexture(uint16_t id) const { return tables_.get(id); }
    // Stores a texture under a name; kNoId when every id is taken.
    uint16_t insert(const char* name, const boost::intrusive_ptr<ITexture>& texture);
    // Removes the table when nobody else holds its texture, or when forced.
    bool remove(uint16_t id, bool force);
    // remove on every table, in name order; the number removed.
    uint32_t removeUnused(bool force) { return tables_.removeAll(force); }
    // A user lets go of its table: it goes from the collection too when nobody else holds it.
    void release(boost::intrusive_ptr<ITexture>& texture);
    // Removes what only the collection holds and lets go of the rest.
    void clear();

    uint16_t getCount() const { return tables_.getCount(); }
    uint16_t getFirstFreeId() const { return tables_.getFirstFreeId(); }
    size_t getEntryTableSize() const { return tables_.getEntryTableSize(); }
    ILookupTableGenerator* getGenerator(uint16_t id) const;

private:
    IVideoDriver* driver_;
    core::detail::SIDedCollection<boost::intrusive_ptr<ITexture>, detail::SLookupTableProperties> tables_;
};

} // namespace video
} // namespace lumora
