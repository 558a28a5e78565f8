/*
 * Keeps the level thresholds and hysteresis margins for selectors and writes them in a fixed
 * order: all thresholds, all margins, then the name behind its length.
 */
#include "lumora/scene/ThresholdLODSelector.h"

namespace lumora {
namespace scene {
namespace {

// An empty list writes nothing; otherwise the floats go out as they lie in memory, so three values
// take 12 bytes.
void writeFloats(io::IWriteFile& file, const std::vector<float>& values) {
    if (!values.empty()) file.write(values.data(), static_cast<int32_t>(values.size() * sizeof(float)));
}

} // namespace

CThresholdLODSelector::CThresholdLODSelector(const float* thresholds, const float* hysteresis, uint32_t count)
    : thresholds_(thresholds, thresholds + count), hysteresis_(hysteresis, hysteresis + count) {}

void CThresholdLODSelector::writeTo(const boost::intrusive_ptr<io::IWriteFile>& file) {
    if (!file) return;
    writeFloats(*file, thresholds_);
    writeFloats(*file, hysteresis_);
    // The length word counts the terminating zero, which is written too.
    const uint32_t length = static_cast<uint32_t>(name_.size()) + 1;
    file->write(&length, sizeof(length));
    file->write(name_.c_str(), static_cast<int32_t>(length));
}

} // namespace scene
} // namespace lumora
