#pragma once

#include "plume/base/HostInterface.h"

#include <string>

namespace plume {

// The key of a face in the providers' tables: the name, then "B" when bold and "I" when italic.
std::string faceKey(const String& name, bool bold, bool italic);
// The host's file for a face, the memory flag set before asking; false without a host or a file.
bool askFontFile(const String& name, bool bold, bool italic, HostInterface::FontFile* file);

} // namespace plume
