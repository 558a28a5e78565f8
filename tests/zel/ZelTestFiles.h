#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zeltest {

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Runs a command line; true when it exited with 0.
bool Run(const std::string& command);

// The 16-bit samples of a PCM WAV's data.
std::vector<int16_t> PcmSamples(const std::string& wav);

} // namespace zeltest
