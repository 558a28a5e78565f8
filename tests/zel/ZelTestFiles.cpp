#include "ZelTestFiles.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace zeltest {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::vector<int16_t> PcmSamples(const std::string& wav) {
    std::vector<int16_t> samples;
    size_t at = 12;
    while (at + 8 <= wav.size()) {
        uint32_t size = 0;
        std::memcpy(&size, wav.data() + at + 4, 4);
        if (wav.compare(at, 4, "data") == 0) {
            const size_t count = std::min<size_t>(size, wav.size() - at - 8) / 2;
            samples.resize(count);
            std::memcpy(samples.data(), wav.data() + at + 8, count * 2);
            return samples;
        }
        at += 8 + size + (size % 2);
    }
    return samples;
}

} // namespace zeltest
