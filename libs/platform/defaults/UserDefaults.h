#pragma once

#include <string>

namespace platform {

// The standard user defaults: texts by key, kept in a file that survives the process. Until a file
// is named (the application names one in its documents) they live in the process only. Keys and
// values are single lines; a text holding a line break is refused.
void setUserDefaultsFile(const std::string& path);      // loads what the file holds
std::string userDefaultsString(const std::string& key); // empty when absent
bool setUserDefaultsString(const std::string& key, const std::string& value);
void removeUserDefaultsKey(const std::string& key);
// Writes the file (under a temporary name, then renamed); false when it could not be written.
bool synchronizeUserDefaults();
void resetUserDefaults(); // for tests: forgets every key and the file's name

} // namespace platform
