#include "core/xml/XmlFileSource.h"

#include "core/strings/PathStrings.h"

#include <fstream>
#include <iterator>

namespace {

class PlainFiles : public XmlFileSource {
public:
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        for (const char* folder : {strings::kCachesDir, strings::kDataDir, ""}) {
            std::ifstream file(folder + path, std::ios::binary);
            if (!file) continue;
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return true;
        }
        return false;
    }
};

PlainFiles plainFiles;
XmlFileSource* current = &plainFiles;

} // namespace

void SetXmlFileSource(XmlFileSource* source) {
    current = source ? source : &plainFiles;
}

XmlFileSource& GetXmlFileSource() {
    return *current;
}
