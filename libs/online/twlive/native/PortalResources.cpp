#include "online/twlive/native/PortalResources.h"

#include "online/twlive/TWLiveManager/PlayerTools.h"
#include "platform/app/Bundle.h"

#include <cstring>
#include <string>

namespace twlive {

bool resourcePath(const char* name, ResourcePlace place, const char* portalFolder,
                  char (&buffer)[kResourcePathSize]) {
    if (!name || std::strlen(name) >= kResourcePathSize) return false;
    std::string path;
    if (place == ResourcePlace::Documents)
        path = GetDocumentsPath(name);
    else if (name[0] == '/')
        path = name;
    else
        path = platform::mainBundlePath() + portalFolder + name;
    if (path.size() >= kResourcePathSize) return false;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return true;
}

std::FILE* openResourceFile(const char* name, const char* portalFolder) {
    char path[kResourcePathSize];
    for (ResourcePlace place : {ResourcePlace::PortalFolder, ResourcePlace::Documents}) {
        if (!resourcePath(name, place, portalFolder, path)) continue;
        if (std::FILE* file = std::fopen(path, "rb")) return file;
    }
    return nullptr;
}

std::optional<platform::Image> imageFromResource(const char* name, const char* portalFolder) {
    std::FILE* file = openResourceFile(name, portalFolder);
    if (!file) return std::nullopt;
    std::string bytes;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        if (size > 0 && std::fseek(file, 0, SEEK_SET) == 0) {
            bytes.resize(size_t(size));
            bytes.resize(std::fread(&bytes[0], 1, bytes.size(), file));
        }
    }
    std::fclose(file);
    std::string error;
    platform::Image image = platform::decodePng(bytes, error);
    if (image.empty()) return std::nullopt;
    return image;
}

} // namespace twlive
