#include "core/xml/XmlFileSource.h"

#include "core/files/EngineFiles.h"
#include "core/strings/PathStrings.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Once the application has its engine, its file system (archives, then plain files); before that the
// plain files.
class DefaultFiles : public XmlFileSource {
public:
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) override {
        if (GetEngineFileSystem()) return ReadEngineFile(path, bytes);
        for (const char* folder : {strings::kCachesDir, strings::kDataDir, ""}) {
            const std::string candidate = folder + path;
            // A folder opens as a stream but fails its first read with an exception.
            std::error_code error;
            if (std::filesystem::is_directory(candidate, error)) continue;
            std::ifstream file(candidate, std::ios::binary);
            if (!file) continue;
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
            return true;
        }
        return false;
    }
};

DefaultFiles defaultFiles;
XmlFileSource* current = &defaultFiles;

} // namespace

void SetXmlFileSource(XmlFileSource* source) {
    current = source ? source : &defaultFiles;
}

XmlFileSource& GetXmlFileSource() {
    return *current;
}
