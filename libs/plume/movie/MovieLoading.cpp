#include "plume/movie/MovieLoading.h"

#include "plume/base/String.h"

#include <cstring>
#include <strings.h>

namespace plume {

namespace {

constexpr size_t kExtension = 4;

} // namespace

int getFileType(const char* url) {
    const size_t length = url ? std::strlen(url) : 0;
    if (length <= kExtension) return FILE_OTHER;
    const char* extension = url + length - kExtension;
    if (strcasecmp(extension, ".swf") == 0) return FILE_SWF;
    if (strcasecmp(extension, ".jpg") == 0) return FILE_JPEG;
    return FILE_OTHER;
}

void getFullURL(String* result, const String& workdir, const char* url) {
    const bool absolute = url[0] == '/' || (url[0] && url[1] == ':');
    if (absolute) {
        *result = url;
        return;
    }
    *result = workdir;
    *result += url;
}

} // namespace plume
