#pragma once

#include <string>

namespace twf {

// The text a LIST or NLST sends for a folder or a single file on disk: one "\r\n"-ended line per
// entry, names starting with "." left out unless `withDotFiles`. False when `disk` cannot be read.
bool makeListing(const std::string& disk, bool namesOnly, bool withDotFiles, std::string* text);

} // namespace twf
