#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace platform {

// The application's document cloud, stood in for by a local folder. Without a folder the
// application has no container, as on a device signed out of the cloud.
void setCloudContainerFolder(const std::string& folder);
// The container's folder, or empty when there is none.
std::string cloudContainerFolder();

// File versions of a cloud file: the current one is the file itself; other devices may have left
// conflicting versions beside it.
bool currentVersionDate(const std::string& path, std::time_t& modified);
std::vector<std::string> otherVersions(const std::string& path);
void addConflictVersion(const std::string& path, const std::string& bytes); // what another device leaves
bool removeOtherVersions(const std::string& path);

} // namespace platform
