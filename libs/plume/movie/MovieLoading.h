#pragma once

namespace plume {

class String;

enum FileType { FILE_OTHER = 0, FILE_SWF = 1, FILE_JPEG = 2 };

// By the last four characters, without regard to case: ".swf" or ".jpg"; a name of four characters
// or fewer is neither.
int getFileType(const char* url);
// An absolute URL (second character ':' or first '/') as it stands, else the work directory (which
// ends with its separator) followed by the URL.
void getFullURL(String* result, const String& workdir, const char* url);

} // namespace plume
