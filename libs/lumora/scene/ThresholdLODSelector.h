#pragma once

#include "lumora/scene/ILODSelector.h"

#include <string>
#include <vector>

namespace lumora {
namespace scene {

// What both selectors share: a name, one threshold per level boundary (level i ends at threshold i)
// and one hysteresis margin per threshold.
class CThresholdLODSelector : public ILODSelector {
public:
    uint32_t getLevelCount() const override { return static_cast<uint32_t>(thresholds_.size()) + 1; }
    void writeTo(const boost::intrusive_ptr<io::IWriteFile>& file) override;
    const char* getName() const override { return name_.c_str(); }
    void setName(const char* name) override { name_ = name ? name : ""; }

protected:
    // Copies count values from each array.
    CThresholdLODSelector(const float* thresholds, const float* hysteresis, uint32_t count);

    uint32_t getThresholdCount() const { return static_cast<uint32_t>(thresholds_.size()); }
    float getThreshold(uint32_t index) const { return thresholds_[index]; }
    float getHysteresis(uint32_t index) const { return hysteresis_[index]; }

private:
    std::string name_;
    std::vector<float> thresholds_;
    std::vector<float> hysteresis_;
};

} // namespace scene
} // namespace lumora
