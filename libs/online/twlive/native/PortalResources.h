#pragma once

#include "platform/image/PngDecoder.h"

#include <cstddef>
#include <cstdio>
#include <optional>

// How the native portal finds its pictures: the twin's portal resource folder in the bundle, then the
// Documents folder.
namespace twlive {

enum class ResourcePlace { PortalFolder, Documents };

constexpr size_t kResourcePathSize = 256; // 255 characters and the terminating zero

// Writes the full path of the name in the place into the buffer; false when the name or the path does
// not fit (a file that is not found). An absolute name stays as it is in the portal folder.
bool resourcePath(const char* name, ResourcePlace place, const char* portalFolder,
                  char (&buffer)[kResourcePathSize]);

// The file opened for reading from the portal folder, else from Documents; null when neither opens.
std::FILE* openResourceFile(const char* name, const char* portalFolder);

// The picture decoded from exactly the file's bytes; none when no file opens or it is no picture.
std::optional<platform::Image> imageFromResource(const char* name, const char* portalFolder);

} // namespace twlive
