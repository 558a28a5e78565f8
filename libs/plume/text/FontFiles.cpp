#include "plume/text/FontFiles.h"

namespace plume {

std::string faceKey(const String& name, bool bold, bool italic) {
    std::string key = name.c_str();
    if (bold) key += "B";
    if (italic) key += "I";
    return key;
}

bool askFontFile(const String& name, bool bold, bool italic, HostInterface::FontFile* file) {
    HostInterface* host = getHostInterface();
    HostInterface::FontRequest request;
    request.name = name;
    request.bold = bold;
    request.italic = italic;
    file->flag = true;
    return host && host->getFontFile(request, file);
}

} // namespace plume
